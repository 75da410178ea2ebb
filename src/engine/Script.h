#pragma once
// The headless script: one command a line, '#' comments, double quotes for
// arguments with spaces. The whole script is checked before anything runs.
// Each command turns into actions: something done before a number of frames.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class Engine;

struct ScriptLine {
    int line = 0;
    std::string name;
    std::vector<std::string> args;
};

class ScriptRunner {
public:
    struct Action {
        std::function<void()> run;  // may be empty
        int frames = 0;             // frames stepped after run
    };
    // Checks the arguments; returns "" when fine, else what is wrong.
    using Validator = std::function<std::string(const ScriptLine&)>;
    // Appends the actions of a command.
    using Expander = std::function<void(ScriptRunner&, const ScriptLine&, std::vector<Action>&)>;
    // Adds its part to the dump JSON.
    using DumpProvider = std::function<void(nlohmann::json&)>;

    explicit ScriptRunner(Engine& engine);

    static void RegisterCommand(const std::string& name, Validator validate, Expander expand);
    static void AddDumpProvider(const std::string& name, DumpProvider provider);
    static void RemoveDumpProvider(const std::string& name);

    // Parses and checks every line. On error returns false with
    // "line N: message" in `error` and nothing queued.
    bool Load(const std::string& text, std::string& error);
    bool LoadFile(const std::string& path, std::string& error);

    // Runs the next action and its frames; false once the script is over.
    bool RunNext();
    bool finished() const { return next_ >= actions_.size(); }
    void RunAll();

    Engine& engine() { return engine_; }
    // Every part, or only those named (and the scene, the clock and the
    // process's memory): a memory reading that does not shape every text.
    nlohmann::json Dump(const std::vector<std::string>& parts = {}) const;
    // False when the file could not be written (the caller reports it).
    bool WriteDump(const std::string& path, const std::vector<std::string>& parts = {}) const;

    // One headless frame, held back while HTTP requests are out (see .cpp).
    static void StepPaced(Engine& engine);

    // Frames for a span of game seconds at the engine's fixed frame step.
    int FramesFor(double seconds) const;

    // A step that cannot do its job (a dump or shot not written) stops the
    // script; the run then ends with that message and a failing exit code.
    void Fail(const std::string& message);
    bool failed() const { return !failure_.empty(); }
    const std::string& failure() const { return failure_; }

    // The longest span one command may ask for, in game seconds (a frame count
    // must fit an int).
    static constexpr double kMaxSeconds = 1e6;
    // Gestures queue one action a frame, so theirs is much shorter.
    static constexpr double kMaxGestureSeconds = 60;

    // Helpers for commands: the whole text must be the number.
    static bool ParseNumber(const std::string& s, double& out);
    // A number that fits a float (tiny ones read as 0).
    static bool ParseFloat(const std::string& s, float& out);
    // A number of seconds from 0 to `most`.
    static bool ParseSeconds(const std::string& s, double& out, double most = kMaxSeconds);
    static bool ParseInt(const std::string& s, long long& out);
    static std::vector<std::string> Tokenize(const std::string& line, std::string& error);

private:
    Engine& engine_;
    std::vector<Action> actions_;
    size_t next_ = 0;
    std::string failure_;
};

}  // namespace engine
