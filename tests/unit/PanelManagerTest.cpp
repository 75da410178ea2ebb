// PanelManager and Panel: slides, the mask, stacking and the back key, on a
// real engine stepped frame by frame.
#include <gtest/gtest.h>

#include <vector>

#include "support/PanelFixture.h"
#include "ui/Panel.h"
#include "ui/PanelManager.h"

namespace {

using ui::Panel;
using ui::PanelManager;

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
        Frames(1);
    }
    void TearDown() override {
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
        PanelManager::RegisterPanelSource(property, [p, life]() -> Panel* { return life.expired() ? nullptr : p; });
        return p;
    }

    float MaskAlpha() const { return manager->mask->color.a; }
    bool MaskShown() const { return manager->mask->node()->activeSelf(); }

    PanelManager* manager = nullptr;
    Panel *settings = nullptr, *language = nullptr, *theme = nullptr, *guide = nullptr, *rate = nullptr;
};

TEST_F(PanelManagerTest, PanelIsParkedOneCanvasHeightAbove) {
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
    EXPECT_NEAR(MaskAlpha(), 0.8f, 1e-4);
    EXPECT_NEAR(settings->node()->localPosition.y, 0.f, 1e-3);

    manager->CloseSettingPanel(0.4f);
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
    EXPECT_EQ(manager->activePanel.get(), settings);
    EXPECT_EQ(manager->subPanel.get(), language);
    Frames(1);
    EXPECT_NEAR(MaskAlpha(), 0.65f, 1e-4);  // at once
    Run(0.3);
    EXPECT_NEAR(settings->node()->localScale.x, 0.f, 1e-4);
    Run(0.2);
    EXPECT_NEAR(language->node()->localPosition.y, 0.f, 1e-3);

    manager->CloseLanguagePanel(0.3f);
    EXPECT_EQ(manager->subPanel.get(), nullptr);
    EXPECT_EQ(manager->activePanel.get(), settings);
    Run(0.15);
    EXPECT_NEAR(settings->node()->localScale.x, 0.f, 1e-4);  // waits 0.2 s first
    Run(0.4);
    EXPECT_NEAR(settings->node()->localScale.x, 1.f, 1e-4);
    EXPECT_TRUE(MaskShown());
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

    manager->OpenLanguagePanel(0.3f);
    // A third panel while a sub-panel is open does nothing.
    manager->OpenThemePanel(0.3f);
    manager->OpenPanel(guide, 0.3f);
    EXPECT_EQ(manager->subPanel.get(), language);
    EXPECT_FALSE(theme->node()->activeSelf());
    EXPECT_FALSE(guide->node()->activeSelf());
}

TEST_F(PanelManagerTest, OpenPanelOnAnOpenPanelStacksTheTarget) {
    manager->OpenSettingPanel();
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
    language->easytoClose = false;
    PressBack();
    EXPECT_EQ(manager->subPanel.get(), nullptr);
    EXPECT_EQ(manager->activePanel.get(), settings);
    Run(0.6);
    EXPECT_FALSE(language->node()->activeSelf());
    EXPECT_NEAR(settings->node()->localScale.x, 1.f, 1e-4);
    EXPECT_TRUE(MaskShown());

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
    settings->Open(0.4f, [&] { ++opened; }, 0);
    Run(0.1);
    settings->Open(0.4f, [&] { ++opened; }, 0);  // ignored
    Run(0.4);
    EXPECT_EQ(opened, 1);

    settings->Close(0.4f, [&] { ++closed; }, 0);
    Run(0.1);
    settings->Open(0.4f, [&] { ++opened; }, 0);  // kills the slide-out
    Run(0.5);
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(opened, 2);
    EXPECT_TRUE(settings->node()->activeSelf());
    EXPECT_NEAR(settings->node()->localPosition.y, 0.f, 1e-3);
}

TEST_F(PanelManagerTest, DestroyAfterCloseRemovesTheObjectAndTheManagerForgetsIt) {
    rate->destroyAfterClose = true;
    manager->OpenRatePanel();
    Run(0.5);
    manager->CloseRatePanel();
    Run(0.5);
    EXPECT_EQ(canvas->Find("RatePanel"), nullptr);
    EXPECT_EQ(manager->ratePanel(), nullptr);
    manager->OpenRatePanel();  // its controller is gone: ignored
    EXPECT_EQ(manager->activePanel.get(), nullptr);
}

TEST_F(PanelManagerTest, MissingControllerIsIgnored) {
    manager->OpenUpdataPanel(0.3f);
    manager->OpenSwitchPanel();
    EXPECT_EQ(manager->activePanel.get(), nullptr);
    EXPECT_FALSE(MaskShown());
}

}  // namespace
