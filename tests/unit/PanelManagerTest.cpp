// PanelManager and Panel: slides, the mask, stacking and the back key, on a
// real engine stepped frame by frame.
#include <gtest/gtest.h>

#include <vector>

#include "play/Picture.h"
#include "play/PictureControl.h"
#include "play/PictureScale.h"
#include "play/Timeline.h"
#include "support/PanelFixture.h"
#include "ui/GamePanels.h"
#include "ui/Panel.h"
#include "ui/PanelManager.h"
#include "ui/PausePanel.h"
#include "ui/QuitPanel.h"
#include "ui/ShoppingPanel.h"
#include "ui/SkipPanel.h"

namespace {

using ui::Panel;
using ui::PanelManager;

// Five bare panels hang on the fixture's canvas and are registered by property name, so the
// manager can open and close them without any game scene. The tests then read the manager's two
// slots, activePanel and subPanel, which change during the call, and step frames to see the slides
// and the mask catch up.
class PanelManagerTest : public testsupport::PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        manager = ui::AddPanelManager(*canvas);
        settings = MakePanel("SettingPanel", "settingPanel");
        language = MakePanel("LanguagePanel", "languagePanel");
        theme = MakePanel("ThemePanel", "themePanel");
        guide = MakePanel("GuidePanel", "guidePanel");
        rate = MakePanel("RatePanel", "ratePanel");
        // One frame passes before each test body, so no test acts in the frame that created the
        // panels.
        Frames(1);
    }
    void TearDown() override {
        // Sources are registered through static calls, not on this manager, so they have to be
        // removed by name. Keep this list in step with SetUp. One test has already unregistered
        // themePanel by the time it gets here, so a name may be removed twice.
        for (const char* p : {"settingPanel", "languagePanel", "themePanel", "guidePanel", "ratePanel"})
            PanelManager::UnregisterPanelSource(p);
        PanelTest::TearDown();
    }

    // A panel object the way a scene holds one: a Panel beside its
    // controller, hidden when created, known to the manager by property.
    Panel* MakePanel(const std::string& name, const std::string& property) {
        engine::Node* n = canvas->AddChild(name);
        n->sizeDelta = {800, 900};
        auto* p = n->AddComponent<Panel>();
        n->SetActive(false);
        auto life = p->life();
        // The source holds a raw pointer together with the panel's life handle. Once the panel is
        // destroyed the handle has expired and the source answers null instead of handing out a
        // dangling pointer.
        PanelManager::RegisterPanelSource(property, [p, life]() -> Panel* { return life.expired() ? nullptr : p; });
        return p;
    }

    float MaskAlpha() const { return manager->mask->color.a; }
    bool MaskShown() const { return manager->mask->node()->activeSelf(); }

    PanelManager* manager = nullptr;
    Panel *settings = nullptr, *language = nullptr, *theme = nullptr, *guide = nullptr, *rate = nullptr;
};

TEST_F(PanelManagerTest, PanelIsParkedOneCanvasHeightAbove) {
    // The parking distance is the canvas height, not the panel's own height of 900.
    EXPECT_FLOAT_EQ(settings->hg, 1920.f);
    EXPECT_FLOAT_EQ(settings->node()->localPosition.y, 1920.f);
    EXPECT_FALSE(settings->node()->activeSelf());
}

TEST_F(PanelManagerTest, OpenFadesMaskAndSlidesIn) {
    manager->OpenSettingPanel();
    EXPECT_EQ(manager->activePanel.get(), settings);
    EXPECT_TRUE(settings->node()->activeSelf());
    EXPECT_TRUE(MaskShown());
    Run(0.1);
    EXPECT_GT(settings->node()->localPosition.y, 0.f);  // still on its way
    Run(0.35);
    // 0.45 s after the call both the fade and the slide have ended. A panel that is open alone has
    // a mask alpha of 0.8.
    EXPECT_NEAR(MaskAlpha(), 0.8f, 1e-4);
    EXPECT_NEAR(settings->node()->localPosition.y, 0.f, 1e-3);

    manager->CloseSettingPanel(0.4f);
    // The slot is emptied as soon as the close is requested. The panel object stays active until
    // its slide-out ends, so an empty slot does not mean that nothing is visible.
    EXPECT_EQ(manager->activePanel.get(), nullptr);
    Run(0.45);
    EXPECT_FALSE(settings->node()->activeSelf());
    EXPECT_NEAR(settings->node()->localPosition.y, 1920.f, 1e-3);
    EXPECT_FALSE(MaskShown());
}

TEST_F(PanelManagerTest, LanguageStacksOnSettingsAndTweensItBack) {
    manager->OpenSettingPanel();
    Run(0.5);
    manager->OpenLanguagePanel(0.3f);
    // The panel underneath keeps the activePanel slot and the newcomer goes into subPanel.
    EXPECT_EQ(manager->activePanel.get(), settings);
    EXPECT_EQ(manager->subPanel.get(), language);
    Frames(1);
    // One frame is far too short for a fade, so the mask has jumped from 0.8 to the lower alpha
    // used for stacked panels.
    EXPECT_NEAR(MaskAlpha(), 0.65f, 1e-4);  // at once
    Run(0.3);
    // The covered panel is shrunk to nothing rather than deactivated, which is why closing the
    // sub-panel has to scale it back.
    EXPECT_NEAR(settings->node()->localScale.x, 0.f, 1e-4);
    Run(0.2);
    EXPECT_NEAR(language->node()->localPosition.y, 0.f, 1e-3);

    manager->CloseLanguagePanel(0.3f);
    EXPECT_EQ(manager->subPanel.get(), nullptr);
    EXPECT_EQ(manager->activePanel.get(), settings);
    Run(0.15);
    EXPECT_NEAR(settings->node()->localScale.x, 0.f, 1e-4);  // waits 0.2 s first
    // This makes 0.55 s since the close, enough for the 0.2 s wait and the tween back to full
    // size.
    Run(0.4);
    EXPECT_NEAR(settings->node()->localScale.x, 1.f, 1e-4);
    EXPECT_TRUE(MaskShown());
    // The mask keeps the stacked alpha after the sub-panel has gone. It does not return to 0.8
    // while settings stays open.
    EXPECT_NEAR(MaskAlpha(), 0.65f, 1e-4);
    EXPECT_FALSE(language->node()->activeSelf());
}

TEST_F(PanelManagerTest, RequestsThatDoNotFitAreDropped) {
    manager->OpenSettingPanel();
    // Not stackable: ignored while a panel is open.
    manager->OpenGuidePanel();
    manager->OpenRatePanel();
    EXPECT_FALSE(guide->node()->activeSelf());
    EXPECT_FALSE(rate->node()->activeSelf());
    EXPECT_EQ(manager->subPanel.get(), nullptr);

    // No frame runs anywhere in this test, so what is accepted or dropped is decided inside the
    // Open calls themselves.
    manager->OpenLanguagePanel(0.3f);
    // A third panel while a sub-panel is open does nothing.
    manager->OpenThemePanel(0.3f);
    // OpenPanel can stack a panel whose own Open method refuses to, as the next test shows with
    // rate, but it too gives way when the subPanel slot is taken.
    manager->OpenPanel(guide, 0.3f);
    EXPECT_EQ(manager->subPanel.get(), language);
    EXPECT_FALSE(theme->node()->activeSelf());
    EXPECT_FALSE(guide->node()->activeSelf());
}

TEST_F(PanelManagerTest, OpenPanelOnAnOpenPanelStacksTheTarget) {
    manager->OpenSettingPanel();
    // OpenRatePanel is dropped while settings is open, yet the same panel passed to OpenPanel is
    // stacked.
    manager->OpenPanel(rate, 0.3f);
    EXPECT_EQ(manager->activePanel.get(), settings);
    EXPECT_EQ(manager->subPanel.get(), rate);
    EXPECT_TRUE(rate->node()->activeSelf());
    // The same panel as its own sub-panel is refused.
    manager->CloseActivePanel();
    manager->OpenPanel(settings, 0.3f);
    EXPECT_EQ(manager->subPanel.get(), nullptr);
}

TEST_F(PanelManagerTest, BackKeyClosesTopPanelWhateverItsFlag) {
    manager->OpenSettingPanel();
    Run(0.5);
    manager->OpenLanguagePanel(0.3f);
    Run(0.5);
    // The flag is not consulted for a sub-panel: the back key closes language although it is set
    // to false.
    language->easytoClose = false;
    PressBack();
    EXPECT_EQ(manager->subPanel.get(), nullptr);
    EXPECT_EQ(manager->activePanel.get(), settings);
    // Closing by key also brings the covered panel back, so the run has to outlast the wait and
    // the tween.
    Run(0.6);
    EXPECT_FALSE(language->node()->activeSelf());
    EXPECT_NEAR(settings->node()->localScale.x, 1.f, 1e-4);
    EXPECT_TRUE(MaskShown());

    // With no sub-panel left the flag does decide. False keeps settings open on the back key, and
    // true lets the next press close it.
    settings->easytoClose = false;
    PressBack();
    EXPECT_EQ(manager->activePanel.get(), settings);
    settings->easytoClose = true;
    PressBack();
    EXPECT_EQ(manager->activePanel.get(), nullptr);
    Run(0.5);
    EXPECT_FALSE(settings->node()->activeSelf());
    EXPECT_FALSE(MaskShown());
}

TEST_F(PanelManagerTest, RunningSlideWinsRepeatsButACloseTakesOver) {
    int opened = 0, closed = 0;
    // These calls go straight to the panel, past the manager, so only the slide and its completion
    // are under test.
    settings->Open(0.4f, [&] { ++opened; }, 0);
    Run(0.1);
    settings->Open(0.4f, [&] { ++opened; }, 0);  // ignored
    Run(0.4);
    // The repeated Open loses its completion as well as its slide, hence 1 and not 2.
    EXPECT_EQ(opened, 1);

    settings->Close(0.4f, [&] { ++closed; }, 0);
    Run(0.1);
    settings->Open(0.4f, [&] { ++opened; }, 0);  // kills the slide-out
    Run(0.5);
    // The completion of a slide that was killed never runs. Code that waits for a close must not
    // count on it when an Open can come in between.
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(opened, 2);
    EXPECT_TRUE(settings->node()->activeSelf());
    EXPECT_NEAR(settings->node()->localPosition.y, 0.f, 1e-3);
}

TEST_F(PanelManagerTest, ACloseThatFindsNothingToSlideStillRunsItsCompletion) {
    int done = 0;
    // Settings hidden, the guide panel open: the completion runs at once and
    // the guide panel keeps its place and its mask.
    manager->OpenGuidePanel();
    Run(0.5);
    manager->CloseSettingPanel(0.4f, [&] { ++done; });
    EXPECT_EQ(done, 1);
    EXPECT_EQ(manager->activePanel.get(), guide);
    Run(0.5);
    EXPECT_TRUE(MaskShown());
    EXPECT_TRUE(guide->node()->activeSelf());

    // A second close during the slide-out waits for its end with the first.
    std::vector<int> order;
    // Unlike a repeated Open, a repeated Close keeps its completion, and the two run in the order
    // they were requested.
    guide->Close(0.4f, [&] { order.push_back(1); }, 0);
    Run(0.1);
    guide->Close(0.4f, [&] { order.push_back(2); }, 0);
    EXPECT_TRUE(order.empty());
    Run(0.4);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_FALSE(guide->node()->activeSelf());

    // No such panel in the scene at all.
    PanelManager::UnregisterPanelSource("themePanel");
    // With no source for the property there is nothing to slide, but the completion still runs
    // inside the call, taking done from 1 to 2.
    manager->CloseThemePanel(0.3f, [&] { ++done; });
    EXPECT_EQ(done, 2);
}

TEST_F(PanelManagerTest, DestroyAfterCloseRemovesTheObjectAndTheManagerForgetsIt) {
    rate->destroyAfterClose = true;
    manager->OpenRatePanel();
    Run(0.5);
    manager->CloseRatePanel();
    Run(0.5);
    EXPECT_EQ(canvas->Find("RatePanel"), nullptr);
    // The source registered in MakePanel is still in place, but its life check now fails and it
    // yields null.
    EXPECT_EQ(manager->ratePanel(), nullptr);
    manager->OpenRatePanel();  // its controller is gone: ignored
    EXPECT_EQ(manager->activePanel.get(), nullptr);
}

TEST_F(PanelManagerTest, MissingControllerIsIgnored) {
    // SetUp registers no source for either of these panels, so the request must leave both the
    // slot and the mask untouched.
    manager->OpenUpdataPanel(0.3f);
    manager->OpenSwitchPanel();
    EXPECT_EQ(manager->activePanel.get(), nullptr);
    EXPECT_FALSE(MaskShown());
}

// --- in the game scene, with the real pause, shop and skip panels ---

class PanelManagerInLevelTest : public testsupport::PanelPlayTest {
protected:
    // The manager here belongs to the scene and is reached through single. Each test calls
    // StartGame before using these accessors.
    PanelManager& pm() { return *PanelManager::single; }
    Panel* pause() { return pm().pausePanel(); }
    Panel* shop() { return pm().shopPanel(); }
    float MaskAlpha() { return pm().mask->color.a; }
    bool ZoomOn() { return pc().picture_1->pictureScale->enable; }
    // Press and release go into separate steps, so the key is down for one frame and up in the
    // next. Each call therefore advances the game by two frames.
    void PressBack() {
        engine::InputEvent e;
        e.type = engine::InputEvent::Type::KeyDown;
        e.key = engine::Key::Escape;
        engine->input.Push(e);
        engine->Step();
        e.type = engine::InputEvent::Type::KeyUp;
        engine->input.Push(e);
        engine->Step();
    }
};

TEST_F(PanelManagerInLevelTest, ShopFromPauseStacksAndComesBackAtOnce) {
    StartGame();
    ui::PausePanel::single->Open();
    Run(0.5);
    ui::ShoppingPanel::single->Open();
    EXPECT_EQ(pm().activePanel.get(), pause());
    EXPECT_EQ(pm().subPanel.get(), shop());
    Frames(1);
    EXPECT_NEAR(MaskAlpha(), 0.65f, 1e-4);
    Run(0.3);
    EXPECT_NEAR(pause()->node()->localScale.x, 0.f, 1e-4);
    Run(0.2);
    EXPECT_NEAR(shop()->node()->localPosition.y, 0.f, 1e-3);

    ui::ShoppingPanel::single->ClosePanel();
    // No frame has run since ClosePanel, so the scale was restored within the call, without the
    // wait and tween seen when language closes over settings.
    EXPECT_FLOAT_EQ(pause()->node()->localScale.x, 1.f);  // at once
    EXPECT_EQ(pm().activePanel.get(), pause());
    Run(0.5);
    EXPECT_TRUE(pm().mask->node()->activeSelf());
    // Closing the shop only returns to the pause panel, so the level has to stay paused.
    EXPECT_TRUE(play::Timeline::single->pause);
}

TEST_F(PanelManagerInLevelTest, SkipPanelCannotOpenOverThePausePanel) {
    StartGame();
    pm().OpenPausePanel();
    pm().OpenSkipPanel();
    EXPECT_EQ(pm().activePanel.get(), pause());
    EXPECT_EQ(pm().subPanel.get(), nullptr);
    EXPECT_FALSE(pm().skipPanel()->node()->activeSelf());
}

TEST_F(PanelManagerInLevelTest, BackKeyPausesAndResumesTheLevel) {
    StartGame();
    // With no panel open the back key opens the pause panel. The second press finds that panel on
    // top, closes it and lets the timeline run again.
    PressBack();
    EXPECT_EQ(pm().activePanel.get(), pause());
    EXPECT_TRUE(play::Timeline::single->pause);
    Run(0.5);
    PressBack();
    EXPECT_EQ(pm().activePanel.get(), nullptr);
    EXPECT_FALSE(play::Timeline::single->pause);
}

TEST_F(PanelManagerInLevelTest, PicturesDoNotZoomWhileAPanelShows) {
    StartGame();
    Frames(1);
    EXPECT_TRUE(ZoomOn());
    pm().OpenPausePanel();
    // The zoom flag is read a frame after the panel call, so it need not change within the call
    // itself.
    Frames(1);
    EXPECT_FALSE(ZoomOn());
    pm().ClosePausePanel();
    Run(0.4);
    Frames(1);
    EXPECT_TRUE(ZoomOn());
}

// --- on the start screen ---

class PanelManagerStartTest : public testsupport::PanelTest {};

TEST_F(PanelManagerStartTest, BackKeyOpensTheQuitPanelAndNoCloses) {
    engine->RegisterScene("Start_0", [](engine::Node& root) {
        engine::Node* c = root.AddChild("Canvas");
        c->AddComponent<engine::Canvas>();
        c->AddComponent<engine::CanvasScaler>();
        c->tag = "maincanvas";
        ui::BuildStartPanels(*c, 0);
    });
    // Clears the fixture canvas's tag, leaving maincanvas to the canvas that Start_0 builds, so a
    // lookup by tag cannot land on the wrong one.
    canvas->tag = "";
    engine->LoadScene("Start_0");
    Frames(6);
    ASSERT_EQ(engine->activeSceneName(), "Start_0");
    // An assertion that stops the test, because the lines below dereference the panels of the new
    // scene.
    ASSERT_NE(ui::QuitPanel::single, nullptr);
    PressBack();
    Panel* quit = PanelManager::single->quitPanel();
    EXPECT_EQ(PanelManager::single->activePanel.get(), quit);
    // Lets the slide-in finish so that the button is at its final place when tapped.
    Run(0.5);
    Tap(quit->node()->Find("No"));
    Run(0.5);
    EXPECT_EQ(PanelManager::single->activePanel.get(), nullptr);
    EXPECT_FALSE(quit->node()->activeSelf());
    EXPECT_FALSE(engine->quitRequested());

    PressBack();
    Run(0.5);
    // The same panel object is reused for the second round. Yes only raises a request flag on the
    // engine, which the test can read and carry on.
    Tap(quit->node()->Find("Yes"));
    EXPECT_TRUE(engine->quitRequested());
}

}  // namespace
