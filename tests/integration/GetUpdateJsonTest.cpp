// The update-prompt manifest fetch: one request at start, 1 s of frame time.
#include <gtest/gtest.h>

#include "content/GetUpdateJson.h"
#include "content/UpdatePanel.h"
#include "engine/Http.h"
#include "engine/Settings.h"
#include "support/DeliveryFixture.h"

using content::UpdatePanel;

namespace {

class GetUpdateJsonTest : public testsupport::DeliveryTest {
protected:
    // The panel keeps its text in a static, which outlives the engine of a single test. It is
    // reset before and after each test so that no text carries over from one to the next.
    void SetUp() override {
        DeliveryTest::SetUp();
        UpdatePanel::ResetForTests();
    }
    void TearDown() override {
        UpdatePanel::ResetForTests();
        DeliveryTest::TearDown();
    }
    // The wait's condition never holds, so the whole limit of 90 is spent and both outcomes get
    // the same time.
    void Fetch() {
        engine->persistentRoot().AddChild("GetUpdateJson")->AddComponent<content::GetUpdateJson>();
        // The request ends one way or the other within 1 s of frame time.
        StepUntil([] { return false; }, 90);
    }
};

TEST_F(GetUpdateJsonTest, TheManifestTextGoesToThePanel) {
    const std::string text = R"({"Update":{"NewAppID":"com.self","Type":[]}})";
    ServeFile("WordServer/Quibbly.json", text);
    StartServer();
    Fetch();
    EXPECT_EQ(UpdatePanel::updatejson, text);
}

TEST_F(GetUpdateJsonTest, AMissingOrSlowManifestLeavesNoPrompt) {
    struct Case {
        const char* what;
        std::vector<std::string> options;
        bool present;
    } cases[] = {{"missing", {}, false}, {"slower than 1 s", {"--delay-ms", "3000"}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.present) ServeFile("WordServer/Quibbly.json", "{}");
        StartServer(c.options);
        // Cleared for each case, or the error logged for the first one would satisfy the check in
        // the second.
        logs.clear();
        Fetch();
        EXPECT_TRUE(UpdatePanel::updatejson.empty());
        EXPECT_TRUE(Logged("error"));
    }
}

}  // namespace
