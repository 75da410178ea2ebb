// The idle reminder: 15 s of play without a find or an item shows the
// pointer (one sound a level); a hint ends it for the level.
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "play/HintItem.h"
#include "play/ItemRemind.h"
#include "play/PictureControl.h"
#include "play/Timeline.h"
#include "support/PlayFixture.h"

using namespace testsupport;

namespace {

class ItemRemindTest : public PlayTest {
protected:
    play::ItemRemind& remind() { return *play::ItemRemind::single; }
    float Alpha() { return remind().img->color.a; }
};

}  // namespace

TEST_F(ItemRemindTest, FifteenIdleSecondsShowThePointerAndSoundOnce) {
    int sounds = 0;
    int hook = engine::AddLogHook([&](engine::LogType, const std::string& m) { sounds += m == "sound# Fingger"; });
    StartGame();
    Run(14.8);
    EXPECT_FLOAT_EQ(Alpha(), 0);
    Run(0.3);
    EXPECT_FLOAT_EQ(Alpha(), 1);
    EXPECT_TRUE(remind().sound);
    Run(3);
    EXPECT_EQ(sounds, 1);
    // A find starts the wait again.
    TapDiff(0);
    Run(0.6);
    EXPECT_FLOAT_EQ(Alpha(), 0);
    engine::RemoveLogHook(hook);
}

TEST_F(ItemRemindTest, NotShownWhilePausedNorAfterAHint) {
    StartGame();
    play::Timeline::single->SetPause(true);
    Run(20);
    EXPECT_FLOAT_EQ(Alpha(), 0);
    play::Timeline::single->SetPause(false);
    play::HintItem::single->OnClick();
    Run(20);
    EXPECT_FLOAT_EQ(Alpha(), 0);
}

TEST_F(ItemRemindTest, AWrongTapHidesAVisiblePointer) {
    StartGame();
    Run(15.2);
    ASSERT_FLOAT_EQ(Alpha(), 1);
    TapWorld(EmptySpot());
    EXPECT_FLOAT_EQ(Alpha(), 0);
}
