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

    // Runs `script` (a path) with the extra command-line arguments; output
    // goes to quibbly.out. Returns the exit code.
    int Play(const std::filesystem::path& script, const std::vector<std::string>& args = {});
    // A dump written by the script as NAME.json (an empty object when missing).
    nlohmann::json Dump(const std::string& name) const;
    std::string Out() const;
    // The game's own log file of its data folder.
    std::string Log() const;
    const std::filesystem::path& dir() const { return dir_; }

private:
    std::filesystem::path dir_;
};

}  // namespace testsupport
