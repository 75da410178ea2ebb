// Runs the real binary: option errors, script errors and a scripted session.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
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

// The arguments are pasted into a shell command, so quotes inside them are read by the shell and
// paths with spaces need quoting. The process id in the file name keeps test processes running at
// the same time apart; calls within one process run in turn and reuse the name.
Result RunQuibbly(const std::string& args) {
    fs::path errFile = fs::temp_directory_path() / ("quibbly_cli_" + std::to_string(::getpid()) + ".err");
    std::string cmd = std::string(QUIBBLY_BINARY_DIR) + "/quibbly " + args + " 2>" + errFile.string() + " >/dev/null";
    int status = std::system(cmd.c_str());
    std::ifstream in(errFile);
    std::stringstream ss;
    ss << in.rdbuf();
    fs::remove(errFile);
    // Exit codes lie in 0..255, so -1 cannot be mistaken for one. It stands for a command that did
    // not end by a normal exit.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ss.str()};
}

// A fresh folder for each test, removed with everything in it when the test ends, so preferences
// and logs never carry over. The process id separates test processes, whose unseeded rand() yields
// the same numbers.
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
        // Exactly one line is allowed: the message must not be followed by a usage text or logged
        // lines.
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
    // Quotes let a preference name or value contain a space. The half second before the dump is 30
    // frames at sixty a second, which the frame check below relies on.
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

// The button spans 300 to 470 from the top, so its middle is at 385, while the last tap at 900
// lies well below it. The script has no quit: the run ends by itself after the last line, with
// code 0.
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
    // Removing the three variables keeps a display on the test machine from being found. The
    // script path is relative, hence the cd. Should a window open after all, --frames 5 ends the
    // game, so the test fails instead of hanging.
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

namespace {

// An assets folder like the built one with its own settings.json.
fs::path AssetsWithSettings(const fs::path& dir, const std::string& settings) {
    // Links to the built assets save copying them. The folder must be new for each call, because
    // create_symlink throws when the link already exists; callers therefore pass a different dir
    // each time.
    fs::path built = fs::path(QUIBBLY_BINARY_DIR) / "assets";
    fs::path out = dir / "assets";
    fs::create_directories(out);
    // settings.json must not be linked: the write below would follow the link and overwrite the
    // built file for every other test.
    for (auto& e : fs::directory_iterator(built))
        if (e.path().filename() != "settings.json") fs::create_symlink(e.path(), out / e.path().filename());
    std::ofstream(out / "settings.json") << settings;
    return out;
}

int Lines(const std::string& s) { return int(std::count(s.begin(), s.end(), '\n')); }

}  // namespace

TEST(CommandLine, MalformedScriptLinesAreErrorsNeverCrashes) {
    TempDir dir;
    // The length is given because a plain literal would end at the NUL. "frames " is seven
    // characters and the NUL is the eighth.
    const std::string nul("frames \0", 8);
    // The numbers are chosen to overflow their types: 1e300 and -1e39 lie beyond a float's range
    // of about 3.4e38, and 3000000000 is above the 32-bit limit of 2147483647.
    struct Case {
        std::string line;
        int code;
    } cases[] = {
        {"\f", 0}, {"\v", 0}, {"\r\r", 0},  // only white space: a blank line
        {"pref X float 1e300", 2}, {"pref X float -1e39", 2}, {"pinchdiff 0 1 1e300 1", 2},
        {nul, 2}, {"frames 3000000000", 2}, {"wait 1e12", 2}, {"drag 0 0 1 1 1e12", 2}, {"pinch 1 1 2 1e12", 2},
        {"tap 1 2\x01", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.line));
        // The tested line comes second so that the reported number is known. Binary mode writes
        // the control characters unchanged.
        std::ofstream(dir.path / "s.txt", std::ios::binary) << "wait 0\n" << c.line << "\nquit\n";
        Result r = RunQuibbly("--headless --data-dir " + (dir.path / "data").string() + " --script " +
                              (dir.path / "s.txt").string());
        EXPECT_EQ(r.code, c.code) << r.err;
        if (c.code == 2) {
            EXPECT_NE(r.err.find("line 2:"), std::string::npos) << r.err;
            EXPECT_EQ(Lines(r.err), 1) << r.err;
        }
    }
    // A float too small to hold reads as 0.
    fs::path dump = dir.path / "d.json";
    // The smallest positive float is about 1.4e-45, so 1e-50 rounds to zero. Unlike an overflow,
    // this is accepted.
    std::ofstream(dir.path / "s.txt") << "pref X float 1e-50\ndump " << dump.string() << "\n";
    Result r = RunQuibbly("--headless --data-dir " + (dir.path / "data").string() + " --script " +
                          (dir.path / "s.txt").string());
    ASSERT_EQ(r.code, 0) << r.err;
    std::ifstream in(dump);
    EXPECT_EQ(nlohmann::json::parse(in)["prefs"]["X"]["value"], 0.0);
}

TEST(CommandLine, BrokenSetUpOrAFailedStepIsOneLineAndAFailingExit) {
    TempDir dir;
    std::string deep(300000, '[');
    // The nesting is wrapped in an object so that the settings fail for their depth and not for
    // being something other than an object.
    deep = "{\"a\":" + deep + std::string(300000, ']') + "}";
    fs::path data = dir.path / "data";
    fs::create_directories(dir.path / "s.d");
    // The folder "none" is never created, so the dump has nowhere to go. In the same way, "file"
    // below is a plain file, so no screenshot folder can be made under it.
    std::ofstream(dir.path / "dump.txt") << "dump " << (dir.path / "none" / "d.json").string() << "\n";
    std::ofstream(dir.path / "shot.txt") << "shot x\n";
    std::ofstream(dir.path / "file") << "";
    struct Case {
        const char* name;
        std::string args;
        const char* says;
    } cases[] = {
        {"deep settings", "--assets " + AssetsWithSettings(dir.path / "deep", deep).string(), "nested deeper"},
        {"settings not an object", "--assets " + AssetsWithSettings(dir.path / "array", "[1, 2]").string(),
         "not a JSON object"},
        {"no assets folder", "--assets " + (dir.path / "nowhere").string(), "--assets"},
        {"short cipher key", "--set cipher_key=abc", "cipher_key"},
        {"wrong cipher key", "--set cipher_key=abcdefgh", "cipher_key"},
        {"script is a folder", "--script " + (dir.path / "s.d").string(), "folder"},
        {"dump not written", "--script " + (dir.path / "dump.txt").string(), "dump"},
        {"shot not written",
         "--screenshot-dir " + (dir.path / "file" / "sub").string() + " --script " + (dir.path / "shot.txt").string(),
         "shot x"},
        {"store cannot open", "--data-dir /proc/self", "preference store"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case's own arguments come last, so the final case's --data-dir takes the place of
        // the shared one.
        std::string args = "--headless --data-dir " + data.string() + " " + c.args;
        Result r = RunQuibbly(args);
        EXPECT_NE(r.code, 0) << r.err;
        // -1 is also non-zero and would satisfy the check above, so an abnormal end needs a check
        // of its own.
        EXPECT_NE(r.code, -1) << "crashed: " << r.err;
        // Cuts out the last line, since log lines may come before the error. The search starts
        // just before the closing newline: in "a\nb\n" it finds index 1 and yields "b\n". With a
        // single line rfind returns npos, and npos + 1 wraps to 0, giving the whole text.
        std::string last = r.err.substr(r.err.rfind('\n', r.err.size() - 2) + 1);
        EXPECT_EQ(last.rfind("quibbly: ", 0), 0u) << r.err;
        EXPECT_NE(last.find(c.says), std::string::npos) << r.err;
        // Catches a message that echoes its input, such as the 600000 brackets of the deep
        // settings.
        EXPECT_LT(r.err.size(), 2000u) << "the error is not one short line";
    }
}

// The two processes meet while the store is being created, so each trial uses a new folder. The
// outcome depends on timing, and four trials give a clash more chances to show.
TEST(CommandLine, TwoProcessesOnOneNewDataFolderBothKeepTheStore) {
    TempDir dir;
    for (int trial = 0; trial < 4; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        fs::path data = dir.path / ("data" + std::to_string(trial));
        std::string cmd;
        for (const char* who : {"a", "b"}) {
            fs::path script = dir.path / (std::string(who) + ".txt");
            std::ofstream(script) << "pref From_" << who << " int 1\nquit\n";
            cmd += std::string(QUIBBLY_BINARY_DIR) + "/quibbly --headless --set start_scene=Demo --data-dir " +
                   data.string() + " --script " + script.string() + " 2>" + script.string() + ".err & ";
        }
        // The closing wait holds the shell until both background runs have ended. Its own status
        // is 0 whatever they returned, so the error files and the store tell how they fared.
        ASSERT_EQ(std::system((cmd + "wait").c_str()), 0);
        for (const char* who : {"a", "b"}) {
            std::ifstream err(dir.path / (std::string(who) + ".txt.err"));
            std::string text((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
            EXPECT_EQ(text.find("in memory"), std::string::npos) << text;
        }
        fs::path dump = dir.path / "d.json";
        std::ofstream(dir.path / "check.txt") << "dump " << dump.string() << "\n";
        // A third process reads the store after both writers have ended, so the values can only
        // come from disk.
        ASSERT_EQ(RunQuibbly("--headless --set start_scene=Demo --data-dir " + data.string() + " --script " +
                             (dir.path / "check.txt").string())
                      .code,
                  0);
        std::ifstream in(dump);
        auto j = nlohmann::json::parse(in);
        EXPECT_EQ(j["prefs"]["From_a"]["value"], 1);
        EXPECT_EQ(j["prefs"]["From_b"]["value"], 1);
    }
}

TEST(CommandLine, LogLeftLargeByAnEarlierRunIsRotatedAtStart) {
    TempDir dir;
    fs::path data = dir.path / "data";
    // The log has to exist before the game starts, and ofstream does not create missing folders.
    fs::create_directories(data);
    std::ofstream(data / "quibbly.log") << std::string(50000, 'x') << "\n";
    std::ofstream(data / "quibbly.log.1") << "older\n";
    std::ofstream(dir.path / "s.txt") << "wait 1\nquit\n";
    Result r = RunQuibbly("--headless --set log_max_bytes=20000 --set log_keep_files=2 --data-dir " + data.string() +
                          " --script " + (dir.path / "s.txt").string());
    ASSERT_EQ(r.code, 0) << r.err;
    // The sizes show which file went where: 50000 characters and a newline exceed the 20000 limit,
    // so that log becomes .1, and the 6 bytes of "older" with its newline move on from .1 to .2.
    EXPECT_EQ(fs::file_size(data / "quibbly.log.1"), 50001u);
    EXPECT_EQ(fs::file_size(data / "quibbly.log.2"), 6u);
    // The new log may pass the limit slightly, so 4096 bytes of slack are allowed; the old 50001
    // bytes would still fail.
    EXPECT_LT(fs::file_size(data / "quibbly.log"), 20000u + 4096u);
}
