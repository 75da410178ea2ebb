// The found counter's slots: set at once, the newest one a second later.
#include <gtest/gtest.h>

#include "play/FoundCounter.h"
#include "play/PictureControl.h"
#include "support/PlayFixture.h"

using namespace testsupport;

namespace {

class FoundCounterTest : public PlayTest {
protected:
    play::FoundCounter& counter() { return *pc().Fcounter; }
    int FoundSlots() {
        int n = 0;
        for (auto* s : counter().count) n += s->sprite == counter().foundSpr;
        return n;
    }
};

}  // namespace

TEST_F(FoundCounterTest, TheNewestSlotTurnsFoundASecondAfterTheFind) {
    StartGame();
    TapDiff(0);
    TapDiff(1);
    EXPECT_EQ(FoundSlots(), 1);  // the first shows at once with the second set
    Run(0.9);
    EXPECT_EQ(counter().count[1]->sprite, counter().notFoundSpr);
    Run(0.25);
    EXPECT_EQ(counter().count[1]->sprite, counter().foundSpr);
    Run(0.2);
    EXPECT_FLOAT_EQ(counter().count[1]->node()->localScale.x, 1);
}

TEST_F(FoundCounterTest, CountsBeyondTheSlotsChangeNothingAndZeroClearsAtOnce) {
    StartGame();
    counter().SetCount(3);
    Run(1.3);
    EXPECT_EQ(FoundSlots(), 3);
    counter().SetCount(6);
    EXPECT_EQ(FoundSlots(), 3);
    counter().SetCount(0);
    EXPECT_EQ(FoundSlots(), 0);
    Run(1.3);
    EXPECT_EQ(FoundSlots(), 0);
}

TEST_F(FoundCounterTest, ANewLevelRightAfterAWinStartsWithEmptySlots) {
    StartGame();
    FindAll();
    pc().Init(90);  // before the last slot's animation has run
    Run(1.5);
    EXPECT_EQ(FoundSlots(), 0);
}

TEST_F(FoundCounterTest, ANewLevelEndsTheLastWinsCelebration) {
    auto lit = [&] {
        int n = 0;
        for (auto* s : counter().count) n += s->node()->GetChild(0)->activeSelf();
        return n;
    };
    StartGame();
    FindAll();
    Run(1.3);  // the celebration is on its way along the slots
    EXPECT_GT(lit(), 0);
    EXPECT_LT(lit(), 5);
    pc().Init(90);
    EXPECT_EQ(lit(), 0);
    Run(2);
    EXPECT_EQ(lit(), 0);
}
