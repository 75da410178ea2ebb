// Runs the real binary: option errors, script errors and a scripted session.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

struct Result {
    int code;
    std::string err;
};

Result RunQuibbly(const std::string& args) {
    fs::path errFile = fs::temp_directory_path() / ("quibbly_cli_" + std::to_string(::getpid()) + ".err");
    std::string cmd = std::string(QUIBBLY_BINARY_DIR) + "/quibbly " + args + " 2>" + errFile.string() + " >/dev/null";
    int status = std::system(cmd.c_str());
    std::ifstream in(errFile);
    std::stringstream ss;
    ss << in.rdbuf();
    fs::remove(errFile);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ss.str()};
}

struct TempDir {
    fs::path path;
    TempDir() {
        path = fs::temp_directory_path() / ("quibbly_cli_" + std::to_string(::getpid()) + "_" +
                                            std::to_string(std::rand()));
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
};

}  // namespace

TEST(CommandLine, BadOptionsExitWithTwoAndNameTheOption) {
    struct Case { const char* args; const char* names; };
    const Case cases[] = {
        {"--bogus", "--bogus"},
        {"--frames ten", "--frames"},
        {"--frames -1", "--frames"},
        {"--seed x", "--seed"},
        {"--clock \"2024-01-01 10:00:00\"", "--clock"},
        {"--clock \"2024/13/01 10:00:00\"", "--clock"},
        {"--set novalue", "--set"},
        {"--data-dir", "--data-dir"},
        {"--headless --data-dir \"\"", "--data-dir"},
    };
    for (const auto& c : cases) {
        Result r = RunQuibbly(c.args);
        EXPECT_EQ(r.code, 2) << c.args;
        EXPECT_NE(r.err.find(c.names), std::string::npos) << c.args << " -> " << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

TEST(CommandLine, MalformedScriptLineNamesItsNumberAndPlaysNothing) {
    TempDir dir;
    std::ofstream(dir.path / "s.txt") << "# comment\nwait 1\ndump " << (dir.path / "d.json").string()
                                      << "\ntap 10\n";
    Result r = RunQuibbly("--headless --data-dir " + (dir.path / "data").string() + " --script " + (dir.path / "s.txt").string());
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("line 4"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir.path / "d.json"));  // the dump on line 3 never ran
}

TEST(CommandLine, ScriptWritesPreferencesAndDumpsThem) {
    TempDir dir;
    fs::path dump = dir.path / "d.json";
    std::ofstream(dir.path / "s.txt") << "pref \"Total Coin\" int 100\npref Name string \"a b\"\n"
                                         "pref Ratio float 0.5\nwait 0.5\ndump " << dump.string() << "\nquit\nwait 100\n";
    Result r = RunQuibbly("--headless --seed 3 --clock \"2024/05/01 23:59:30\" --data-dir " + (dir.path / "data").string() +
                   " --script " + (dir.path / "s.txt").string());
    ASSERT_EQ(r.code, 0) << r.err;
    std::ifstream in(dump);
    auto j = nlohmann::json::parse(in);
    EXPECT_EQ(j["prefs"]["Total Coin"]["value"], 100);
    EXPECT_EQ(j["prefs"]["Total Coin"]["type"], "int");
    EXPECT_EQ(j["prefs"]["Name"]["value"], "a b");
    EXPECT_EQ(j["prefs"]["Ratio"]["type"], "float");
    EXPECT_GE(j["frame"].get<int>(), 30);
    // 30 s after the start clock plus the frames before the script.
    EXPECT_EQ(j["localTime"].get<std::string>().substr(0, 10), "2024/05/01");
    EXPECT_TRUE(j.contains("scene"));
}

TEST(CommandLine, ScriptTapsTheDemoButtonAndDumpsTheStore) {
    TempDir dir;
    fs::path dump = dir.path / "d.json";
    // The demo's button sits 300 units below the top, 170 tall, centred.
    std::ofstream(dir.path / "s.txt") << "wait 0.5\ntap 540 385\nwait 0.2\ntap 540 385\ntap 100 900\nwait 0.2\ndump "
                                      << dump.string() << "\n";
    Result r = RunQuibbly("--headless --set start_scene=Demo --data-dir " + (dir.path / "data").string() + " --script " +
                          (dir.path / "s.txt").string());
    ASSERT_EQ(r.code, 0) << r.err;
    std::ifstream in(dump);
    auto j = nlohmann::json::parse(in);
    EXPECT_EQ(j["scene"], "Demo");
    EXPECT_EQ(j["prefs"]["DemoTaps"]["value"], 2);  // the tap beside the button counts nothing
    EXPECT_EQ(RunQuibbly("--headless --set start_scene=Nowhere --data-dir " + (dir.path / "data").string()).code, 2);
}

// `make run` with no display: the game says why nothing shows and how to get a
// display, and the run fails.
TEST(CommandLine, PlayingWithoutADisplaySaysHowToGetOne) {
    TempDir dir;
    std::string cmd = "cd '" + std::string(QUIBBLY_SOURCE_DIR) +
                      "' && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER bash scripts/run.sh '" +
                      std::string(QUIBBLY_BINARY_DIR) + "' --data-dir '" + (dir.path / "data").string() +
                      "' --frames 5 >'" + (dir.path / "out").string() + "' 2>&1";
    int status = std::system(cmd.c_str());
    std::ifstream in(dir.path / "out");
    std::string out((std::istreambuf_iterator<char>(in)), {});
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << out;
    for (const char* hint : {"no display", "DISPLAY", "xvfb-run"}) EXPECT_NE(out.find(hint), std::string::npos) << out;
}
