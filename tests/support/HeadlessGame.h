#pragma once
// The real game binary run headless on the built content, in a temporary
// folder of its own (data folder "data", shots in "shots", dumps beside).
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace testsupport {

class HeadlessGame {
public:
    explicit HeadlessGame(const std::string& tag);
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    // False when the content has not been built (the test should skip).
    static bool ContentBuilt();
    static std::filesystem::path Built();

    // Runs `script` (a path) with the extra command-line arguments and the
    // extra environment ("NAME=value"); output goes to quibbly.out. Returns
    // the exit code, or -1 when it did not exit.
    int Play(const std::filesystem::path& script, const std::vector<std::string>& args = {},
             const std::vector<std::string>& env = {});
    // The same with the script's text, written into the folder first.
    int PlayText(const std::string& script, const std::vector<std::string>& args = {},
                 const std::vector<std::string>& env = {});
    // The game in a window (the display comes from the environment), no script.
    int PlayWindowed(const std::vector<std::string>& args, const std::vector<std::string>& env = {});
    // A dump written by the script as NAME.json (an empty object when missing).
    nlohmann::json Dump(const std::string& name) const;
    std::string Out() const;
    // The game's own log file of its data folder.
    std::string Log() const;
    // An analytics service's events as lines of "event key=value ...".
    std::vector<std::string> Events(const std::string& service = "firebase") const;
    const std::filesystem::path& dir() const { return dir_; }

private:
    int Launch(const std::string& options, const std::vector<std::string>& args, const std::vector<std::string>& env);
    std::filesystem::path dir_;
    int scripts_ = 0;
};

// A preference's integer value in a dump; `fallback` when the key is absent.
int DumpedPref(const nlohmann::json& dump, const std::string& key, int fallback = -1);

// Whether a dump's mapped libraries hold one whose file name starts with
// `prefix`; fails the test when the dump lists none.
bool LibraryMapped(const nlohmann::json& dump, const std::string& prefix);

// Signed 16-bit samples of a raw audio file (SDL's disk driver output).
std::vector<short> ReadSamples16(const std::filesystem::path& file);
// The largest magnitude among samples [from, to) (clamped to the buffer).
int Peak(const std::vector<short>& samples, size_t from, size_t to);

}  // namespace testsupport
