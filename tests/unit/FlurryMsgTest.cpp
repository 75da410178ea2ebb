/*
 * Checks how analytics events are named, grouped, queued and sent. Until FireBaseInit is ready,
 * reports wait in two static lists: waitingList1 for events with a key and a value, waitingList2
 * for bare names. Once it is ready the lists are sent and emptied, and later reports go out too.
 * Tests that do not start the service read the lists directly; others look at the sent lines or
 * the log.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <thread>

#include "analytics/FireBaseInit.h"
#include "analytics/FlurryMsg.h"
#include "analytics/FlurryReport.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include <nlohmann/json.hpp>
#include "state/GameData.h"
#include "support/StateFixture.h"

using analytics::FireBaseInit;
using analytics::FlurryMsg;
using testsupport::SentLines;

class FlurryMsgTest : public testsupport::StateTest {
protected:
    // Steps until the readiness check has ended and been noticed.
    void StartService(engine::Engine& engine, FireBaseInit* init) {
        // Both lists have to be empty as well, because being ready does not yet mean that the
        // queued events were sent. The limit of 2000 rounds keeps a check that does not finish
        // from hanging the test.
        for (int i = 0; i < 2000 && !(FireBaseInit::ready() && FlurryMsg::waitingList1.empty() &&
                                      FlurryMsg::waitingList2.empty());
             ++i) {
            engine.Step();
            // Sleeping 1 ms per round gives the check about two seconds of real time; stepping
            // alone could use up the 2000 rounds much sooner.
            if (init && !FireBaseInit::ready()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
};

TEST_F(FlurryMsgTest, QueuedEventsGoOutKeyedFirstOnceReady) {
    // Keyed and bare events alternate on purpose, so that the sending order differs from the
    // reporting order.
    FlurryMsg::Report("A", "k", "1");
    FlurryMsg::Report("Bare1");
    FlurryMsg::Report("B", "k", "2");
    FlurryMsg::Report("Bare2");
    EXPECT_TRUE(SentLines("firebase").empty());

    engine::Engine engine;
    auto* init = engine.sceneRoot().AddChild("svc")->AddComponent<FireBaseInit>();
    StartService(engine, init);
    ASSERT_TRUE(FireBaseInit::ready());
    FlurryMsg::Report("C", "k", "3");
    // The keyed list goes out before the bare one, and each keeps its own order. C was reported
    // after the start and comes last.
    EXPECT_EQ(SentLines("firebase"),
              (std::vector<std::string>{"A k=1", "B k=2", "Bare1", "Bare2", "C k=3"}));

    // Each event is one JSON line in the data folder.
    std::ifstream in(data / "analytics/firebase.jsonl");
    int lines = 0;
    for (std::string l; std::getline(in, l);) {
        // The parser throws on a malformed line, which also fails the test.
        auto j = nlohmann::json::parse(l);
        EXPECT_TRUE(j.contains("event") && j.contains("params") && j.contains("time"));
        ++lines;
    }
    // Four queued events and the one reported after the start.
    EXPECT_EQ(lines, 5);
}

TEST_F(FlurryMsgTest, AnUnavailableServiceKeepsEverythingQueued) {
    // Set before the component is added, so that the readiness check finds it.
    engine::Settings::Get().Set("firebase_status", "MissingDependency");
    std::vector<std::string> errors;
    // The lambda writes to the local errors vector, so the hook has to be removed before the test
    // ends.
    int hook = engine::AddLogHook([&](engine::LogType t, const std::string& m) {
        if (t == engine::LogType::Error) errors.push_back(m);
    });
    engine::Engine engine;
    auto* init = engine.sceneRoot().AddChild("svc")->AddComponent<FireBaseInit>();
    for (int i = 0; i < 2000 && errors.empty(); ++i) {
        engine.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    engine::RemoveLogHook(hook);
    (void)init;
    EXPECT_FALSE(FireBaseInit::ready());
    // Asserted rather than expected, because the next check reads errors[0].
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("MissingDependency"), std::string::npos);
    FlurryMsg::Report("Later");
    // With the service unavailable, a new bare event joins the queue instead of being sent or
    // dropped.
    EXPECT_EQ(FlurryMsg::waitingList2.size(), 1u);
    EXPECT_TRUE(SentLines("firebase").empty());
}

TEST_F(FlurryMsgTest, ByLevelEventsUseTheirGroupKeys) {
    struct Case { int level; const char* group50; const char* group95; };
    // The two groupings have different edges. The 50 group fits (level - 1) / 50, so 50 gives 0
    // and 51 gives 1; the 95 group fits level / 95, so 94 gives 0 and 95 gives 1. Level 190 gives
    // 3 and 2.
    const Case cases[] = {
        {1, "Group_0", "group0"}, {50, "Group_0", "group0"}, {51, "Group_1", "group0"},
        {94, "Group_1", "group0"}, {95, "Group_1", "group1"}, {190, "Group_3", "group2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        // The lists are static, so the events of the previous case would still be in them.
        FlurryMsg::waitingList1.clear();
        FlurryMsg::waitingList2.clear();
        FlurryMsg::Report_LevelPass(c.level);
        FlurryMsg::Report_UseSearch(c.level);
        FlurryMsg::Report_VideoAdsShow(c.level);
        FlurryMsg::Report_FullAdsShow(c.level);
        std::string lv = std::to_string(c.level);
        std::vector<FlurryMsg::Keyed> expected = {
            {"LevelPassed", c.group50, lv},      {"UseItem", "Count", "Search"},
            {"UseSearchByLevel", c.group50, lv}, {"VideoAdsByLevel", c.group95, lv},
            {"FullAdsByLevel", c.group95, lv},
        };
        EXPECT_EQ(FlurryMsg::waitingList1, expected);
        // An ad report fills both lists: its bare name here and its entry by level in the keyed
        // list.
        EXPECT_EQ(FlurryMsg::waitingList2, (std::vector<std::string>{"VideoAdsShow", "FullAdsShow"}));
    }
}

TEST_F(FlurryMsgTest, NamedEventsAndTheirValues) {
    // Seconds are reported as the ten they fall in, rounded down: 37.9 gives 30 and 9.99 gives 0.
    FlurryMsg::Report_PassedTime(12, 37.9f);
    FlurryMsg::Report_PassedTime(30, 9.99f);
    FlurryMsg::Report_PassedTime(31, 50.f);  // only levels up to 30
    FlurryMsg::Report_ThemeChange(1);
    FlurryMsg::Report_ThemeChange(0);
    FlurryMsg::Report_MusicSwitch(true);
    FlurryMsg::Report_SoundSwitch(false);
    FlurryMsg::Report_GameStart();
    // Using an item queues two events: one under the common UseItem name and one by level.
    FlurryMsg::Report_UseTime(3);
    FlurryMsg::Report_UseSkip(3);
    FlurryMsg::Report_FullAdsIsReady(false);
    FlurryMsg::Report_Banner();
    std::vector<FlurryMsg::Keyed> expected = {
        {"PassedTime", "12", "30"},          {"PassedTime", "30", "0"},
        {"BasicInformation", "Theme", "Grass"}, {"BasicInformation", "Theme", "Star"},
        {"BasicInformation", "Music", "ON"},    {"BasicInformation", "Voice", "OFF"},
        {"BasicInformation", "Game", "Start"},  {"UseItem", "Count", "Time"},
        {"UseTimeByLevel", "Group_0", "3"},     {"UseItem", "Count", "Skip"},
        {"UseSkipByLevel", "Group_0", "3"},     {"FullAdsIsReady", "state", "no"},
        {"AD", "banner", "1"},
    };
    // Comparing the whole list checks the order too, and that level 31 left no PassedTime entry.
    EXPECT_EQ(FlurryMsg::waitingList1, expected);
}

TEST_F(FlurryMsgTest, TestModeLogsEveryReportWithTheMarker) {
    std::vector<std::string> lines;
    int hook = engine::AddLogHook([&](engine::LogType, const std::string& m) { lines.push_back(m); });
    // Reported while TestMode is still off, so it must be missing from the marked lines.
    FlurryMsg::Report("Quiet", "k", "v");
    state::GameData::TestMode = true;
    FlurryMsg::Report("Loud", "k", "v");
    FlurryMsg::Report("LoudBare");
    engine::RemoveLogHook(hook);
    std::vector<std::string> marked;
    // Searching backwards from position 0 can match only at the start of the line, so this is a
    // prefix test. The marker is cut off before comparing.
    for (auto& l : lines)
        if (l.rfind(FlurryMsg::kReportMarker, 0) == 0) marked.push_back(l.substr(std::strlen(FlurryMsg::kReportMarker)));
    EXPECT_EQ(marked, (std::vector<std::string>{"Loud k v", "LoudBare"}));
}

TEST_F(FlurryMsgTest, PromotionStatesGoStraightToTheAnalyticsService) {
    // Types 0, 1 and 2 have names. The unknown 7 is still sent but with an empty event name, so
    // its line begins with a space.
    for (int type : {0, 1, 2, 7}) analytics::FlurryReport::PushStateReport(type, "com.example.app");
    EXPECT_EQ(SentLines("flurry"), (std::vector<std::string>{"PushShow pkg=com.example.app", "PushClick pkg=com.example.app",
                                                             "PushInstalled pkg=com.example.app", " pkg=com.example.app"}));
    // These reports bypass the queue: they are sent although FireBaseInit was not started here.
    EXPECT_TRUE(FlurryMsg::waitingList1.empty());
}
