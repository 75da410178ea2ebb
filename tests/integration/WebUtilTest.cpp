// WebUtil::DoServerRequest: success, failure and the frame-time limit.
#include <gtest/gtest.h>

#include <optional>

#include "content/WebUtil.h"
#include "engine/Engine.h"
#include "engine/Http.h"
#include "support/LoopbackServer.h"

using content::WebUtil;

namespace {

// Drives a request routine by hand: the engine runs on a manual clock of 1/60 s, so time limits
// can be checked as exact frame counts however fast the machine is.
class WebUtilTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = std::make_unique<engine::Engine>(std::make_unique<engine::ManualClock>(1.0 / 60.0));
        owner = engine->sceneRoot().AddChild("Owner")->AddComponent<engine::Behaviour>();
        engine->Step();
    }
    void TearDown() override {
        // The HTTP client is shared by the whole process, so requests a test left in flight are
        // cancelled and polled out before the engine goes away.
        engine::HttpClient::Get().CancelAll();
        engine::HttpClient::Get().Poll();
        engine.reset();
    }
    // Runs the request; returns the result and how many frames it took.
    std::pair<std::optional<bool>, int> Run(const std::string& url, float limit, int maxFrames = 600) {
        // Stays empty until the callback runs, which lets the tests tell "no answer" from
        // "answered false".
        std::optional<bool> result;
        std::string body;
        auto request = engine::HttpClient::Get().Get(url);
        owner->StartRoutine(WebUtil::DoServerRequest(
            request,
            [&result, &body, request](bool ok) {
                // The lambda holds its own copy of the request handle, so the body can still be
                // read when the callback runs.
                result = ok;
                body = request->text();
            },
            limit));
        int frames = 0;
        // Stops at the callback or after maxFrames; the default of 600 frames is 10 s of frame
        // time, well above the limits the tests pass.
        while (!result && frames < maxFrames) {
            engine->Step();
            // Gives the sockets some real time between frames, as the manual clock does not follow
            // the wall clock.
            engine::HttpClient::Get().Wait(2);
            ++frames;
        }
        lastBody = body;
        return {result, frames};
    }

    std::unique_ptr<engine::Engine> engine;
    engine::Behaviour* owner = nullptr;
    testsupport::LoopbackServer server;
    std::string lastBody;
};

TEST_F(WebUtilTest, ReportsSuccessAndLetsTheCallbackReadTheBody) {
    testsupport::Route r;
    r.body = "{\"ok\":true}";
    server.SetRoute("/m.json", r);
    auto [result, frames] = Run(server.Url("/m.json"), 1.0f);
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(*result);
    EXPECT_EQ(lastBody, "{\"ok\":true}");
}

TEST_F(WebUtilTest, HttpErrorsAndRefusedConnectionsAreFailures) {
    testsupport::Route missing;
    missing.status = 404;
    missing.body = "no";
    server.SetRoute("/missing", missing);
    // Two kinds of failure: a server that answers with 404, and a port where nothing listens.
    for (std::string url : {server.Url("/missing"),
                            "http://127.0.0.1:" + std::to_string(testsupport::LoopbackServer::UnusedPort()) + "/x"}) {
        auto [result, frames] = Run(url, 1.0f);
        ASSERT_TRUE(result.has_value()) << url;
        EXPECT_FALSE(*result) << url;
    }
}

TEST_F(WebUtilTest, GivesUpOnceTheFrameTimePassesTheLimit) {
    testsupport::Route slow;
    slow.body = "late";
    // Far longer than the limits below, so the limit and not the answer ends the request.
    slow.delaySeconds = 5;
    server.SetRoute("/slow", slow);
    auto [result, frames] = Run(server.Url("/slow"), 1.0f);
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(*result);
    // 1 s at 60 frames a second, counted in frame time, not wall time.
    EXPECT_GE(frames, 60);
    // The few frames of slack cover starting and finishing; a 0.5 s limit likewise gives 30 to 33
    // below.
    EXPECT_LE(frames, 63);
    EXPECT_EQ(engine::HttpClient::Get().InFlight(), 0u);  // released and aborted

    auto [half, halfFrames] = Run(server.Url("/slow"), 0.5f);
    // A missing result counts as true here, so it fails the expectation as well.
    EXPECT_FALSE(half.value_or(true));
    EXPECT_GE(halfFrames, 30);
    EXPECT_LE(halfFrames, 33);
}

TEST_F(WebUtilTest, NoCallbackOnceTheOwnerIsGone) {
    testsupport::Route slow;
    slow.body = "late";
    slow.delaySeconds = 0.3;
    server.SetRoute("/slow", slow);
    bool called = false;
    owner->StartRoutine(WebUtil::DoServerRequest(engine::HttpClient::Get().Get(server.Url("/slow")),
                                                 [&called](bool) { called = true; }, 5.0f));
    // The owner goes while its routine is still waiting for the delayed answer.
    engine::Node::Destroy(owner->node());
    // 60 frames are 1 s of frame time, below the 5 s limit, so a time-out cannot be what calls
    // back here.
    for (int i = 0; i < 60; ++i) {
        engine->Step();
        engine::HttpClient::Get().Wait(10);
    }
    EXPECT_FALSE(called);
}

}  // namespace
