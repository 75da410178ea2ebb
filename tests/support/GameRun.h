#pragma once
// The real binary, headless, on the built content, in a temporary folder of
// its own: scripts are written there, the data folder is "data" inside it and
// every run's output is appended to "quibbly.out".
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace testsupport {

class GameRun {
public:
    explicit GameRun(const std::string& tag);
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // The content build has run (build/assets holds its settings).
    static bool ContentBuilt();

    // Runs `quibbly --headless --assets ... --data-dir data --script S ARGS`
    // with the script text `script` and the extra environment `env`
    // ("NAME=value"); the exit code, or -1 when it did not exit.
    int Run(const std::string& script, const std::vector<std::string>& args = {},
            const std::vector<std::string>& env = {});
    // The same in a window (the display comes from the environment).
    int RunWindowed(const std::vector<std::string>& args, const std::vector<std::string>& env = {});
    // A dump the script wrote into the folder ("NAME.json"); null when absent.
    nlohmann::json Dump(const std::string& name) const;
    std::string Output() const;
    // The game's log file, and an analytics service's events as lines of
    // "event key=value ...".
    std::string Log() const;
    std::vector<std::string> Events(const std::string& service = "firebase") const;
    const std::filesystem::path& dir() const { return dir_; }

private:
    int Launch(const std::vector<std::string>& args, const std::vector<std::string>& env);
    std::filesystem::path dir_;
    int runs_ = 0;
};

// A preference's integer value in a dump; `fallback` when the key is absent.
int DumpedPref(const nlohmann::json& dump, const std::string& key, int fallback = -1);

// Signed 16-bit samples of a raw audio file (SDL's disk driver output).
std::vector<short> ReadSamples16(const std::filesystem::path& file);
// The largest magnitude among samples [from, to) (clamped to the buffer).
int Peak(const std::vector<short>& samples, size_t from, size_t to);

}  // namespace testsupport
