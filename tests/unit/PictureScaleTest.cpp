// Zoom and pan: pinch limits, recentring, edge clamps, the 3-pixel rule, the
// window test, desktop wheel and drag, the reset button, and a find made
// while zoomed.
#include <gtest/gtest.h>

#include "play/Picture.h"
#include "play/PictureControl.h"
#include "play/PictureScale.h"
#include "support/PlayFixture.h"
#include "ui/PanelManager.h"
#include "support/TouchInput.h"

using namespace testsupport;
using engine::InputEvent;
using engine::Vec2;

namespace {

// Plays finger and mouse gestures into the engine as input events, then reads the scale and world
// position of the two pictures. Pinch and Drag push one movement per finger and run a frame after
// it, so the game sees a gesture as a series of per-frame moves. Both end by lifting the fingers
// and running two more frames, which lets one gesture follow another within a test. Each test
// calls StartGame first, since the pictures are looked up through the running game. Tests that
// only need a zoomed picture skip the gesture and call Enlarge on the scale controller.
class PictureScaleTest : public PlayTest {
protected:
    play::PictureScale& zoom(int n) { return *pic(n).pictureScale; }
    Vec2 WindowCentre(int n) { return zoom(n).frame->worldPosition(); }

    void Touch(InputEvent::Type type, int id, Vec2 p) { testkit::PushTouch(*engine, type, p, id); }
    // Two fingers about c, from `from` apart to `to` apart, in `steps` frames.
    void Pinch(Vec2 c, float from, float to, int steps = 10) {
        // Both fingers go down before the first frame runs, so no frame sees a single finger that
        // could count as a drag.
        Touch(InputEvent::Type::TouchDown, 0, c - Vec2{from / 2, 0});
        Touch(InputEvent::Type::TouchDown, 1, c + Vec2{from / 2, 0});
        Frames(1);
        for (int i = 1; i <= steps; ++i) {
            // Worked out from the start each time, not added up, so the last step lands exactly on
            // `to`: 200 to 1000 in 10 steps gives 280, 360 and so on up to 1000.
            float d = from + (to - from) * float(i) / float(steps);
            Touch(InputEvent::Type::TouchMove, 0, c - Vec2{d / 2, 0});
            Touch(InputEvent::Type::TouchMove, 1, c + Vec2{d / 2, 0});
            Frames(1);
        }
        Touch(InputEvent::Type::TouchUp, 0, c - Vec2{to / 2, 0});
        Touch(InputEvent::Type::TouchUp, 1, c + Vec2{to / 2, 0});
        Frames(2);
    }
    // One finger dragged by `total` in steps of `step` pixels a frame.
    void Drag(Vec2 from, Vec2 step, int steps) {
        Touch(InputEvent::Type::TouchDown, 0, from);
        Frames(1);
        Vec2 p = from;
        for (int i = 0; i < steps; ++i) {
            p += step;
            Touch(InputEvent::Type::TouchMove, 0, p);
            Frames(1);
        }
        // Lifted where the last move left it, so the release adds no movement of its own.
        Touch(InputEvent::Type::TouchUp, 0, p);
        Frames(2);
    }
    // Zero when the picture's left edge lies on the window's left edge, positive while part of the
    // picture is hidden beyond it.
    float LeftGap(int n) { return zoom(n).frameLeftUp->worldPosition().x - zoom(n).leftUp->worldPosition().x; }
};

}  // namespace

TEST_F(PictureScaleTest, PinchingOutStopsAtTwoAndAHalfBothPicturesTogether) {
    StartGame();
    // The fingers spread fivefold, twice the limit of 2.5, so the limit decides the result. Only
    // picture 1 is pinched; picture 2 and the shared picScale have to follow.
    Pinch(WindowCentre(1), 200, 1000);
    EXPECT_FLOAT_EQ(zoom(1).scale(), 2.5f);
    EXPECT_FLOAT_EQ(zoom(2).scale(), 2.5f);
    EXPECT_FLOAT_EQ(play::PicScaleCtrl::picScale, 2.5f);
}

TEST_F(PictureScaleTest, PinchingBackBelowOneReturnsToExactlyOneAndRecentres) {
    StartGame();
    // Off centre on purpose: the zoom then shifts the picture, which gives the recentring below
    // something to undo.
    Pinch(WindowCentre(2) + Vec2{200, 100}, 200, 400);
    ASSERT_GT(zoom(1).scale(), 1.5f);
    // Closing from 600 to 100 asks for a sixth of the current scale, far below 1, so the lower
    // limit is what stops it.
    Pinch(WindowCentre(2), 600, 100);
    for (int n : {1, 2}) {
        EXPECT_FLOAT_EQ(zoom(n).scale(), 1) << n;
        EXPECT_NEAR(Vec2::Distance(zoom(n).node()->worldPosition(), WindowCentre(n)), 0, 0.01) << n;
    }
}

TEST_F(PictureScaleTest, PinchingKeepsThePointUnderTheFingersInPlace) {
    StartGame();
    Vec2 c = WindowCentre(1) + Vec2{150, -80};
    engine::Node* img = pic(1).picture->node();
    // Taken before the pinch, in the picture's own coordinates. Putting it through the world
    // matrix afterwards tells where that same spot of the picture has gone.
    Vec2 localBefore = img->WorldToLocal(c);
    Pinch(c, 200, 300);
    EXPECT_NEAR(zoom(1).scale(), 1.5f, 0.01f);
    Vec2 back = img->WorldMatrix().Apply(localBefore);
    EXPECT_NEAR(back.x, c.x, 1);
    EXPECT_NEAR(back.y, c.y, 1);
}

TEST_F(PictureScaleTest, AtOneTimesADragDoesNothing) {
    StartGame();
    Vec2 before = zoom(1).node()->worldPosition();
    // At 10 pixels a frame the move is well past the 3-pixel rule, so only the scale of 1 can hold
    // the picture still.
    Drag(WindowCentre(1), {10, 0}, 10);
    EXPECT_EQ(zoom(1).node()->worldPosition(), before);
}

TEST_F(PictureScaleTest, DragsClampAtTheWindowEdgesAndMoveBothPictures) {
    StartGame();
    play::PicScaleCtrl* ctrl = zoom(1).scaleCtrl;
    ctrl->Enlarge(2);
    // Far more than the 460 px of slack, the finger staying inside the window.
    Drag(WindowCentre(1) - Vec2{440, 0}, {20, 0}, 40);
    EXPECT_NEAR(LeftGap(1), 0, 0.01);
    EXPECT_NEAR(LeftGap(2), 0, 0.01);
    Vec2 atEdge = zoom(1).node()->worldPosition();
    // Another 100 pixels in the blocked direction must change nothing.
    Drag(WindowCentre(1), {20, 0}, 5);
    EXPECT_NEAR(zoom(1).node()->worldPosition().x, atEdge.x, 0.01);
    // The picture follows the full 100 pixels back at once, so movement refused at the edge is not
    // stored up.
    Drag(WindowCentre(1), {-20, 0}, 5);
    EXPECT_NEAR(zoom(1).node()->worldPosition().x, atEdge.x - 100, 0.01);
    EXPECT_NEAR(zoom(2).node()->worldPosition().x, zoom(1).node()->worldPosition().x, 0.01);
}

TEST_F(PictureScaleTest, MovesOfTwoPixelsAFrameDoNotPan) {
    StartGame();
    zoom(1).scaleCtrl->Enlarge(2);
    Vec2 before = zoom(1).node()->worldPosition();
    // The moves add up to 40 pixels, so this holds only if each frame's move is compared with the
    // threshold, not the total.
    Drag(WindowCentre(1), {2, 0}, 20);
    EXPECT_EQ(zoom(1).node()->worldPosition(), before);
}

TEST_F(PictureScaleTest, APinchCentredOutsideTheWindowDoesNothing) {
    StartGame();
    Vec2 between = (WindowCentre(1) + WindowCentre(2)) / 2;  // the gap between the pictures
    Pinch(between, 200, 600);
    EXPECT_FLOAT_EQ(zoom(1).scale(), 1);
}

TEST_F(PictureScaleTest, TheMouseWheelZoomsAboutThePointerAndTheMouseDragsPan) {
    StartGame();
    InputEvent e;
    e.type = InputEvent::Type::MouseMove;
    // The wheel events below set no position, so the pointer has to be put over the picture first.
    e.position = WindowCentre(1);
    engine->input.Push(e);
    Frames(1);
    for (int i = 0; i < 5; ++i) {
        InputEvent w;
        w.type = InputEvent::Type::Wheel;
        w.wheel = 1;
        engine->input.Push(w);
        Frames(1);
    }
    // The steps multiply: five notches give 1.1 to the fifth, about 1.61, not 1.5.
    EXPECT_NEAR(zoom(1).scale(), 1.1f * 1.1f * 1.1f * 1.1f * 1.1f, 0.001f);
    EXPECT_FLOAT_EQ(zoom(2).scale(), zoom(1).scale());
    Vec2 before = zoom(1).node()->worldPosition();
    // The event still holds the window centre from the first move, so the press lands there.
    e.type = InputEvent::Type::MouseDown;
    engine->input.Push(e);
    Frames(1);
    e.type = InputEvent::Type::MouseMove;
    e.position = WindowCentre(1) + Vec2{-40, 10};
    engine->input.Push(e);
    Frames(1);
    e.type = InputEvent::Type::MouseUp;
    engine->input.Push(e);
    Frames(1);
    Vec2 moved = zoom(1).node()->worldPosition() - before;
    EXPECT_NEAR(moved.x, -40, 0.01);
    EXPECT_NEAR(moved.y, 10, 0.01);
    EXPECT_EQ(pc().wrongCount, 0);  // a drag is no tap
}

TEST_F(PictureScaleTest, TheResetButtonShowsOnlyWhileZoomedAndResetsBoth) {
    StartGame();
    engine::Node* reset = engine->sceneRoot().FindDeep("ResetScale");
    ASSERT_NE(reset, nullptr);
    Frames(1);
    // The button is hidden by a scale of 0, so the scale is checked and not whether the node is
    // active.
    EXPECT_FLOAT_EQ(reset->localScale.x, 0);
    // So slight an enlargement still counts as not zoomed.
    zoom(1).scaleCtrl->Enlarge(1.0005f);
    Frames(1);
    EXPECT_FLOAT_EQ(reset->localScale.x, 0);
    zoom(1).scaleCtrl->Enlarge(1.001f);
    Frames(1);
    EXPECT_FLOAT_EQ(reset->localScale.x, 1);
    // No frame runs before the checks, so the click itself must reset both pictures.
    reset->GetComponent<play::ResetScaleButton>()->OnClick();
    EXPECT_FLOAT_EQ(zoom(1).scale(), 1);
    EXPECT_FLOAT_EQ(zoom(2).scale(), 1);
}

TEST_F(PictureScaleTest, AZoomedDifferenceIsFoundWhereItNowLies) {
    StartGame();
    // A factor of 2.4 stays under the limit, and centring on the difference keeps it inside the
    // window.
    Pinch(DiffCentre(4, 2), 200, 480);
    ASSERT_GT(zoom(1).scale(), 2);
    TapDiff(4, 2);
    EXPECT_EQ(pc().foundCount, 1);
    EXPECT_EQ(pc().wrongCount, 0);
}

TEST_F(PictureScaleTest, WhileAPanelShowsGesturesDoNothing) {
    StartGame();
    ui::PanelManager::single->OpenSwitchPanel();
    Run(0.5);
    Pinch(WindowCentre(1), 200, 600);
    EXPECT_FLOAT_EQ(zoom(1).scale(), 1);
    ui::PanelManager::single->CloseSwitchPanel();
    Run(0.6);
    // The same pinch as before, now accepted, which shows that the panel was what blocked it.
    Pinch(WindowCentre(1), 200, 600);
    EXPECT_GT(zoom(1).scale(), 2);
}
