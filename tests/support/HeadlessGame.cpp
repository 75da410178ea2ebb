#include "support/HeadlessGame.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <random>

#include "support/ContentTestKit.h"

namespace testsupport {

namespace fs = std::filesystem;

fs::path HeadlessGame::Built() { return fs::path(QUIBBLY_BINARY_DIR); }

bool HeadlessGame::ContentBuilt() { return fs::exists(Built() / "assets" / "settings.json"); }

HeadlessGame::HeadlessGame(const std::string& tag) {
    std::random_device rd;
    dir_ = fs::temp_directory_path() / ("quibbly_" + tag + "_" + std::to_string(rd()));
    fs::create_directories(dir_ / "shots");
}

HeadlessGame::~HeadlessGame() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
}

int HeadlessGame::Play(const fs::path& script, const std::vector<std::string>& args) {
    std::string cmd = "cd '" + dir_.string() + "' && '" + (Built() / "quibbly").string() + "' --headless --assets '" +
                      (Built() / "assets").string() + "' --data-dir data --screenshot-dir shots";
    for (const std::string& a : args) cmd += " '" + a + "'";
    cmd += " --script '" + script.string() + "' >>quibbly.out 2>&1";
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

nlohmann::json HeadlessGame::Dump(const std::string& name) const {
    std::ifstream in(dir_ / (name + ".json"));
    nlohmann::json j = in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
    return j.is_object() ? j : nlohmann::json::object();
}

std::string HeadlessGame::Out() const { return testkit::ReadAll(dir_ / "quibbly.out"); }

std::string HeadlessGame::Log() const { return testkit::ReadAll(dir_ / "data" / "quibbly.log"); }

}  // namespace testsupport
