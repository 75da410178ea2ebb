// Pictures, marks and touch areas through the real event system: finds,
// wrong taps, the tap-or-drag rule, mark placement and shapes.
#include <gtest/gtest.h>

#include <cmath>

#include "play/Difference.h"
#include "play/FoundCounter.h"
#include "play/Picture.h"
#include "play/PictureControl.h"
#include "play/RightMark.h"
#include "play/Timeline.h"
#include "play/WrongMark.h"
#include "play/lizipath.h"
#include "support/PlayFixture.h"

using namespace testsupport;
using engine::Vec2;

namespace {

// Taps points computed from the marks' touch areas and checks what follows: the found and wrong
// counts, the clock, the marks and the effects. A tap goes through the input system to the
// picture, which reports a find or a wrong tap to the picture control; the timeline then gains or
// loses six seconds. Tests that check those seconds set timeCount by hand just before tapping, so
// that the change can be read off directly. Each test calls StartGame first, as the pictures and
// their marks are reached through the running level.
class PictureTest : public PlayTest {};

// A point on a mark's touch area in the mark's own (rotated) axes, as a
// fraction of its half size from the centre.
Vec2 OnArea(play::RightMark* m, float fx, float fy, float extraPx = 0) {
    engine::Node* a = m->touchArea->node();
    Vec2 half = a->size() / 2;
    // A fraction of 1 is the edge itself: (1, 0) is the middle of the right edge and (0, 0) the
    // centre.
    Vec2 local{fx * half.x, fy * half.y};
    // Moves the point outwards on the side fx points to, or inwards if negative. With a half width
    // of 40 and fx 1, an extra of 1 gives x = 41 and -1 gives 39. It is added before the matrix is
    // applied, so it runs along the rotated axis.
    if (extraPx != 0) local.x += fx > 0 ? extraPx : -extraPx;
    return a->WorldMatrix().Apply(local);
}

}  // namespace

TEST_F(PictureTest, EveryDifferenceIsFoundOnBothPicturesOnceFromEitherPicture) {
    StartGame();
    for (int i = 0; i < 4; ++i) {
        // Set back on each round, far enough below the limit for the six seconds to be added in
        // full. The limit itself is not set back and grows by 6 with each find.
        pc().timeline->timeCount = 50;
        float limitBefore = pc().timeline->actual_limit;
        // Even differences are tapped on picture 1 and odd ones on picture 2.
        TapDiff(i, i % 2 ? 2 : 1);
        EXPECT_EQ(pc().foundCount, i + 1);
        EXPECT_TRUE(pic(1).differences[size_t(i)]->hasFound);
        EXPECT_NEAR(pc().timeline->timeCount, 56, 0.1) << i;
        EXPECT_FLOAT_EQ(pc().timeline->actual_limit, limitBefore + 6);
        // A second tap on the same difference, on either picture, changes nothing.
        TapDiff(i, 1);
        TapDiff(i, 2);
        EXPECT_EQ(pc().foundCount, i + 1);
        EXPECT_EQ(pc().wrongCount, 0);
    }
    // Gives the marks time to fill. Both pictures must show the four finds although each was made
    // on one of them; the fifth slot was not tapped and stays empty.
    Run(0.6);
    for (int p : {1, 2})
        for (int i = 0; i < 5; ++i)
            EXPECT_FLOAT_EQ(pic(p).rightMark[size_t(i)]->rectMask->fillAmount, i < 4 ? 1.f : 0.f) << p << " " << i;
}

TEST_F(PictureTest, AFindNearTheLimitIsCappedAtTheLimit) {
    StartGame();
    // 88 + 6 would be 94, so the clock stops at 90, while actual_limit still takes the whole 6 and
    // becomes 96.
    pc().timeline->timeCount = 88;
    TapDiff(0);
    EXPECT_NEAR(pc().timeline->timeCount, 90, 0.02);
    EXPECT_FLOAT_EQ(pc().timeline->actual_limit, 96);
}

TEST_F(PictureTest, RotatedRegionEdgeInsideFindsOutsideIsAWrongTapCostingSixSeconds) {
    StartGame();
    play::RightMark* m = pic(1).rightMark[2];  // rotated by 45 degrees
    ASSERT_FLOAT_EQ(m->node()->localRotation, 45);
    pc().timeline->timeCount = 60;
    TapWorld(OnArea(m, 1, 0, 1));  // 1 pixel beyond the right edge, along the rotated axis
    EXPECT_EQ(pc().foundCount, 0);
    EXPECT_EQ(pc().wrongCount, 1);
    // 60 - 6 = 54; the tolerance leaves room for the time that passes during the tap.
    EXPECT_NEAR(pc().timeline->timeCount, 54, 0.1);
    TapWorld(OnArea(m, 1, 0, -1));  // 1 pixel inside
    EXPECT_EQ(pc().foundCount, 1);
    EXPECT_EQ(pc().wrongCount, 1);
}

TEST_F(PictureTest, AMoveOfMoreThanThreePixelsInAFrameCancelsTheTap) {
    StartGame();
    struct Case {
        Vec2 move;
        bool counts;
    };
    // The rule is inclusive: 3 pixels still make a tap and 4 do not, whichever the axis or
    // direction.
    const Case cases[] = {{{2, 0}, true}, {{0, 3}, true}, {{4, 0}, false}, {{0, -4}, false}};
    int found = 0, wrong = 0;
    for (const Case& c : cases) {
        // The running count doubles as the index of the next difference not yet found, so a
        // cancelled press leaves the same one for the next case.
        PressMoveRelease(DiffCentre(found), c.move);
        if (c.counts) ++found;
        EXPECT_EQ(pc().foundCount, found) << c.move.x << "," << c.move.y;
        PressMoveRelease(EmptySpot(), c.move);
        if (c.counts) ++wrong;
        EXPECT_EQ(pc().wrongCount, wrong) << c.move.x << "," << c.move.y;
    }
}

TEST_F(PictureTest, ASecondFingerCancelsTheTap) {
    StartGame();
    // Once on a difference and once on an empty spot, since both a find and a wrong tap must be
    // cancelled.
    for (Vec2 at : {DiffCentre(0), EmptySpot()}) {
        engine::InputEvent e;
        e.type = engine::InputEvent::Type::TouchDown;
        e.position = at;
        engine->input.Push(e);
        Frames(1);
        // The copy is still a TouchDown; the new id is what makes it a second finger.
        engine::InputEvent second = e;
        second.id = 1;
        second.position = at + Vec2{300, 0};
        engine->input.Push(second);
        Frames(1);
        second.type = engine::InputEvent::Type::TouchUp;
        engine->input.Push(second);
        // The first finger lifts where it went down, so no movement can be what cancelled the tap.
        e.type = engine::InputEvent::Type::TouchUp;
        engine->input.Push(e);
        Frames(3);
    }
    EXPECT_EQ(pc().foundCount, 0);
    EXPECT_EQ(pc().wrongCount, 0);
}

TEST_F(PictureTest, TapsOnThePictureDoNothingOnceTheLevelIsOver) {
    StartGame();
    FindAll();
    ASSERT_FALSE(pc().isStart);
    float t = pc().timeline->timeCount;
    TapWorld(EmptySpot());
    EXPECT_EQ(pc().wrongCount, 0);
    // Exact equality rules out both the penalty for a wrong tap and a clock that is still running.
    EXPECT_FLOAT_EQ(pc().timeline->timeCount, t);
}

TEST_F(PictureTest, MarksFollowTheRowsAndExtraSlotsHide) {
    StartGame();
    play::Picture& p = pic(1);
    p.SetRightMark({{0.5f, 0.5f}, {0, 0}, {1, 1}}, {{0.1f, 0.2f}, {0.1f, 0.1f}, {0.2f, 0.1f}}, {0, 10, 20});
    // Three rows are given, so slots 0 to 2 are active and the others are switched off but stay in
    // the list.
    for (size_t i = 0; i < p.rightMark.size(); ++i) EXPECT_EQ(p.rightMark[i]->node()->activeSelf(), i < 3) << i;
    // (x, y) from the top left become offsets from the centre with y up.
    EXPECT_FLOAT_EQ(p.rightMark[1]->node()->localPosition.x, -921.f / 2);
    // The picture is 921 by 614, so the corner (0, 0) becomes (-460.5, 307) and (1, 1) has y =
    // -307.
    EXPECT_FLOAT_EQ(p.rightMark[1]->node()->localPosition.y, 614.f / 2);
    EXPECT_FLOAT_EQ(p.rightMark[2]->node()->localPosition.y, -614.f / 2);
    // Sizes are fractions of the picture too: 0.1 of 921 is 92.1 and 0.2 of 614 is 122.8.
    EXPECT_FLOAT_EQ(p.rightMark[0]->touchArea->node()->size().x, 92.1f);
    EXPECT_FLOAT_EQ(p.rightMark[0]->touchArea->node()->size().y, 122.8f);
    EXPECT_FLOAT_EQ(p.rightMark[2]->node()->localRotation, 20);
}

TEST_F(PictureTest, MarkTypeSevenDrawsTheFirstEllipse) {
    StartGame();
    play::RightMark* m = pic(1).rightMark[0];
    m->SetMarkType(7);
    EXPECT_EQ(m->mark->sprite, m->markSprites[7]);
    // The hint mark must take the same shape as the found mark.
    EXPECT_EQ(m->hintMark->sprite, m->markSprites[7]);
    EXPECT_NE(m->markSprites[7].find("mark_07"), std::string::npos);
    m->SetMarkType(99);  // out of range: the rounded rectangle
    EXPECT_EQ(m->mark->sprite, m->markSprites[0]);
}

TEST_F(PictureTest, TheFoundParticleFliesToItsCounterSlot) {
    StartGame();
    TapDiff(0);
    Run(0.3);
    engine::Node* fx = engine->sceneRoot().FindDeep("FX");
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->childCount(), 0u);  // it starts 0.45 s after the tap
    // About 0.55 s after the tap, so the particle has just set off.
    Run(0.25);
    ASSERT_EQ(fx->childCount(), 1u);
    auto* path = fx->GetChild(0)->GetComponent<play::lizipath>();
    ASSERT_NE(path, nullptr);
    Vec2 slot = pc().Fcounter->count[0]->node()->worldPosition();
    EXPECT_FLOAT_EQ(path->p2.x, slot.x);
    EXPECT_FLOAT_EQ(path->p1.x, path->p0.x);  // leaves straight up towards the slot's height
    EXPECT_FLOAT_EQ(path->p1.y, slot.y);
    // Long enough to arrive but not to be removed; the next wait covers the removal.
    Run(0.5);
    EXPECT_NEAR(Vec2::Distance(fx->GetChild(0)->worldPosition(), slot), 0, 1);
    Run(1.2);
    EXPECT_EQ(fx->childCount(), 0u);
}

TEST_F(PictureTest, AWrongTapLeavesACrossThatRisesFadesAndGoes) {
    StartGame();
    Vec2 at = EmptySpot();
    TapWorld(at);
    engine::Node* image = pic(1).picture->node();
    // The cross is looked up as a child of the picture's image, and the same lookup finds nothing
    // once it has gone.
    engine::Node* cross = image->Find("WrongMark");
    ASSERT_NE(cross, nullptr);
    EXPECT_NEAR(Vec2::Distance(cross->worldPosition(), at), 0, 0.5);
    EXPECT_FLOAT_EQ(cross->GetComponent<play::WrongMark>()->mark->color.a, 1);
    Run(0.3);
    EXPECT_GT(cross->worldPosition().y, at.y);
    Run(0.5);
    EXPECT_EQ(image->Find("WrongMark"), nullptr);
}
