/*
 * Builds a small playable catalogue on disk and drives the real game scene over it, one engine
 * step at a time. SetUp() writes the lists, level configurations and pictures, marks the guides as
 * seen and only then creates the engine. StartGame() must run before the helpers that reach the
 * level, since they go through PictureControl::single. Taps are queued as input events and take
 * effect as frames are stepped.
 */
#include "support/PlayFixture.h"

#include <cmath>

#include "engine/Settings.h"
#include "engine/PreferenceStore.h"
#include "play/Difference.h"
#include "play/Picture.h"
#include "play/PictureControl.h"
#include "play/RightMark.h"
#include "scenes/GameScene.h"
#include "ui/FailPanel.h"
#include "ui/SuccessPanel.h"
#include "support/TouchInput.h"

namespace testsupport {

// EmptySpot() relies on the gap between rows a and d, so moving either one can put that point
// inside a difference.
std::vector<state::DifferenceRow> PlayTest::NormalRows() {
    return {
        {"a", 0.15, 0.20, 0.12, 0.15, 0, 0},
        {"b", 0.50, 0.25, 0.10, 0.10, 30, 1},
        {"c", 0.82, 0.30, 0.14, 0.10, 45, 7},
        {"d", 0.30, 0.70, 0.10, 0.12, 0, 3},
        {"e", 0.75, 0.75, 0.12, 0.12, -20, 12},
    };
}

std::vector<state::DifferenceRow> PlayTest::SpecialRows() {
    std::vector<state::DifferenceRow> rows;
    // Two lines of five: i % 5 picks the column and i < 5 the line. For i = 7 that is x = 0.1 +
    // 0.2 * 2 = 0.5 and y = 0.75.
    for (int i = 0; i < 10; ++i)
        rows.push_back({"s" + std::to_string(i), 0.1 + 0.2 * (i % 5), i < 5 ? 0.25 : 0.75, 0.08, 0.1, 0, i % 13});
    return rows;
}

void PlayTest::SetUp() {
    // Must come first: it sets the assets folder the writes below use and empties the preferences
    // that the guide flags go into.
    StateTest::SetUp();
    std::vector<std::string> ids, special;
    // `levels` is read here, so a derived fixture that wants another number has to set it before
    // calling this SetUp().
    for (int i = 1; i <= levels; ++i) ids.push_back("lv" + std::to_string(i));
    for (int i = 1; i <= 3; ++i) special.push_back("sp" + std::to_string(i));
    WriteBuiltIn("PictureList", List(ids));
    WriteBuiltIn("Special", List(special));
    std::string normal = state::WriteLevelConfig(NormalRows());
    std::string tenRows = state::WriteLevelConfig(SpecialRows());
    std::string webp1 = MakeWebp(16, 12, 200, 120, 40), webp2 = MakeWebp(16, 12, 190, 110, 60);
    for (auto& id : ids) {
        WriteBuiltIn("LevelData/pos/" + id, normal);
        WriteFile(assets / "Level/webp" / (id + ".webp"), webp1);
        WriteFile(assets / "Level/webp" / (id + "-Modified.webp"), webp2);
    }
    for (auto& id : special) {
        WriteBuiltIn("LevelData/pos/" + id, tenRows);
        WriteFile(assets / "Level/webp" / (id + ".webp"), webp1);
        WriteFile(assets / "Level/webp" / (id + "-Modified.webp"), webp2);
    }
    // The how-to-play panel and the time-out guide have been seen: levels
    // start straight away, run out without the guide's stop at 3 s, and the
    // first special level needs no tap on its title first.
    engine::PreferenceStore::Default().SetInt("Show Guide First", 1);
    engine::PreferenceStore::Default().SetInt("TimeoutGuide", 1);
    engine::PreferenceStore::Default().SetInt("SpecialLevelSkip_Guide", 1);
    engine = std::make_unique<engine::Engine>(std::make_unique<engine::ManualClock>(1.0 / 60.0));
    engine->screenSize = {1080, 1920};
    scenes::RegisterGameScenes(*engine);
}

void PlayTest::TearDown() {
    // The engine and its scene go while the preference store and the temporary folders still
    // exist; the base TearDown() removes both.
    engine.reset();
    StateTest::TearDown();
}

void PlayTest::StartGame(const std::string& scene) {
    engine->LoadScene(scene);
    // The scene change may take some frames, so this waits up to 20 for it. A failed ASSERT below
    // leaves only this helper, and the test body carries on.
    for (int i = 0; i < 20 && engine->activeSceneName() != scene; ++i) engine->Step();
    Frames(2);
    ASSERT_EQ(engine->activeSceneName(), scene);
    ASSERT_NE(play::PictureControl::single, nullptr);
}

void PlayTest::Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Step();
}

// Rounds up to whole frames of 1/60 s: 0.5 s is 30 steps, 1.01 s is 61. The small subtraction
// stops a rounding error just above a whole number from adding a frame.
void PlayTest::Run(double seconds) { Frames(int(std::ceil(seconds * 60.0 - 1e-6))); }

void PlayTest::TapWorld(engine::Vec2 p) { testkit::TapWorld(*engine, p); }

void PlayTest::PressMoveRelease(engine::Vec2 p, engine::Vec2 move) {
    engine::InputEvent e;
    e.type = engine::InputEvent::Type::TouchDown;
    e.position = p;
    engine->input.Push(e);
    engine->Step();
    e.type = engine::InputEvent::Type::TouchMove;
    e.position = p + move;
    engine->input.Push(e);
    engine->Step();
    e.type = engine::InputEvent::Type::TouchUp;
    // The event is reused, so the release happens at the moved position, p + move.
    engine->input.Push(e);
    engine->Step();
}

play::PictureControl& PlayTest::pc() const { return *play::PictureControl::single; }
play::Picture& PlayTest::pic(int n) const { return n == 2 ? *pc().picture_2 : *pc().picture_1; }

engine::Vec2 PlayTest::DiffCentre(int i, int picture) const {
    return pic(picture).rightMark[size_t(i)]->touchArea->node()->worldPosition();
}

void PlayTest::TapDiff(int i, int picture) { TapWorld(DiffCentre(i, picture)); }

engine::Vec2 PlayTest::EmptySpot() const {
    // Between differences a and d, well clear of both.
    engine::Node* img = pic(1).picture->node();
    // The offset is in the picture's own space; the world matrix carries it to world pixels, so
    // the point follows the picture's place and scale.
    return img->WorldMatrix().Apply({-300, 0});
}

// Expects a level with nothing found yet: a difference found earlier would not raise the count
// again, and its tap would be reported.
void PlayTest::FindAll() {
    for (int i = 0; i < pc().difCount; ++i) {
        int before = pc().foundCount;
        TapDiff(i);
        Frames(1);
        EXPECT_EQ(pc().foundCount, before + 1) << "the tap on difference " << i << " found nothing";
    }
}

void PlayTest::CloseResult() {
    if (auto* s = ui::SuccessPanel::single; s && s->node()->activeSelf()) s->Close();
    if (auto* f = ui::FailPanel::single; f && f->node()->activeSelf()) f->Close();
    Run(0.5);
}

}  // namespace testsupport
