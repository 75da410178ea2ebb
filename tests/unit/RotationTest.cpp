// Files and memory that grow with the session stay bounded: the log and the
// analytics event files rotate, the analytics stand-ins keep a ring in memory.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "analytics/ServiceClients.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "support/StateFixture.h"

namespace fs = std::filesystem;

class RotationTest : public testsupport::StateTest {};

TEST_F(RotationTest, LogFileRotatesKeepingTheNewestFiles) {
    fs::path log = data / "quibbly.log";
    // A file left over-size by an earlier run moves aside at once.
    WriteFile(log, std::string(5000, 'x') + "\n");
    engine::SetLogRotation(400, 2);
    engine::SetLogFile(log.string());
    for (int i = 0; i < 200; ++i) engine::Log("line " + std::to_string(i) + " of a long session");
    engine::SetLogFile("");
    engine::SetLogRotation(0, 3);
    EXPECT_TRUE(fs::exists(log.string() + ".1"));
    EXPECT_TRUE(fs::exists(log.string() + ".2"));
    EXPECT_FALSE(fs::exists(log.string() + ".3"));
    for (const std::string& f : {log.string(), log.string() + ".1", log.string() + ".2"})
        EXPECT_LT(fs::file_size(f), 500u) << f;
    // The newest lines are in the current file.
    std::ifstream in(log);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("line 199 "), std::string::npos);
}

TEST_F(RotationTest, AnalyticsFilesRotateAndMemoryKeepsTheLatestEvents) {
    auto& settings = engine::Settings::Get();
    settings.Set("analytics_max_bytes", "600");
    settings.Set("analytics_keep_files", "1");
    settings.Set("analytics_memory_events", "10");
    auto& log = analytics::AttributionClient::Get().log();
    log.ClearSent();
    for (int i = 0; i < 100; ++i) analytics::AttributionClient::Get().TrackEvent("tok" + std::to_string(i));
    fs::path file = data / "analytics/adjust.jsonl";
    EXPECT_TRUE(fs::exists(file.string() + ".1"));
    EXPECT_FALSE(fs::exists(file.string() + ".2"));
    EXPECT_LT(fs::file_size(file), 700u);
    EXPECT_EQ(log.sentCount(), 100u);
    nlohmann::json sent = log.Sent();
    ASSERT_EQ(sent.size(), 10u);
    EXPECT_EQ(sent.back()["event"], "tok99");
    EXPECT_EQ(sent.front()["event"], "tok90");
}
