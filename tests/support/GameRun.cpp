/*
 * Runs the built game as a child process through the shell and reads back what it left on disk.
 * Run writes a script file and passes it to Launch, RunWindowed calls Launch directly, and both
 * block until the process ends. All runs of one GameRun share its temporary folder, so saved data
 * and output carry over from one run to the next until the destructor deletes them. The free
 * functions pick values out of JSON dumps and raw audio.
 */
#include "support/GameRun.h"

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

namespace testsupport {

namespace {

fs::path Built() { return fs::path(QUIBBLY_BINARY_DIR); }

std::string Quote(const std::string& s) {
    std::string out = "'";
    for (char c : s) {
        // Nothing can be escaped inside single quotes, so a quote closes the string, adds an
        // escaped quote and reopens it: it's becomes 'it'\''s'.
        if (c == '\'') out += "'\\''";
        else out += c;
    }
    return out + "'";
}

}  // namespace

GameRun::GameRun(const std::string& tag) {
    std::random_device rd;
    dir_ = fs::temp_directory_path() / ("quibbly_" + tag + "_" + std::to_string(rd()));
    fs::create_directories(dir_);
}

GameRun::~GameRun() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(dir_, ec);
}

bool GameRun::ContentBuilt() { return fs::exists(Built() / "assets" / "settings.json"); }

int GameRun::Run(const std::string& script, const std::vector<std::string>& args, const std::vector<std::string>& env) {
    fs::path file = dir_ / ("run" + std::to_string(++runs_) + ".txt");
    // The temporary stream closes at the end of this statement, so the script is fully written
    // before Launch starts the game.
    std::ofstream(file) << script;
    std::vector<std::string> all = {"--headless", "--script", file.string()};
    all.insert(all.end(), args.begin(), args.end());
    return Launch(all, env);
}

int GameRun::RunWindowed(const std::vector<std::string>& args, const std::vector<std::string>& env) {
    return Launch(args, env);
}

int GameRun::Launch(const std::vector<std::string>& args, const std::vector<std::string>& env) {
    // Changing folder first makes the relative "data" and "quibbly.out" land in dir_. env takes
    // the NAME=value words that follow and then runs the program after them.
    std::string cmd = "cd " + Quote(dir_.string()) + " && env";
    for (const std::string& e : env) cmd += " " + Quote(e);
    cmd += " " + Quote((Built() / "quibbly").string()) + " --assets " + Quote((Built() / "assets").string()) +
           " --data-dir data";
    for (const std::string& a : args) cmd += " " + Quote(a);
    cmd += " >>quibbly.out 2>&1";
    int status = std::system(cmd.c_str());
    // system returns a wait status, not an exit code: on Linux exit code 3 arrives as 768 and
    // WEXITSTATUS turns it back into 3.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

nlohmann::json GameRun::Dump(const std::string& name) const {
    std::ifstream in(dir_ / (name + ".json"));
    if (!in) return nullptr;
    // With exceptions off, malformed text gives a discarded value, which is neither null nor an
    // object; DumpedPref answers its fallback for it.
    return nlohmann::json::parse(in, nullptr, false);
}

std::string GameRun::Output() const {
    std::ifstream in(dir_ / "quibbly.out");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string GameRun::Log() const {
    std::ifstream in(dir_ / "data" / "quibbly.log");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::vector<std::string> GameRun::Events(const std::string& service) const {
    std::vector<std::string> out;
    std::ifstream in(dir_ / "data" / "analytics" / (service + ".jsonl"));
    for (std::string line; std::getline(in, line);) {
        nlohmann::json e = nlohmann::json::parse(line, nullptr, false);
        // Skips blank or half-written lines, which parse to a discarded value.
        if (!e.is_object()) continue;
        std::string s = e.value("event", "");
        // Keys come out in sorted order, whatever their order in the file: params level "3" and
        // coins "5" append " coins=5 level=3". The values must be JSON strings, since get throws
        // on other types.
        if (e.contains("params"))
            for (auto& [k, v] : e["params"].items()) s += " " + k + "=" + v.get<std::string>();
        out.push_back(s);
    }
    return out;
}

int DumpedPref(const nlohmann::json& dump, const std::string& key, int fallback) {
    // The reference is const, and operator[] on a const json must not be given a missing key,
    // hence the checks first.
    if (!dump.is_object() || !dump.contains("prefs") || !dump["prefs"].contains(key)) return fallback;
    const auto& v = dump["prefs"][key]["value"];
    return v.is_number_integer() ? v.get<int>() : fallback;
}

std::vector<short> ReadSamples16(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // An odd last byte is dropped: 5 bytes make 2 samples. Each pair is low byte first, so 34 12
    // becomes 0x1234 and FF FF becomes -1.
    std::vector<short> out(bytes.size() / 2);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = short(std::uint16_t(std::uint8_t(bytes[2 * i])) | std::uint16_t(std::uint8_t(bytes[2 * i + 1])) << 8);
    return out;
}

int Peak(const std::vector<short>& samples, size_t from, size_t to) {
    to = std::min(to, samples.size());
    int peak = 0;
    // Widening to int lets -32768 count as 32768, which a short cannot hold. An empty range gives
    // 0.
    for (size_t i = from; i < to; ++i) peak = std::max(peak, std::abs(int(samples[i])));
    return peak;
}

}  // namespace testsupport
