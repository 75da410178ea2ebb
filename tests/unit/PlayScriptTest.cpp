// The play script command `tapdiff N [1|2]` and the "play" part of the dump.
#include <gtest/gtest.h>

#include "engine/Script.h"
#include "play/Picture.h"
#include "play/PictureControl.h"
#include "play/PictureScale.h"
#include "play/PlayScript.h"
#include "play/RightMark.h"
#include "support/PlayFixture.h"

using namespace testsupport;

namespace {

// Feeds script text to the engine's script runner and compares the JSON of PlayDump with the state
// of the running level. RunScript loads the whole text before running any of it, so a single bad
// line stops the lines before it as well. The tests start a game first, except the last, which
// needs there to be none.
class PlayScriptTest : public PlayTest {
protected:
    bool RunScript(const std::string& text, std::string* error = nullptr) {
        engine::ScriptRunner runner(*engine);
        std::string err;
        if (!runner.Load(text, err)) {
            // Returns before RunAll, and hands over the message only if the caller asked for it.
            if (error) *error = err;
            return false;
        }
        runner.RunAll();
        return true;
    }
};

}  // namespace

TEST_F(PlayScriptTest, BadArgumentsAreRefusedBeforeAnythingRuns) {
    StartGame();
    for (const char* bad : {"tapdiff", "tapdiff x", "tapdiff -1", "tapdiff 1 3", "tapdiff 1 2 3"}) {
        std::string error;
        EXPECT_FALSE(RunScript(std::string("tapdiff 0\n") + bad, &error)) << bad;
        EXPECT_EQ(error.rfind("line 2: ", 0), 0u) << error;
    }
    EXPECT_EQ(pc().foundCount, 0);
}

TEST_F(PlayScriptTest, TapdiffFindsOnEitherPictureEvenWhenZoomed) {
    StartGame();
    ASSERT_TRUE(RunScript("tapdiff 0\ntapdiff 1 2\n"));
    EXPECT_EQ(pc().foundCount, 2);
    // Moves the differences on screen, so the command must aim at where they now lie.
    pic(1).pictureScale->scaleCtrl->Enlarge(1.5f);
    ASSERT_TRUE(RunScript("tapdiff 4 2\n"));
    EXPECT_EQ(pc().foundCount, 3);
    EXPECT_EQ(pc().wrongCount, 0);
    // A slot the level does not use taps nothing.
    ASSERT_TRUE(RunScript("tapdiff 7\n"));
    EXPECT_EQ(pc().foundCount, 3);
    EXPECT_EQ(pc().wrongCount, 0);
}

TEST_F(PlayScriptTest, TheDumpDescribesTheLevelInTapUnits) {
    StartGame();
    TapDiff(2);
    TapWorld(EmptySpot());
    // Done before the dump, so the positions compared below are the zoomed ones.
    pic(1).pictureScale->scaleCtrl->Enlarge(2);
    nlohmann::json j = play::PlayDump();
    EXPECT_EQ(j["level"], 1);
    EXPECT_EQ(j["mode"], "normal");
    EXPECT_EQ(j["foundCount"], 1);
    EXPECT_EQ(j["wrongCount"], 1);
    EXPECT_EQ(j["hintCount"], 0);
    EXPECT_EQ(j["infinite"], false);
    EXPECT_NEAR(j["timeLeft"].get<double>(), 84, 0.2);  // capped at 90 by the find, then 6 off
    EXPECT_FLOAT_EQ(j["zoom"].get<float>(), 2);
    // One entry for each difference of the level, found or not.
    ASSERT_EQ(j["differences"].size(), 5u);
    for (int i = 0; i < 5; ++i) {
        const auto& d = j["differences"][size_t(i)];
        EXPECT_EQ(d["index"], i);
        EXPECT_EQ(d["found"], i == 2);
        for (int p : {1, 2}) {
            // The expected point comes from the touch area's present world position, turned into
            // the units that the dump uses.
            engine::Vec2 design = engine->WorldToDesign(DiffCentre(i, p));
            auto& c = d[p == 1 ? "picture1" : "picture2"];
            EXPECT_NEAR(c[0].get<float>(), design.x, 0.01) << i;
            EXPECT_NEAR(c[1].get<float>(), design.y, 0.01) << i;
        }
    }
    // Design units, origin top left: the upper picture's differences lie above
    // the lower picture's.
    EXPECT_LT(j["differences"][0]["picture1"][1].get<float>(), j["differences"][0]["picture2"][1].get<float>());
}

TEST_F(PlayScriptTest, TheDumpHasNoPlayPartOutsideAGameScene) {
    EXPECT_TRUE(play::PlayDump().is_null());
}
