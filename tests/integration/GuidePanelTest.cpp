// The how-to-play panel on the real game scene: who sees it at the first
// level, its two versions, the clock behind it, and the settings' button.
#include <gtest/gtest.h>

#include "engine/UI.h"
#include "guide/GuidePanel.h"
#include "play/PictureControl.h"
#include "play/Timeline.h"
#include "state/MPlayerPrefs.h"
#include "support/PlayFixture.h"
#include "ui/Panel.h"
#include "ui/PanelManager.h"

using guide::GuidePanel;
using state::MPlayerPrefs;

namespace {

class GuidePanelTest : public testsupport::PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        // Removed after the base set-up, so each test begins as a player who has not seen the
        // panel. A test that wants it shut sets the key again before StartGame.
        MPlayerPrefs::DeleteKey(GuidePanel::kShownKey);
    }
    // An active node is not enough: the manager must also count this panel as the one on screen.
    // The null checks come first, so a game without the panel or the manager reads as not open.
    bool PanelOpen() {
        auto* pm = ui::PanelManager::single;
        return GuidePanel::single && GuidePanel::single->node()->activeSelf() && pm &&
               pm->activePanel.get() == pm->guidePanel();
    }
};

struct GroupCase {
    const char* name;
    int guideGroup;  // -1: no guide test
    bool opens;
};

class GuidePanelGroupTest : public GuidePanelTest, public ::testing::WithParamInterface<GroupCase> {};

}  // namespace

TEST_P(GuidePanelGroupTest, FirstLevelOpensThePanelForEveryoneOutsideTheGuideGroup) {
    // Written before StartGame so that the first level start already sees the group. With -1
    // nothing is written and the key stays as the set-up left it.
    if (GetParam().guideGroup >= 0) MPlayerPrefs::SetInt("TestGuide", GetParam().guideGroup);
    StartGame();
    Run(0.5);
    EXPECT_EQ(PanelOpen(), GetParam().opens);
    // The seen mark follows the opening: in the "Guide" group the panel stays shut and the key
    // stays unset.
    EXPECT_EQ(MPlayerPrefs::GetBool(GuidePanel::kShownKey), GetParam().opens);
    if (!GetParam().opens) return;

    // The clock waits behind the panel and runs again once it is closed.
    float before = play::Timeline::single->timeCount;
    Run(2);
    // Compared for equality after 2 s, so even a slowly running clock would fail.
    EXPECT_FLOAT_EQ(play::Timeline::single->timeCount, before);
    GuidePanel::single->Close();
    Run(1);
    EXPECT_FALSE(GuidePanel::single->node()->activeSelf());
    EXPECT_LT(play::Timeline::single->timeCount, before);

    // Seen once: the next level start leaves it shut.
    pc().Init(90);
    Run(0.5);
    EXPECT_FALSE(PanelOpen());
}

INSTANTIATE_TEST_SUITE_P(Groups, GuidePanelGroupTest,
                         ::testing::Values(GroupCase{"NoTest", -1, true}, GroupCase{"Default", 0, true},
                                           GroupCase{"Guide", 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GuidePanelTest, ExplainsTheTimeItemThePlayerSees) {
    struct Case {
        int timeGroup;  // -1: no time-item test
        bool infinite;
    };
    // Marked as seen so the panel does not open by itself; the test only needs the object and
    // calls SetTest directly.
    MPlayerPrefs::SetBool(GuidePanel::kShownKey, true);
    StartGame();
    auto* panel = GuidePanel::single;
    ASSERT_NE(panel, nullptr);
    for (Case c : {Case{-1, false}, Case{0, false}, Case{1, true}}) {
        // All cases share one panel, so SetTest has to read the key anew at each call and switch
        // both versions, not just show one.
        if (c.timeGroup < 0) MPlayerPrefs::DeleteKey("TimeItemTest");
        else MPlayerPrefs::SetInt("TimeItemTest", c.timeGroup);
        panel->SetTest();
        EXPECT_EQ(panel->ver_infiniteTimeitem->activeSelf(), c.infinite) << c.timeGroup;
        EXPECT_EQ(panel->ver_normalItem->activeSelf(), !c.infinite) << c.timeGroup;
    }
}

TEST_F(GuidePanelTest, OpenedFromTheSettingsItIsMarkedSeenAndNeverOpensItselfAgain) {
    MPlayerPrefs::SetBool(GuidePanel::kShownKey, true);
    StartGame();
    // The mark kept the panel shut during the start. It is taken away again so that the one found
    // later can only come from the button.
    MPlayerPrefs::DeleteKey(GuidePanel::kShownKey);
    // A settings panel with the how-to-play button on it.
    engine::Node* settings = engine->sceneRoot().Find("MainCanvas")->AddChild("SettingPanel");
    auto* settingsPanel = settings->AddComponent<ui::Panel>();
    // The source hands out a raw pointer to this test's panel, which is why it is unregistered
    // before the test ends.
    ui::PanelManager::RegisterPanelSource("settingPanel", [settingsPanel] { return settingsPanel; });
    engine::Node* button = settings->AddChild("HowToPlay");
    button->AddComponent<engine::Image>();
    button->AddComponent<engine::Button>();
    button->AddComponent<guide::GuideButton>();
    ui::PanelManager::single->OpenSettingPanel();
    Run(0.5);

    button->GetComponent<engine::Button>()->onClick.Invoke();
    Run(0.2);
    EXPECT_FALSE(PanelOpen());  // the settings close first
    // The hand-over takes time: 0.2 s after the click the guide is not open yet, and by 0.6 s the
    // settings are gone and the guide has the screen.
    Run(0.4);
    EXPECT_FALSE(settings->activeSelf());
    EXPECT_TRUE(PanelOpen());
    EXPECT_TRUE(MPlayerPrefs::GetBool(GuidePanel::kShownKey));
    GuidePanel::single->Close();
    Run(1);
    ui::PanelManager::UnregisterPanelSource("settingPanel");

    pc().Init(90);
    Run(0.5);
    EXPECT_FALSE(PanelOpen());
}

TEST_F(GuidePanelTest, ARefusedOpenStillCountsAsSeenAndLeavesTheClockRunning) {
    MPlayerPrefs::SetBool(GuidePanel::kShownKey, true);
    StartGame();
    MPlayerPrefs::DeleteKey(GuidePanel::kShownKey);
    ui::PanelManager::single->OpenSkipPanel();  // another panel holds the screen
    Run(0.5);
    // Without a panel already active, Open would not be refused and the checks below would test
    // nothing.
    ASSERT_TRUE(ui::PanelManager::single->activePanel);
    // Set running by hand, so a pause found at the end could only come from the refused Open.
    play::Timeline::single->SetPause(false);
    GuidePanel::single->Open();
    EXPECT_FALSE(PanelOpen());
    EXPECT_TRUE(MPlayerPrefs::GetBool(GuidePanel::kShownKey));
    EXPECT_FALSE(play::Timeline::single->pause);
}
