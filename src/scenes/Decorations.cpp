/*
 * Creates the sprite nodes of the menu decorations and hands them to effect components, which
 * animate them from then on. AddStartSky chooses the set by theme and calls one helper per
 * decoration, while AddLogoEye works on the logo node alone. No state is kept here, and nodes are
 * added without looking for earlier ones, so each entry point is meant for a freshly built parent.
 */
#include "scenes/Decorations.h"

#include <string>
#include <vector>

#include "effects/CloudAnim.h"
#include "effects/EyeAnim.h"
#include "effects/FlyAnim.h"
#include "effects/FrameAnim.h"
#include "effects/Meteor.h"
#include "effects/starline.h"
#include "engine/Tween.h"
#include "engine/UI.h"
#include "ui/UiArt.h"

namespace scenes {
namespace {

using engine::Node;
using engine::Vec2;
using ui::art::AddSprite;
using ui::art::Sprite;

// Keeps the order given and allows repeats, so {2, 1, 2, 0} yields four names with frame 2 in it
// twice.
std::vector<std::string> Frames(int theme, const std::string& prefix, std::initializer_list<int> order) {
    std::vector<std::string> out;
    for (int k : order) out.push_back(Sprite(theme, prefix + std::to_string(k) + ".png"));
    return out;
}

// Two clouds drifting right at height yRight and two drifting left at yLeft,
// across the whole width of the canvas.
void AddClouds(Node* canvas, int theme, float y, float yRight, float yLeft, float scaleRight, float scaleLeft) {
    Node* band = canvas->AddChild("Clouds");
    // The anchors span the parent's width and sizeDelta.x is 0, so the band follows the canvas
    // width. Cloud heights are offsets from the band: y 740 with yLeft -480 puts the left-moving
    // pair at 260.
    band->anchorMin = {0, 0.5f};
    band->anchorMax = {1, 0.5f};
    band->sizeDelta = {0, 200};
    band->localPosition = {0, y, 0};
    auto cloud = [&](const char* name, float cy, float s) {
        // Both clouds of a pair start at x 0 with the same height and scale; their horizontal
        // spacing is not set here.
        Node* n = AddSprite(band, name, Sprite(theme, "deco_cloud.png"), {460, 190}, {0, cy});
        n->localScale = {s, s};
        return n;
    };
    auto* clouds = band->AddComponent<effects::CloudAnim>();
    clouds->r1 = cloud("R1", yRight, scaleRight);
    clouds->r2 = cloud("R2", yRight, scaleRight);
    clouds->l1 = cloud("L1", yLeft, scaleLeft);
    clouds->l2 = cloud("L2", yLeft, scaleLeft);
    clouds->V = 40;  // a slow drift behind the menu
}

void AddMeteor(Node* canvas, const std::string& name, Vec2 from, Vec2 to, float startTime, float deltaTime) {
    Node* n = AddSprite(canvas, name, Sprite(0, "deco_meteor.png"), {304, 96}, from);
    auto* m = n->AddComponent<effects::Meteor>();
    m->meteorImg = n->GetComponent<engine::Image>();
    m->ePosition_x = to.x;
    m->ePosition_y = to.y;
    // The path is end minus start and has to match the sprite's position at `from`. Both meteors
    // of the night sky get (400, -88), so they fly parallel.
    m->deltaPath_x = to.x - from.x;
    m->deltaPath_y = to.y - from.y;
    m->startTime = startTime;
    m->deltaTime = deltaTime;
}

// A line drawing itself under the logo, its star blinking at the right end.
void AddStarLine(Node* canvas) {
    Node* n = AddSprite(canvas, "StarLine", Sprite(0, "starline.png"), {640, 24}, {0, 300});
    auto* line = n->GetComponent<engine::Image>();
    line->type = engine::ImageType::Filled;
    line->fillMethod = engine::FillMethod::Horizontal;
    // With a fill of 0 the line is invisible until the effect raises it.
    line->fillAmount = 0;
    // The star is a child of the line, and x 320 is half the line's width of 640, which puts it on
    // the right end. Its alpha of 0 below hides it at first.
    Node* star = AddSprite(n, "Star", Sprite(0, "starline_0.png"), {64, 64}, {320, 4});
    auto* starImg = star->GetComponent<engine::Image>();
    starImg->color = engine::Color(1, 1, 1, 0);
    auto* sl = n->AddComponent<effects::starline>();
    sl->line = line;
    sl->lineStar = starImg;
    sl->lineStar_sprits = Frames(0, "starline_", {0, 1, 2});
}

void AddButterflies(Node* canvas, int theme) {
    // One flutters about on the left...
    Node* flyer = AddSprite(canvas, "Butterfly", Sprite(theme, "deco_butterfly_0.png"), {130, 114}, {-440, -330});
    flyer->localRotation = 12;
    auto* fly = flyer->AddComponent<effects::FlyAnim>();
    fly->targetImg = flyer->GetComponent<engine::Image>();
    // The three lists share frame 0 as their first entry, which is also the sprite the node is
    // created with.
    fly->spritelist = Frames(theme, "deco_butterfly_", {0, 1});
    fly->spritelist_total = Frames(theme, "deco_butterfly_", {0, 1, 2});
    fly->spritelist_half = Frames(theme, "deco_butterfly_", {0, 2});
    fly->dtf = 0.08f;
    fly->dts = 0.1f;
    fly->loopdt = 0.4f;
    // Moves the node from (-440, -330) to (-390, -240) in 3.2 seconds and back; -1 repeats this
    // without end. Without Yoyo it would jump back to the start at each loop.
    engine::DOLocalMove(flyer, {-390, -240, 0}, 3.2f).SetEase(engine::Ease::InOutSine).SetLoops(-1, engine::LoopType::Yoyo);
    // ...and one rests on the yellow blossom at the right, opening its wings now and then.
    Node* rester = AddSprite(canvas, "RestingButterfly", Sprite(theme, "deco_butterfly_0.png"), {104, 91}, {440, -262});
    rester->localRotation = -18;
    auto* frames = rester->AddComponent<effects::FrameAnim>();
    frames->targetImg = rester->GetComponent<engine::Image>();
    // The list ends on frame 0, the sprite the node starts with, so a pass closes on the same
    // picture.
    frames->spritelist = Frames(theme, "deco_butterfly_", {2, 1, 2, 0});
    frames->dt = 0.12f;
    frames->loopdt = 2.2f;
}

}  // namespace

// Any theme other than 1 gets the night set. Its clouds use the given theme's sprite, but the
// meteors and the star line take theirs from theme 0.
void AddStartSky(Node* canvas, int theme) {
    if (theme == 1) {
        AddClouds(canvas, theme, 740, 20, -480, 0.8f, 0.62f);
        AddButterflies(canvas, theme);
        return;
    }
    AddClouds(canvas, theme, -340, 40, -60, 0.75f, 0.6f);
    AddMeteor(canvas, "Meteor1", {-560, 880}, {-160, 792}, 1.0f, 4.0f);
    AddMeteor(canvas, "Meteor2", {40, 250}, {440, 162}, 3.5f, 6.0f);
    AddStarLine(canvas);
}

void AddLogoEye(Node* logo, int theme) {
    // As a child of the logo, the eye moves and scales with it. Its first sprite is also the first
    // of the looking frames.
    Node* n = AddSprite(logo, "Eye", Sprite(theme, "eye_look_0.png"), {64, 64}, {-330, -2});
    auto* eye = n->AddComponent<effects::EyeAnim>();
    eye->eye = n->GetComponent<engine::Image>();
    eye->closeSprites = Frames(theme, "eye_blink_", {0, 1, 2, 3});
    eye->roundSprite = Frames(theme, "eye_look_", {0, 1, 2, 3});
}

}  // namespace scenes
