// What a window's set-up changes in the environment lasts only while the
// display is set up: programs the game starts (a link's opener) see the
// player's own environment.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/Engine.h"
#include "platform/Platform.h"
#include "support/Xvfb.h"

extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace {

TEST(WindowEnvironment, TheComposeTableIsTheUsersOnceTheWindowIsUp) {
    if (testsupport::XvfbDisplay::Binary().empty()) GTEST_SKIP() << "Xvfb is not installed";
    testsupport::XvfbDisplay xvfb;
    ASSERT_TRUE(xvfb.Start());
    xvfb.UseForSdl();
    using Value = std::optional<std::string>;
    for (Value own : {Value(), Value("/tmp/own-compose")}) {
        SCOPED_TRACE(own.value_or("none set"));
        if (own) setenv("XCOMPOSEFILE", own->c_str(), 1);
        else unsetenv("XCOMPOSEFILE");
        engine::Engine e;
        platform::Platform::PrepareWindow();
        auto window = platform::Platform::Create(e, false, 100, 100);
        ASSERT_TRUE(window);
        const char* now = std::getenv("XCOMPOSEFILE");
        EXPECT_EQ(now ? Value(now) : std::nullopt, own);
    }
}

}  // namespace
