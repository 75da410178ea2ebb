// The spotlight masks on a real engine and manual clock: where the hole goes,
// how its radius settles and breathes, and which taps get through.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "guide/EventPermeate.h"
#include "guide/GuideMask.h"
#include "guide/MaskMath.h"
#include "guide/RectGuideMask.h"
#include "guide/ShapeImage.h"
#include "support/TouchInput.h"

using namespace engine;
using guide::EventPermeate;
using guide::GuideMask;
using guide::RectGuideMask;

namespace {

// Each Step advances the manual clock by 1/60 s, so durations can be given as frame counts: 30
// frames are half a second. The canvas measures 1080 x 1920 units on a 540 x 960 screen, which
// exposes any mix-up of screen and canvas units.
struct MaskFixture : ::testing::Test {
    Engine engine{std::make_unique<ManualClock>(1.0 / 60.0)};
    Node* canvas = nullptr;

    void SetUp() override {
        engine.screenSize = {540, 960};  // the canvas is scaled by 0.5
        canvas = engine.CreateCanvas("Canvas");
        canvas->AddComponent<CanvasScaler>();
        // One frame lets the scaler take effect before a test measures or places anything.
        engine.Step();
    }

    // The position is relative to the parent and the rotation is in degrees. With a null counter
    // no listener is added; otherwise the button keeps the pointer, so the counter must outlive
    // the taps.
    Button* MakeButton(Node* parent, const std::string& name, Vec2 pos, Vec2 size, int* clicks, float rot = 0) {
        Node* n = parent->AddChild(name);
        n->localPosition = {pos.x, pos.y};
        n->sizeDelta = size;
        n->localRotation = rot;
        n->AddComponent<Image>();
        auto* b = n->AddComponent<Button>();
        if (clicks) b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }

    // Builds a dark sheet over the whole canvas. Call it after making the targets, so that the
    // mask is the later sibling and lies above them. The mask component is added last, when the
    // Image and EventPermeate it works with are already on the node.
    template <class Mask>
    Mask* MakeMask(const std::string& name) {
        Node* n = canvas->AddChild(name);
        n->Stretch();
        n->AddComponent<Image>()->color = Color(0, 0, 0, 0.7f);
        n->AddComponent<EventPermeate>();
        return n->AddComponent<Mask>();
    }

    void Steps(int frames) {
        for (int i = 0; i < frames; ++i) engine.Step();
    }
    // Design coordinates are counted from a corner of the 1080 x 1920 canvas, so a node at local
    // position (0, 0) is touched at (540, 960).
    void Touch(InputEvent::Type t, Vec2 design) { testkit::TouchDesign(engine, t, design); }
    void Tap(Vec2 design) { testkit::TapDesign(engine, design); }
    // Reads the hole radius as the material receives it. at() throws if the mask has not written
    // the value, which fails the test instead of reading 0.
    static float Silder(const Graphic* g) { return g->materialFloats.at("_Silder"); }
};

}  // namespace

TEST_F(MaskFixture, TargetingUncoversTheCanvasThenSettlesOnHalfTheDiagonal) {
    // 120 x 160 has a diagonal of 200, hence the radius of 100 expected below; the turn of 30
    // degrees must not change it.
    Button* target = MakeButton(canvas, "target", {200, -300}, {120, 160}, nullptr, 30);
    auto* mask = MakeMask<GuideMask>("mask");
    mask->SetTarget(target->GetComponent<Image>());

    // Half the diagonal in canvas units, whatever the screen scale and rotation.
    EXPECT_NEAR(mask->diameter, 100.f, 0.01f);
    Vec4 c = mask->material->materialVectors.at("_Center");
    EXPECT_NEAR(c.x, 200.f, 0.01f);
    EXPECT_NEAR(c.y, -300.f, 0.01f);
    // At once the hole reaches every corner of the 1080 x 1920 canvas.
    float farCorner = std::hypot(540.f + 200.f, 960.f + 300.f);
    // The target lies right of and below the centre, so the upper left corner is farthest:
    // hypot(740, 1260) is about 1461.
    EXPECT_NEAR(mask->current, farCorner, 0.01f);
    EXPECT_FLOAT_EQ(Silder(mask->material), mask->current);

    float gap = mask->current - mask->diameter;
    Steps(30);  // half a second
    // The gap starts at about 1361, so after 30 frames the radius may be at most about 27 units
    // above its final 100.
    EXPECT_LT(mask->current - mask->diameter, 0.02f * gap);
    // The radius approaches from above; dipping under the final value would cut into the target's
    // corners.
    EXPECT_GE(mask->current, mask->diameter);
    EXPECT_FLOAT_EQ(Silder(mask->material), mask->current);

    // Retargeting a visible mask starts again from the canvas-covering radius.
    mask->SetTarget(target->GetComponent<Image>());
    EXPECT_NEAR(mask->current, farCorner, 0.01f);
}

TEST_F(MaskFixture, SettledEdgeBreathesUpToTenUnitsOrStaysStill) {
    // 60 x 80 has a diagonal of 100, so the settled radius is 50 and the breathing edge moves
    // between 50 and 60.
    Button* target = MakeButton(canvas, "target", {0, 0}, {60, 80}, nullptr);
    for (bool breathe : {true, false}) {
        auto* mask = MakeMask<GuideMask>(breathe ? "breathing" : "still");
        mask->breathe = breathe;
        mask->SetTarget(target->GetComponent<Image>());
        Steps(240);  // long settled
        float lo = 1e9f, hi = -1e9f;
        // 150 frames are 2.5 s, enough to meet both the lowest and the highest point of the pulse
        // wherever sampling starts.
        for (int i = 0; i < 150; ++i) {  // more than one 2 s period
            engine.Step();
            lo = std::min(lo, Silder(mask->material));
            hi = std::max(hi, Silder(mask->material));
        }
        if (breathe) {
            EXPECT_NEAR(lo, 50.f, 0.05f);
            EXPECT_NEAR(hi, 60.f, 0.05f);
        } else {
            EXPECT_FLOAT_EQ(lo, hi);
            EXPECT_NEAR(lo, 50.f, 0.01f);
        }
    }
}

TEST_F(MaskFixture, RectangularHoleGrowsFromNothingOnItsFirstTarget) {
    Node* title = canvas->AddChild("title");
    title->localPosition = {-100, 800};
    title->sizeDelta = {300, 400};
    auto* mask = MakeMask<RectGuideMask>("rect");
    mask->SetTarget(title);
    // Unlike the round mask, which starts by uncovering the canvas, this one opens from zero up to
    // half the diagonal of 300 x 400, which is 250.
    EXPECT_FLOAT_EQ(mask->current, 0.f);
    EXPECT_NEAR(mask->diameter, 250.f, 0.01f);
    // The material gets the full width and height of the target, not the halves.
    Vec4 r = mask->material->materialVectors.at("_Rect");
    EXPECT_FLOAT_EQ(r.x, 300.f);
    EXPECT_FLOAT_EQ(r.y, 400.f);
    Vec4 c = mask->material->materialVectors.at("_Center");
    EXPECT_NEAR(c.x, -100.f, 0.01f);
    EXPECT_NEAR(c.y, 800.f, 0.01f);
    float last = 0;
    for (int i = 0; i < 60; ++i) {
        engine.Step();
        // Checked frame by frame, so an overshoot that later swings back would fail even if the
        // end value were right.
        EXPECT_GE(mask->current, last);
        last = mask->current;
    }
    EXPECT_NEAR(mask->current, 250.f, 0.5f);
    EXPECT_FLOAT_EQ(Silder(mask->material), mask->current);
    Steps(120);
    EXPECT_FLOAT_EQ(Silder(mask->material), mask->current);  // no pulse
}

TEST_F(MaskFixture, OnlyTheSpotlitTargetReceivesTapsThroughTheMask) {
    int below = 0, spot = 0, downs = 0, ups = 0;
    // Fills the canvas beneath the mask, so a tap that leaks through anywhere would be counted.
    MakeButton(canvas, "below", {0, 0}, {1080, 1920}, &below);
    // Turned by 45 degrees, the square touches the round hole of radius 70.7 only at its corners,
    // which leaves parts of the hole beside the target.
    Button* target = MakeButton(canvas, "spot", {0, 0}, {100, 100}, &spot, 45);
    target->onDown.AddListener([&] { ++downs; });
    target->onUp.AddListener([&] { ++ups; });
    auto* mask = MakeMask<GuideMask>("mask");
    mask->SetTarget(target->GetComponent<Image>());
    Steps(60);

    Tap({540, 960});  // the target, inside the hole
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(spot, 1);  // a button activated once, not once per submit and click
    // The offset (45, -45) is 63.6 units from the centre: within the radius of 70.7, but beyond
    // the square's edge, which is 50 away in that direction. The hole being open here must not be
    // enough.
    Tap({540 + 45, 960 - 45});  // inside the round hole, beside the turned square
    Tap({100, 300});  // far outside
    EXPECT_EQ(spot, 1);
    // Taps that miss the target are swallowed by the mask rather than passed to the button
    // underneath.
    EXPECT_EQ(below, 0);

    // Without the mask the same taps land on what lies below.
    mask->node()->SetActive(false);
    Tap({100, 300});
    EXPECT_EQ(below, 1);
}

namespace {
// Handles submit and has no click handler, so a tap can only be counted if the mask turns the
// click into a submit.
struct SubmitOnly : Behaviour, ISubmitHandler {
    int submits = 0;
    void OnSubmit() override { ++submits; }
};
}  // namespace

TEST_F(MaskFixture, AClickReachesASubmitOnlyTargetAsASubmit) {
    Node* t = canvas->AddChild("submitter");
    t->sizeDelta = {200, 200};
    t->AddComponent<Image>();
    auto* s = t->AddComponent<SubmitOnly>();
    auto* mask = MakeMask<GuideMask>("mask");
    mask->SetTarget(t->GetComponent<Image>());
    Steps(5);
    Tap({540, 960});
    EXPECT_EQ(s->submits, 1);
}

TEST_F(MaskFixture, ADestroyedTargetSwallowsEverything) {
    int spot = 0;
    Button* target = MakeButton(canvas, "spot", {0, 0}, {100, 100}, &spot);
    auto* mask = MakeMask<GuideMask>("mask");
    mask->SetTarget(target->GetComponent<Image>());
    Node::Destroy(target->node());
    // Let the destruction take effect before tapping, so that the mask is asked about a target
    // that no longer exists.
    Steps(2);
    Tap({540, 960});
    EXPECT_EQ(spot, 0);
    // The target must read as null once its node is gone, not as a pointer to the destroyed
    // object.
    EXPECT_EQ(mask->GetComponent<EventPermeate>()->liveTarget(), nullptr);
}

TEST_F(MaskFixture, ShapeImageMovesEachCornerByItsOffset) {
    Node* n = canvas->AddChild("shape");
    n->sizeDelta = {200, 100};
    auto* s = n->AddComponent<guide::ShapeImage>();
    s->bottoml = {1, 2, 0};
    s->upl = {3, 4, 0};
    s->upr = {5, 6, 0};
    s->bottomr = {7, 8, 1};
    // Corners come in the order bottom left, upper left, upper right, bottom right. A 200 x 100
    // shape has its bottom left at (-100, -50), and the offset (1, 2) moves it to (-99, -48). The
    // z offset is carried along, as the last corner shows.
    auto v = s->Mesh();
    EXPECT_EQ(v[0], Vec3(-99, -48, 0));
    EXPECT_EQ(v[1], Vec3(-97, 54, 0));
    EXPECT_EQ(v[2], Vec3(105, 56, 0));
    EXPECT_EQ(v[3], Vec3(107, -42, 1));
    engine.Step();
    EXPECT_FLOAT_EQ(s->materialVectors.at("_BottomR").x, 7.f);
    EXPECT_EQ(s->material, std::string("ShapeImage"));
}
