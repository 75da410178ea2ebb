// The device stand-in: links are checked and, in headless runs, only logged;
// installed apps come from the settings.
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/Settings.h"
#include "platform/Device.h"

using platform::Device;

namespace {

// Runs each test on cleared settings in headless mode and collects the log messages, which are the
// only trace an accepted link leaves here.
class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Settings::Get().Clear();
        engine::Settings::Get().Set("headless", "1");
        // The hook holds a pointer to this fixture, so TearDown has to remove it before the logs
        // vector is destroyed.
        hook = engine::AddLogHook([this](engine::LogType, const std::string& m) { logs.push_back(m); });
    }
    void TearDown() override { engine::RemoveLogHook(hook); }
    // Matches whole messages, so a link logged with different escaping does not count.
    bool Logged(const std::string& m) const { return std::find(logs.begin(), logs.end(), m) != logs.end(); }
    std::vector<std::string> logs;
    int hook = 0;
};

TEST_F(DeviceTest, OnlyWebMailAndStoreAddressesAreOpened) {
    struct Case {
        const char* url;
        bool ok;
    } cases[] = {
        {"https://example.invalid/privacy", true}, {"http://127.0.0.1/x", true}, {"mailto:a@b.invalid", true},
        {"market://details?id=com.x", true},       {"file:///etc/passwd", false}, {"javascript:alert(1)", false},
        {"-h", false},                             {"", false},                   {"https://x.invalid/\nrm", false},
    };
    for (const auto& c : cases) {
        // The scheme decides for file: and javascript:, which are refused. So are text without a
        // scheme, the empty string and an https link with a line break in it.
        EXPECT_EQ(Device::OpenURL(c.url), c.ok) << c.url;
        EXPECT_EQ(Logged(std::string("open URL ") + c.url), c.ok) << c.url;
    }
}

TEST_F(DeviceTest, MailAndStorePagesAreBuiltAndEncoded) {
    EXPECT_TRUE(Device::OpenMail("help@quibbly.invalid", "Hi & bye", "line 1\nline 2"));
    // A space becomes %20, & becomes %26 and a line break %0A. A bare & in the subject would
    // otherwise start a new field of the link.
    EXPECT_TRUE(Logged("open URL mailto:help@quibbly.invalid?subject=Hi%20%26%20bye&body=line%201%0Aline%202"));
    // A ? in the address would begin the query part too early, so the call returns false.
    EXPECT_FALSE(Device::OpenMail("a@b.invalid?cc=evil@x", "s", "b"));

    EXPECT_FALSE(Device::OpenStorePage("com.x"));  // no store_url setting
    engine::Settings::Get().Set("store_url", "https://store.invalid/details?id=");
    EXPECT_TRUE(Device::OpenStorePage("com.x"));
    EXPECT_TRUE(Logged("open URL https://store.invalid/details?id=com.x"));
}

TEST_F(DeviceTest, InstalledAppsFromTheSettingsList) {
    auto& s = engine::Settings::Get();
    // Spaces around a name are trimmed and the empty entry between the two commas is dropped,
    // which leaves three names.
    s.Set("installed_apps", "com.a, com.b,,com.c");
    EXPECT_EQ(Device::InstalledApps(), (std::vector<std::string>{"com.a", "com.b", "com.c"}));
    EXPECT_TRUE(Device::IsPackageInstalled("com.b"));
    EXPECT_FALSE(Device::IsPackageInstalled("com.d"));
    EXPECT_FALSE(Device::IsPackageInstalled(""));
    // The same setting may also hold a JSON array; its entries that are not strings, like the 3,
    // are left out.
    s.Set("installed_apps", R"(["com.json", 3])");
    EXPECT_EQ(Device::InstalledApps(), std::vector<std::string>{"com.json"});
    s.Set("installed_apps", "");
    EXPECT_TRUE(Device::InstalledApps().empty());
}

}  // namespace
