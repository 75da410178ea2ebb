// The real binary, headless, on the built content: in test mode the log
// console and the developer panel are there (tests/e2e/console_guide.txt);
// outside it nothing of them exists.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/HeadlessGame.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Both tests play the same script, so any difference between their dumps comes from the
// --test-mode flag alone. Play has to run before Dump or Out has anything from the run to return.
class ConsoleTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testsupport::HeadlessGame::ContentBuilt()) GTEST_SKIP() << "no built content (run `make content` first)";
    }
    // Returns the game's exit code. Each test asserts it is 0 first, since the dumps of a failed
    // run prove nothing.
    int Play(bool testMode) {
        std::vector<std::string> args;
        if (testMode) args.push_back("--test-mode");
        return game.Play(fs::path(QUIBBLY_SOURCE_DIR) / "tests/e2e/console_guide.txt", args);
    }
    json Dump(const std::string& name) {
        json j = game.Dump(name);
        // EXPECT, not ASSERT: a fatal assertion returns void, which a function returning json
        // cannot do. A missing dump is therefore recorded and the caller carries on with an empty
        // value.
        EXPECT_FALSE(j.empty()) << "no dump " << name;
        return j;
    }
    std::string Out() { return game.Out(); }
    testsupport::HeadlessGame game{"console"};
};

bool Marked(const std::string& line) {
    return line.find("DebugMessage") != std::string::npos || line.find("FBEvent") != std::string::npos;
}

TEST_F(ConsoleTest, TestModeShowsMarkedMessagesAndSetsGroups) {
    ASSERT_EQ(Play(true), 0) << Out();

    // Group 1 chosen before level 1: the interactive guide leads.
    json start = Dump("guide_start");
    EXPECT_TRUE(start["console"]["shown"].get<bool>());
    // The label names what a press would do: 收起 (fold away) while the log shows, 展开 (unfold) once
    // it is hidden, as in the home dump below.
    EXPECT_EQ(start["console"]["button"], "收起");
    EXPECT_EQ(start["prefs"]["TestGuide"]["value"], 1);
    EXPECT_TRUE(start["guide"]["picguide_state"].get<bool>());
    EXPECT_EQ(start["play"]["level"], 1);

    json last = Dump("guide_last");
    const json& console = last["console"];
    EXPECT_TRUE(console["shown"].get<bool>());
    auto lines = console["last"].get<std::vector<std::string>>();
    // Fatal, because the loops below only vouch for the lines they are given: a shortened list
    // could hide an unmarked one.
    ASSERT_EQ(int(lines.size()), console["lines"].get<int>()) << "every line is in the dump";
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Log : <DebugMessage> Start Last Guide"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Log : <DebugMessage> TestGuide set to group 1"), lines.end());
    for (auto& l : lines) EXPECT_TRUE(Marked(l)) << l;
    // Plain lines of the same run stay out.
    std::string all = game.Log();
    const std::string plain = "『PushManager』Json pull State:";
    // Proves the plain line was logged in this run; without that, its absence from the console
    // would mean nothing.
    ASSERT_NE(all.find(plain), std::string::npos);
    for (auto& l : lines) EXPECT_EQ(l.find(plain), std::string::npos);

    json cleared = Dump("cleared");
    EXPECT_EQ(cleared["console"]["lines"], 0);
    EXPECT_TRUE(cleared["console"]["last"].empty());

    // The developer panel.
    json skipped = Dump("skipped");
    EXPECT_EQ(skipped["level"], 21);
    EXPECT_EQ(skipped["play"]["level"], 21);
    json next = Dump("next");
    EXPECT_EQ(next["level"], 22);
    EXPECT_EQ(next["play"]["level"], 22);
    EXPECT_EQ(next["coins"].get<int>(), skipped["coins"].get<int>() + 100);

    int walked = Dump("walked")["level"].get<int>();
    // How far the walk gets is not pinned, only that it passes level 27, so 28 is the lowest level
    // accepted.
    EXPECT_GT(walked, 22 + 5);
    EXPECT_EQ(Dump("stopped")["level"], walked);

    json home = Dump("home");
    // rfind with position 0 can match only at the very start, so this is a prefix test; any other
    // scene name gives npos.
    EXPECT_EQ(home["scene"].get<std::string>().rfind("Start_", 0), 0u) << home["scene"];
    EXPECT_FALSE(home["console"]["shown"].get<bool>());
    EXPECT_EQ(home["console"]["button"], "展开");
}

TEST_F(ConsoleTest, OutsideTestModeNothingOfItExists) {
    ASSERT_EQ(Play(false), 0) << Out();
    // The key itself must be missing; a console that is present but hidden would fail here.
    for (const char* name : {"guide_start", "guide_last", "home"}) EXPECT_FALSE(Dump(name).contains("console")) << name;
    // The setter never ran and the developer panel never came.
    EXPECT_EQ(game.Log().find("set to group"), std::string::npos);
    EXPECT_EQ(Dump("skipped")["level"], Dump("guide_start")["level"]);
    // The script's presses on the missing buttons are reported in the output, yet the run still
    // exits with 0, as asserted above.
    EXPECT_NE(Out().find("no node showing at console:LogButton"), std::string::npos);
    EXPECT_NE(Out().find("no node showing at Ceshi/CeshiButton"), std::string::npos);
}

}  // namespace
