// The update prompt over several runs of the app: when it is due, its two
// forms, the lifetime count and the store page.
#include <gtest/gtest.h>

#include "content/UpdatePanel.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Settings.h"
#include "support/PanelFixture.h"
#include "ui/PanelManager.h"

using content::UpdatePanel;

namespace {

// With the fixture's country gb and version 2.5 this rule applies: the tests take 2.5 to match the
// entry "25". Three reminders give the form with a Later button.
const char* kRule3 = R"({"Update":{"NewAppID":"com.self","Type":[{"RemindTimes":3,"Country":"us,gb","RemindVersion":"24,25"}]}})";

class UpdatePanelTest : public testsupport::PanelTest {
protected:
    // NewAppID in most manifests here equals package_name, so the update offered is for this very
    // app.
    void SetUp() override {
        PanelTest::SetUp();
        auto& s = engine::Settings::Get();
        s.Set("headless", "1");
        s.Set("package_name", "com.self");
        s.Set("app_version", "2.5");
        s.Set("country", "gb");
        s.Set("store_url", "https://store.invalid/details?id=");
        manager = ui::AddPanelManager(*canvas);
        Frames(1);
        // The hook captures this and keeps messages of whatever type, so it has to be removed
        // before the fixture goes away.
        hook = engine::AddLogHook([this](engine::LogType, const std::string& m) { logs.push_back(m); });
    }
    // EndRun still uses the manager and runs a frame, so it comes before the base class tears
    // down.
    void TearDown() override {
        engine::RemoveLogHook(hook);
        EndRun();
        PanelTest::TearDown();
    }

    // One start of the app up to the start scene: the manifest has arrived,
    // the panel is made, and the start scene asks it to prompt when due.
    // Returns whether the panel opened.
    bool StartRun(const std::string& manifest) {
        // The old panel goes first, because its pointer is overwritten below. The statics start
        // afresh, while the count in PreferenceStore stays and links one run to the next.
        EndRun();
        UpdatePanel::ResetForTests();
        UpdatePanel::updatejson = manifest;
        panel = UpdatePanel::Ensure();
        Frames(1);
        // isNeedRemind is read only after the new panel has had a frame, as the start scene would
        // find it.
        if (UpdatePanel::isNeedRemind) panel->InitUpdate();
        Run(1.0);
        // Both halves matter: the manager may have another panel active while this one stays
        // hidden.
        return panel->node()->activeSelf() && manager->activePanel.get() != nullptr;
    }
    // Does nothing without a panel, so the first StartRun and TearDown may call it freely.
    // activePanel is cleared before the node is destroyed, so the manager is not left holding the
    // finished run's panel.
    void EndRun() {
        if (!panel) return;
        engine::Node* canvasNode = panel->node()->parent();
        manager->activePanel = nullptr;
        engine::Node::Destroy(canvasNode);
        Frames(1);
        panel = nullptr;
    }
    int Count() const { return engine::PreferenceStore::Default().GetInt("RemindCounts"); }
    bool Logged(const std::string& text) const {
        for (auto& l : logs)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }

    ui::PanelManager* manager = nullptr;
    UpdatePanel* panel = nullptr;
    int hook = 0;
    std::vector<std::string> logs;
};

TEST_F(UpdatePanelTest, OpensOnceInEachOfTheFirstThreeRunsThenNever) {
    for (int run = 1; run <= 5; ++run) {
        bool opened = StartRun(kRule3);
        EXPECT_EQ(opened, run <= 3) << "run " << run;
        // The count goes 1, 2, 3, 3, 3: a run that shows no prompt adds nothing.
        EXPECT_EQ(Count(), std::min(run, 3)) << "run " << run;
        if (opened) {
            EXPECT_EQ(panel->paneltype, 0);
            EXPECT_TRUE(panel->UpdateAndLaterBtn->activeSelf());
            EXPECT_FALSE(panel->UpdateBtn->activeSelf());
            Tap(panel->UpdateAndLaterBtn->Find("Later"));
            Run(0.5);
            EXPECT_FALSE(panel->node()->activeSelf());
            EXPECT_FALSE(UpdatePanel::isNeedRemind);
            EXPECT_TRUE(UpdatePanel::updatejson.empty());
        }
    }
}

// RemindTimes 100 gives paneltype 1 where 3 gave 0. The rule names no Country and still applies to
// gb.
TEST_F(UpdatePanelTest, ForcedFormOpensTheStorePageAndStays) {
    ASSERT_TRUE(StartRun(R"({"Update":{"NewAppID":"com.self","Type":[{"RemindTimes":100,"RemindVersion":"25"}]}})"));
    EXPECT_EQ(panel->paneltype, 1);
    EXPECT_TRUE(panel->UpdateBtn->activeSelf());
    EXPECT_FALSE(panel->UpdateAndLaterBtn->activeSelf());
    Tap(panel->UpdateBtn->Find("Update"));
    Run(0.5);
    EXPECT_TRUE(Logged("open URL https://store.invalid/details?id=com.self"));
    EXPECT_TRUE(panel->node()->activeSelf());
    // Going to the store does not settle a forced update: the panel stays and the reminder is
    // still due.
    EXPECT_TRUE(UpdatePanel::isNeedRemind);
}

TEST_F(UpdatePanelTest, NormalFormUpdateOpensTheStoreAndCloses) {
    ASSERT_TRUE(StartRun(kRule3));
    Tap(panel->UpdateAndLaterBtn->Find("Update"));
    Run(0.5);
    EXPECT_TRUE(Logged("open URL https://store.invalid/details?id=com.self"));
    EXPECT_FALSE(panel->node()->activeSelf());
}

TEST_F(UpdatePanelTest, NoPromptWhenItIsNotDue) {
    // Each row blocks the prompt for one reason. In the second, a count of 1 uses up the first
    // matching rule, and the 9 in the later rule is not consulted.
    struct Case {
        const char* what;
        const char* manifest;
        const char* installed;
        int countBefore;
    } cases[] = {
        {"another app that is installed",
         R"({"Update":{"NewAppID":"com.other","Type":[{"RemindTimes":5,"RemindVersion":"25"}]}})", "com.other", 0},
        {"first rule used up, a later one would allow more",
         R"({"Update":{"NewAppID":"com.self","Type":[{"RemindTimes":1,"RemindVersion":"25"},{"RemindTimes":9,"RemindVersion":"25"}]}})",
         "", 1},
        {"no rule for this version",
         R"({"Update":{"NewAppID":"com.self","Type":[{"RemindTimes":5,"RemindVersion":"24,26"}]}})", "", 0},
        {"no rule for this country",
         R"({"Update":{"NewAppID":"com.self","Type":[{"RemindTimes":5,"Country":"us","RemindVersion":"25"}]}})", "", 0},
        {"no manifest arrived", "", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both values are set for each row, so nothing carries over from the row before.
        engine::Settings::Get().Set("installed_apps", c.installed);
        engine::PreferenceStore::Default().SetInt("RemindCounts", c.countBefore);
        EXPECT_FALSE(StartRun(c.manifest));
        EXPECT_FALSE(UpdatePanel::isNeedRemind);
        EXPECT_FALSE(panel->node()->activeSelf());
        EXPECT_EQ(Count(), c.countBefore);
    }
}

TEST_F(UpdatePanelTest, AnotherOpenPanelMeansNoCountAndATryNextTime) {
    engine::Node* other = canvas->AddChild("OtherPanel");
    auto* otherPanel = other->AddComponent<ui::Panel>();
    manager->OpenPanel(otherPanel, 0.3f);
    Run(0.5);
    // No panel of this test exists yet, so EndRun returns early inside StartRun and leaves
    // otherPanel active.
    EXPECT_FALSE(StartRun(kRule3));
    EXPECT_EQ(Count(), 0);
    EXPECT_TRUE(UpdatePanel::isNeedRemind);
    // The start scene starts again with nothing open: the prompt comes.
    manager->ClosePanel(otherPanel, 0.3f);
    Run(0.5);
    // InitUpdate is called directly, since StartRun would reset the statics and make a new panel.
    // This shows that the refused prompt can be asked for again in the same run.
    panel->InitUpdate();
    Run(1.0);
    EXPECT_TRUE(panel->node()->activeSelf());
    EXPECT_EQ(Count(), 1);
}

TEST_F(UpdatePanelTest, RemindCountsIsCreatedAsZero) {
    // Without this check a key left in the store would let the test pass. The empty Type list then
    // shows that the key is created even when no rule exists.
    ASSERT_FALSE(engine::PreferenceStore::Default().HasKey("RemindCounts"));
    StartRun(R"({"Update":{"NewAppID":"com.self","Type":[]}})");
    EXPECT_TRUE(engine::PreferenceStore::Default().HasKey("RemindCounts"));
    EXPECT_EQ(Count(), 0);
}

}  // namespace
