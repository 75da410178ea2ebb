// The scene transition: one at a time, the cover complete before the new
// scene shows, the scene table of both themes and the UI test group.
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "presentation/CutAnim.h"
#include "presentation/LoadingSceneAnim.h"
#include "state/GameSettings.h"
#include "support/StateFixture.h"

using presentation::CutAnim;

namespace {

// Samples the cover at the instant a new scene becomes active. By the time a test regains control
// the cover is gone, so the sampled fields are the only evidence that it was complete.
class CutAnimTest : public testsupport::StateTest {
protected:
    void SetUp() override {
        StateTest::SetUp();
        engine = std::make_unique<engine::Engine>(std::make_unique<engine::ManualClock>(1.0 / 60.0));
        for (const char* name : {"Start_0", "Game_0", "Start_1", "Game_1", "Start_2", "Game_2", "AlbumGame", "Loader"})
            engine->RegisterScene(name, [name](engine::Node& root) {
                root.AddChild("Canvas")->AddComponent<engine::Canvas>();
                root.children().back()->tag = "maincanvas";
                (void)name;
            });
        changes = 0;
        engine->activeSceneChanged.AddListener([this](std::string, std::string now) {
            ++changes;
            OnActivated(now);
        });
        // This first load runs while cut is still null, so OnActivated returns without sampling.
        // The count is cleared afterwards, leaving only the changes a test causes.
        engine->LoadScene("Loader");
        Frames(4);
        changes = 0;
        cut = presentation::EnsureSceneTransition();
        Frames(1);
        hook = engine::AddLogHook([this](engine::LogType, const std::string& m) { logs.push_back(m); });
    }
    void TearDown() override {
        // The hook captures this fixture, so it is removed before anything is torn down. The
        // engine goes next, while the state set up by the base fixture is still there.
        engine::RemoveLogHook(hook);
        engine.reset();
        StateTest::TearDown();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Step();
    }
    // Runs until the transition is over.
    void Finish() {
        // At 60 frames a second the limit is four seconds, so a transition that never ends fails a
        // check instead of hanging. The 30 frames afterwards give half a second for whatever still
        // has to settle.
        for (int i = 0; i < 240 && cut->loading; ++i) engine->Step();
        Frames(30);
    }
    // Counts the messages that contain the text, so a message holding it twice counts once.
    int Count(const std::string& text) const {
        int n = 0;
        for (auto& l : logs) n += l.find(text) != std::string::npos;
        return n;
    }
    void OnActivated(const std::string&) {
        if (!cut) return;
        // What shows at the moment the new scene becomes active.
        coverAlpha = cut->mask->node()->activeSelf() ? cut->mask->color.a : 0.f;
        auto* s = cut->node()->GetComponent<presentation::LoadingSceneAnim>();
        whiteAlpha = s->mask->node()->activeSelf() ? s->mask->color.a : 0.f;
        // Starts true and is cleared by any card that is inactive, off the centre or turned by
        // 0.001 or more. The corner pieces below are judged the same way, by being active and
        // almost opaque.
        cardsStacked = true;
        for (auto* c : cut->pics)
            cardsStacked = cardsStacked && c->activeSelf() && std::abs(c->localPosition.x) < 1e-3f &&
                           std::abs(c->localPosition.y) < 1e-3f && std::abs(c->localRotation) < 1e-3f;
        piecesIn = true;
        for (auto* p : {s->upLeft, s->upRight, s->bottomLeft, s->bottomRight})
            piecesIn = piecesIn && p->activeSelf() && p->GetComponent<engine::CanvasGroup>()->alpha > 0.99f;
    }

    std::unique_ptr<engine::Engine> engine;
    CutAnim* cut = nullptr;
    int changes = 0;
    int hook = 0;
    std::vector<std::string> logs;
    float coverAlpha = 0, whiteAlpha = 0;
    bool cardsStacked = false, piecesIn = false;
};

TEST_F(CutAnimTest, SceneTable) {
    // The interact flag matters only for theme 1, where it selects the scenes ending in 2. A theme
    // outside the table gives empty names.
    struct Case {
        int theme;
        bool interact;
        const char* start;
        const char* game;
    } cases[] = {
        {0, false, "Start_0", "Game_0"}, {0, true, "Start_0", "Game_0"},
        {1, false, "Start_1", "Game_1"}, {1, true, "Start_2", "Game_2"},
        {2, false, "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CutAnim::StartSceneName(c.theme, c.interact), c.start);
        EXPECT_EQ(CutAnim::GameSceneName(c.theme, c.interact), c.game);
    }
}

TEST_F(CutAnimTest, TappingPlayTwiceStartsOneTransition) {
    cut->LoadScene_Game();
    cut->LoadScene_Game();
    Frames(1);
    // This asks for a different scene while the first request is running. It is dropped, not
    // queued, so the run still ends in Game_0 with a single change.
    cut->LoadScene_Start();
    Finish();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(engine->activeSceneName(), "Game_0");
    EXPECT_EQ(Count("start loading "), 1);
    EXPECT_FALSE(cut->loading);
    // A request after the transition is served again.
    cut->LoadScene_Start();
    Finish();
    EXPECT_EQ(engine->activeSceneName(), "Start_0");
}

TEST_F(CutAnimTest, CardsCoverTheScreenBeforeTheNewSceneShowsAndLeaveAfter) {
    // Kept from before the run, because the transition moves the cards. They must return to these
    // places or the next cover would start from the centre.
    std::vector<engine::Vec3> starts;
    for (auto* c : cut->pics) starts.push_back(c->localPosition);
    cut->LoadScene_Game();
    Finish();
    EXPECT_TRUE(cardsStacked);
    // The mask is only half opaque here, unlike the white one of theme one, so it is the stacked
    // cards that do the covering.
    EXPECT_NEAR(coverAlpha, 0.5f, 1e-3f);
    EXPECT_FALSE(cut->mask->node()->activeSelf());
    for (size_t i = 0; i < cut->pics.size(); ++i) {
        EXPECT_FALSE(cut->pics[i]->activeSelf());
        EXPECT_NEAR(cut->pics[i]->localPosition.x, starts[i].x, 1e-3f);
        EXPECT_NEAR(cut->pics[i]->localRotation, cut->rots[i], 1e-3f);
    }
}

TEST_F(CutAnimTest, ThemeOneUsesTheCornerPiecesOverAWhiteMask) {
    state::GameSettings::SetUITheme(1);
    cut->LoadScene_Start();
    Finish();
    EXPECT_EQ(engine->activeSceneName(), "Start_1");
    EXPECT_TRUE(piecesIn);
    EXPECT_NEAR(whiteAlpha, 1.f, 1e-3f);
    // The cards belong to the other theme and stay inactive, which is enough to make this false.
    EXPECT_FALSE(cardsStacked);
    auto* s = cut->node()->GetComponent<presentation::LoadingSceneAnim>();
    EXPECT_FALSE(s->mask->node()->activeSelf());
    EXPECT_FALSE(s->showing);
    for (auto* p : {s->upLeft, s->upRight, s->bottomLeft, s->bottomRight}) EXPECT_FALSE(p->activeSelf());
}

TEST_F(CutAnimTest, InteractChangeGroupGoesHomeToStartTwo) {
    state::GameSettings::SetUITheme(1);
    // Written after the transition was created, so the group has to be read when a scene is
    // requested. Together with theme 1 it selects Game_2 and Start_2.
    engine::PreferenceStore::Default().SetInt("TestUIChange", 2);
    cut->LoadScene_Game();
    Finish();
    EXPECT_EQ(engine->activeSceneName(), "Game_2");
    cut->LoadScene_Start();
    Finish();
    EXPECT_EQ(engine->activeSceneName(), "Start_2");
}

TEST_F(CutAnimTest, LoadLastSceneGoesBack) {
    cut->LoadScene_Start();
    Finish();
    cut->LoadScene_Game();
    Finish();
    // This holds the scene that was left, not the one now showing, so going back leads from Game_0
    // to Start_0.
    EXPECT_EQ(cut->lastScene, "Start_0");
    cut->LoadLastScene();
    Finish();
    EXPECT_EQ(engine->activeSceneName(), "Start_0");
    cut->LoadScene_AlbumMode();
    Finish();
    EXPECT_EQ(engine->activeSceneName(), "AlbumGame");
}

TEST_F(CutAnimTest, AnUnknownSceneStartsNoCover) {
    cut->LoadScene("Nowhere");
    // The flag must be clear as soon as the call returns; if it stayed set, later requests would
    // be turned away.
    EXPECT_FALSE(cut->loading);
    Frames(10);
    EXPECT_FALSE(cut->mask->node()->activeSelf());
    EXPECT_EQ(engine->activeSceneName(), "Loader");
}

TEST_F(CutAnimTest, ASecondTransitionGivesWay) {
    engine::Node* other = engine->persistentRoot().AddChild("Copy");
    // The copy is added after the first one has registered itself, so single must not change and
    // asking for the transition again must return the same object.
    other->AddComponent<CutAnim>();
    Frames(1);
    EXPECT_EQ(CutAnim::single, cut);
    EXPECT_EQ(presentation::EnsureSceneTransition(), cut);
    cut->LoadScene_Game();
    Finish();
    EXPECT_EQ(changes, 1);
}

}  // namespace
