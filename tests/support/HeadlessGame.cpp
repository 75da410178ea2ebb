/*
 * Plays scripts against the built game in a child process and gives tests its exit code, dumps,
 * logs and analytics events. PlayText saves its text and hands it to Play, and Play and
 * PlayWindowed both end in Launch, which builds one shell command and waits for it. The folder
 * made by the constructor is the game's working directory and lasts until the destructor, so
 * consecutive plays see the same saved data. LibraryMapped and DumpedPref examine a dump,
 * ReadSamples16 and Peak a recorded sound.
 */
#include "support/HeadlessGame.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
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
    // The random number keeps tests with the same tag, perhaps running in parallel, out of each
    // other's folders.
    dir_ = fs::temp_directory_path() / ("quibbly_" + tag + "_" + std::to_string(rd()));
    fs::create_directories(dir_ / "shots");
}

HeadlessGame::~HeadlessGame() {
    // Removal errors are dropped here, because a destructor must not throw.
    std::error_code ec;
    fs::remove_all(dir_, ec);
}

namespace {

std::string Quote(const std::string& s) {
    std::string out = "'";
    // Both branches build a std::string so that the conditional has one type. The four-character
    // replacement ends the quoted part, adds a literal quote and starts quoting again.
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

}  // namespace

// options goes into the command unquoted, so it may hold several words but must begin with a
// space. Each entry of args is quoted and stays one argument, even with spaces in it.
int HeadlessGame::Launch(const std::string& options, const std::vector<std::string>& args,
                         const std::vector<std::string>& env) {
    std::string cmd = "cd " + Quote(dir_.string()) + " && env";
    for (const std::string& e : env) cmd += " " + Quote(e);
    cmd += " " + Quote((Built() / "quibbly").string()) + " --assets " + Quote((Built() / "assets").string()) +
           " --data-dir data" + options;
    for (const std::string& a : args) cmd += " " + Quote(a);
    cmd += " >>quibbly.out 2>&1";
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int HeadlessGame::Play(const fs::path& script, const std::vector<std::string>& args,
                       const std::vector<std::string>& env) {
    std::vector<std::string> all = args;
    // The game starts after a cd into dir_, so a relative script path is resolved there and not in
    // the test's own working directory.
    all.insert(all.end(), {"--script", script.string()});
    return Launch(" --headless --screenshot-dir shots", all, env);
}

int HeadlessGame::PlayText(const std::string& script, const std::vector<std::string>& args,
                           const std::vector<std::string>& env) {
    // Counting up gives each text its own file, starting at script1.txt, so earlier scripts stay
    // in the folder.
    fs::path file = dir_ / ("script" + std::to_string(++scripts_) + ".txt");
    std::ofstream(file) << script;
    return Play(file, args, env);
}

int HeadlessGame::PlayWindowed(const std::vector<std::string>& args, const std::vector<std::string>& env) {
    // The X and GL client libraries keep allocations to the end of the process
    // that a sanitizer build would report as leaks of ours.
    std::vector<std::string> all = env;
    // Added last because env applies assignments in order: this one replaces an ASAN_OPTIONS given
    // by the caller.
    all.push_back("ASAN_OPTIONS=detect_leaks=0");
    return Launch("", args, all);
}

nlohmann::json HeadlessGame::Dump(const std::string& name) const {
    std::ifstream in(dir_ / (name + ".json"));
    nlohmann::json j = in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
    // A missing file, malformed text and a non-object such as an array all become an empty object,
    // so callers can use contains without checking first.
    return j.is_object() ? j : nlohmann::json::object();
}

// Holds the output of all plays so far, since Launch appends; text from an earlier play still
// matches.
std::string HeadlessGame::Out() const { return testkit::ReadAll(dir_ / "quibbly.out"); }

std::string HeadlessGame::Log() const { return testkit::ReadAll(dir_ / "data" / "quibbly.log"); }

std::vector<std::string> HeadlessGame::Events(const std::string& service) const {
    std::vector<std::string> out;
    std::ifstream in(dir_ / "data" / "analytics" / (service + ".jsonl"));
    for (std::string line; std::getline(in, line);) {
        nlohmann::json e = nlohmann::json::parse(line, nullptr, false);
        if (!e.is_object()) continue;
        std::string s = e.value("event", "");
        // Yields lines such as "name a=1 b=2" with the keys sorted. A parameter that is not a JSON
        // string makes get throw.
        if (e.contains("params"))
            for (auto& [k, v] : e["params"].items()) s += " " + k + "=" + v.get<std::string>();
        out.push_back(s);
    }
    return out;
}

int DumpedPref(const nlohmann::json& dump, const std::string& key, int fallback) {
    if (!dump.is_object() || !dump.contains("prefs") || !dump["prefs"].contains(key)) return fallback;
    const auto& v = dump["prefs"][key]["value"];
    // A value stored as 2.5 or as the string "7" also gives the fallback.
    return v.is_number_integer() ? v.get<int>() : fallback;
}

bool LibraryMapped(const nlohmann::json& dump, const std::string& prefix) {
    nlohmann::json libraries = dump.contains("memory") ? dump["memory"].value("libraries", nlohmann::json::array())
                                                       : nlohmann::json::array();
    // Without this, a dump that lacks the list would let a test for an absent library pass. EXPECT
    // is used because ASSERT cannot return from a function with a result.
    EXPECT_FALSE(libraries.empty()) << "the dump lists no libraries";
    for (const nlohmann::json& lib : libraries)
        if (lib.get<std::string>().rfind(prefix, 0) == 0) return true;
    return false;
}

std::vector<short> ReadSamples16(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<short> out(bytes.size() / 2);
    // Going through uint8_t stops a byte of 0x80 or more from sign-extending over the other half
    // of the sample.
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = short(std::uint16_t(std::uint8_t(bytes[2 * i])) | std::uint16_t(std::uint8_t(bytes[2 * i + 1])) << 8);
    return out;
}

int Peak(const std::vector<short>& samples, size_t from, size_t to) {
    // Only the upper end needs clamping: a from at or beyond it skips the loop and gives 0.
    to = std::min(to, samples.size());
    int peak = 0;
    for (size_t i = from; i < to; ++i) peak = std::max(peak, std::abs(int(samples[i])));
    return peak;
}

}  // namespace testsupport
