#include "engine/Http.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "engine/desktop/Curl.h"
#include "support/LoopbackServer.h"

using engine::HttpClient;
using engine::HttpRequest;
using testsupport::LoopbackServer;
using testsupport::Route;

namespace {

class HttpTest : public ::testing::Test {
protected:
    // Spins the frame loop until `pred` holds; the bound only keeps a broken
    // build from hanging.
    bool RunUntil(const std::function<bool()>& pred) {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!pred()) {
            if (std::chrono::steady_clock::now() > end) return false;
            client_.Poll();
            client_.Wait(10);
        }
        return true;
    }
    bool Finish(const std::shared_ptr<HttpRequest>& r) {
        bool ok = RunUntil([&] { return r->done(); });
        client_.Poll();  // deliver the callback
        return ok;
    }

    LoopbackServer server_;
    HttpClient client_;
};

TEST_F(HttpTest, GetDeliversBodyAndLength) {
    const std::string payload = std::string("binary\0body\xff", 12) + std::string(100000, 'x');
    server_.SetRoute("/level.webp", Route{200, payload});
    auto r = client_.Get(server_.Url("/level.webp"));
    int calls = 0;
    // The callback may keep the request alive; it is released after it runs.
    r->onDone = [&calls, keep = r](HttpRequest& done) {
        ++calls;
        EXPECT_EQ(&done, keep.get());
    };
    EXPECT_FALSE(r->done());
    EXPECT_EQ(client_.InFlight(), 1u);
    ASSERT_TRUE(Finish(r));
    EXPECT_EQ(r->responseCode(), 200);
    EXPECT_EQ(r->text(), payload);
    EXPECT_EQ(r->contentLength(), (long long)payload.size());
    EXPECT_EQ(r->bytesReceived(), payload.size());
    EXPECT_FALSE(r->isNetworkError());
    EXPECT_FALSE(r->isHttpError());
    EXPECT_EQ(r->error(), "");
    EXPECT_EQ(r->progress(), 1.0f);
    EXPECT_EQ(client_.InFlight(), 0u);
    client_.Poll();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(r.use_count(), 1);
}

// A window loads libcurl on another thread: requests made meanwhile wait for
// it without holding the frame up, then run as any other; one aborted or
// dropped while waiting never goes out.
TEST_F(HttpTest, RequestsMadeWhileTheLibraryLoadsStartOnceItIsThere) {
    server_.SetRoute("/a", Route{200, "first"});
    engine::desktop::LoadCurlAhead();
    auto a = client_.Get(server_.Url("/a"));
    auto aborted = client_.Get(server_.Url("/a"));
    client_.Get(server_.Url("/a")).reset();
    EXPECT_EQ(client_.InFlight(), 2u);
    aborted->Abort();
    EXPECT_TRUE(aborted->isNetworkError());
    ASSERT_TRUE(Finish(a));
    EXPECT_EQ(a->responseCode(), 200);
    EXPECT_EQ(a->text(), "first");
    EXPECT_EQ(server_.Hits("/a"), 1);
    EXPECT_EQ(client_.InFlight(), 0u);
}

TEST_F(HttpTest, BodyWithoutLengthHeader) {
    Route route{200, "streamed to the close"};
    route.sendContentLength = false;
    server_.SetRoute("/list", route);
    auto r = client_.Get(server_.Url("/list"));
    ASSERT_TRUE(Finish(r));
    EXPECT_EQ(r->text(), "streamed to the close");
    EXPECT_EQ(r->contentLength(), std::nullopt);
}

TEST_F(HttpTest, NotFoundIsAnHttpErrorNotANetworkError) {
    auto r = client_.Get(server_.Url("/nothing-here"));
    ASSERT_TRUE(Finish(r));
    EXPECT_EQ(r->responseCode(), 404);
    EXPECT_TRUE(r->isHttpError());
    EXPECT_FALSE(r->isNetworkError());
    EXPECT_NE(r->error(), "");
    EXPECT_EQ(r->text(), "not found");
}

TEST_F(HttpTest, RefusedConnectionIsANetworkError) {
    auto r = client_.Get("http://127.0.0.1:" + std::to_string(LoopbackServer::UnusedPort()) + "/x");
    bool called = false;
    r->onDone = [&](HttpRequest&) { called = true; };
    ASSERT_TRUE(Finish(r));
    EXPECT_TRUE(called);
    EXPECT_TRUE(r->isNetworkError());
    EXPECT_FALSE(r->isHttpError());
    EXPECT_EQ(r->responseCode(), 0);
    EXPECT_EQ(r->result(), CURLE_COULDNT_CONNECT);
    EXPECT_NE(r->error(), "");
}

TEST_F(HttpTest, UnsupportedSchemeFailsCleanly) {
    auto r = client_.Get("file:///etc/hostname");
    ASSERT_TRUE(Finish(r));
    EXPECT_TRUE(r->isNetworkError());
    EXPECT_TRUE(r->body().empty());
}

TEST_F(HttpTest, RequestsRunConcurrently) {
    // The server answers only once all three are waiting at the same time.
    Route route{200, "together"};
    route.gather = 3;
    server_.SetRoute("/gather", route);
    std::vector<std::shared_ptr<HttpRequest>> rs;
    int completed = 0;
    for (int i = 0; i < 3; ++i) {
        rs.push_back(client_.Get(server_.Url("/gather")));
        rs.back()->onDone = [&](HttpRequest&) { ++completed; };
    }
    EXPECT_EQ(client_.InFlight(), 3u);
    ASSERT_TRUE(RunUntil([&] { return completed == 3; }));
    for (auto& r : rs) {
        EXPECT_EQ(r->responseCode(), 200);
        EXPECT_EQ(r->text(), "together");
    }
}

TEST_F(HttpTest, DroppingTheLastReferenceAbortsTheTransfer) {
    Route slow{200, "late"};
    slow.delaySeconds = 30;
    server_.SetRoute("/slow", slow);
    bool called = false;
    auto r = client_.Get(server_.Url("/slow"));
    r->onDone = [&](HttpRequest&) { called = true; };
    ASSERT_TRUE(RunUntil([&] { return server_.Hits("/slow") == 1; }));
    r.reset();
    EXPECT_EQ(client_.InFlight(), 0u);
    for (int i = 0; i < 5; ++i) client_.Poll();
    EXPECT_FALSE(called);
}

TEST_F(HttpTest, AbortAndCancelAllComplete) {
    Route slow{200, "late"};
    slow.delaySeconds = 30;
    server_.SetRoute("/slow", slow);
    auto a = client_.Get(server_.Url("/slow"));
    auto b = client_.Get(server_.Url("/slow"));
    auto c = client_.Get(server_.Url("/slow"));
    int calls = 0;
    for (auto* r : {&a, &b, &c}) (*r)->onDone = [&](HttpRequest&) { ++calls; };
    client_.Poll();
    a->Abort();
    EXPECT_TRUE(a->done());
    EXPECT_TRUE(a->isNetworkError());
    EXPECT_EQ(calls, 0);  // never from inside Abort
    client_.Poll();
    EXPECT_EQ(calls, 1);
    client_.CancelAll();
    EXPECT_EQ(client_.InFlight(), 0u);
    EXPECT_TRUE(b->done() && c->done());
    client_.Poll();
    EXPECT_EQ(calls, 3);
}

TEST_F(HttpTest, TimeoutEndsTheRequest) {
    Route slow{200, "late"};
    slow.delaySeconds = 30;
    server_.SetRoute("/slow", slow);
    auto r = client_.Get(server_.Url("/slow"), 0.3);
    ASSERT_TRUE(Finish(r));
    EXPECT_TRUE(r->isNetworkError());
    EXPECT_EQ(r->result(), CURLE_OPERATION_TIMEDOUT);
    EXPECT_EQ(r->responseCode(), 0);
}

TEST_F(HttpTest, RequestMayOutliveItsClient) {
    Route slow{200, "late"};
    slow.delaySeconds = 30;
    server_.SetRoute("/slow", slow);
    std::shared_ptr<HttpRequest> r;
    {
        HttpClient other;
        r = other.Get(server_.Url("/slow"));
        other.Poll();
    }
    EXPECT_TRUE(r->done());
    EXPECT_TRUE(r->isNetworkError());
    r->Abort();  // harmless now
}

}  // namespace
