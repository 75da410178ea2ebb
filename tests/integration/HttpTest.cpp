/*
 * Drives the HTTP client against real sockets on the loopback address and checks what a request
 * reports at its end: status, body, length, result code and callback. A test makes a request, then
 * polls the client until it is done; callbacks run from Poll, so nothing is delivered without it.
 * One server takes routes with delays and counts hits, the other sends raw bytes so that broken
 * answers can be spelled out exactly. Results are libcurl codes even for plain http, which runs
 * without that library. The last tests check proxy choice and URL handling with no connection at
 * all.
 */
#include "engine/Http.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/desktop/Curl.h"
#include "engine/desktop/PlainHttp.h"
#include "support/LoopbackServer.h"

using engine::HttpClient;
using engine::HttpRequest;
using testsupport::LoopbackServer;
using testsupport::Route;

namespace {

// Answers a request for a path with canned bytes, then hangs up (or, held,
// keeps the line open until it stops). A peer that does not speak HTTP first
// (a TLS handshake) is hung up on at once. One connection at a time.
class CannedServer {
public:
    CannedServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // Zeroed, so the port is 0 and bind picks a free one; getsockname reads the choice back
        // below. Servers in parallel test runs therefore do not collide.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), len) != 0 || ::listen(fd_, 8) != 0)
            throw std::runtime_error("cannot listen");
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        // Started last, when the socket already listens and all members are built, so a client may
        // connect as soon as the constructor returns.
        thread_ = std::thread([this] { Loop(); });
    }
    ~CannedServer() {
        stop_ = true;
        // The thread polls and accepts on the socket until it sees the stop flag, so it must have
        // ended before the socket is closed.
        thread_.join();
        ::close(fd_);
    }
    // A second answer for the same path replaces the first, which lets a table of cases reuse one
    // path. The lock is needed because the server thread reads the map.
    void Answer(const std::string& path, std::string bytes, bool held = false) {
        std::lock_guard lock(mutex_);
        answers_[path] = {std::move(bytes), held};
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    int port() const { return port_; }
    // Returns a copy made under the lock, so the caller can inspect it while the thread goes on
    // recording.
    std::vector<std::string> Requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    // Waits for input for at most 100 rounds of 20 ms, about 2 s, and gives up sooner when the
    // server stops. A closed peer also counts as ready; the recv that follows then returns 0.
    bool Ready(int fd) {
        for (int i = 0; i < 100 && !stop_; ++i) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) > 0) return true;
        }
        return false;
    }
    void Loop() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            // The short timeout brings the loop back to the stop flag about every 20 ms; a
            // blocking accept would leave the destructor waiting in join.
            if (::poll(&p, 1, 20) <= 0) continue;
            int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (c < 0) continue;
            std::string request;
            char buf[4096];
            // A request head may arrive in pieces, so reading goes on until its blank line is in
            // the collected text.
            while (request.find("\r\n\r\n") == std::string::npos && Ready(c)) {
                ssize_t n = ::recv(c, buf, sizeof buf, 0);
                // An HTTP method starts with a capital letter, while a TLS handshake starts with
                // byte 0x16. In that case the request stays empty, so it is neither recorded nor
                // answered. The cast matters because isupper is undefined for negative values.
                if (n <= 0 || (request.empty() && !std::isupper(static_cast<unsigned char>(buf[0])))) break;
                request.append(buf, size_t(n));
            }
            // Takes what lies between the method and the next space. For "GET /r HTTP/1.1" that
            // space is at index 6, so two characters from index 4 give "/r".
            std::string path = request.size() > 4 ? request.substr(4, request.find(' ', 4) - 4) : "";
            std::pair<std::string, bool> answer;
            {
                // The lock covers only the lookup and is released before sending, so a slow or
                // held connection does not block Answer or Requests.
                std::lock_guard lock(mutex_);
                if (!request.empty()) requests_.push_back(request);
                // An unknown path leaves the answer empty, and the client sees the connection
                // close without a byte.
                if (request.starts_with("GET ") && answers_.count(path)) answer = answers_[path];
            }
            for (size_t sent = 0; sent < answer.first.size();) {
                // send may take only part of the data, hence the loop. The client may hang up
                // early, as when a body passes its limit; MSG_NOSIGNAL turns that into an error
                // return instead of a signal that would end the process.
                ssize_t n = ::send(c, answer.first.data() + sent, answer.first.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += size_t(n);
            }
            while (answer.second && !stop_) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            ::close(c);
        }
    }

    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    // Mutable so that the const Requests can lock it.
    mutable std::mutex mutex_;
    std::map<std::string, std::pair<std::string, bool>> answers_;
    std::vector<std::string> requests_;
};

// Linux lists the files mapped into the process here, so a shared libcurl shows up by its path
// once it has been loaded.
bool LibcurlLoaded() {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.find("/libcurl") != std::string::npos) return true;
    return false;
}

class HttpTest : public ::testing::Test {
protected:
    // Spins the frame loop until `pred` holds; the bound only keeps a broken
    // build from hanging.
    bool RunUntil(const std::function<bool()>& pred) {
        // A steady clock, so a change of the system time can neither shorten nor stretch the 20 s.
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!pred()) {
            if (std::chrono::steady_clock::now() > end) return false;
            client_.Poll();
            client_.Wait(10);
        }
        return true;
    }
    // done() can turn true before the callback has run, so one more Poll follows. After this
    // returns true, a test may check both the request and what its callback did.
    bool Finish(const std::shared_ptr<HttpRequest>& r) {
        bool ok = RunUntil([&] { return r->done(); });
        client_.Poll();  // deliver the callback
        return ok;
    }

    LoopbackServer server_;
    // Declared after the server and so destroyed before it: transfers still running end while
    // their peer is there.
    HttpClient client_;
};

TEST_F(HttpTest, GetDeliversBodyAndLength) {
    // The length of 12 is given because the text holds a zero byte; without it the string would
    // stop after "binary". With the filler the body has 100012 bytes, too many to count on a
    // single read.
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
    // The extra Poll above must not deliver the same completion again.
    EXPECT_EQ(calls, 1);
    // Only the local pointer is left. Had the client kept the callback, its captured copy would
    // make the request own itself and it would never be freed.
    EXPECT_EQ(r.use_count(), 1);
}

// While libcurl loads on another thread, plain http requests go on without
// it; one aborted or dropped before it went out never reaches the server.
TEST_F(HttpTest, RequestsMadeWhileTheLibraryLoadsStartOnceItIsThere) {
    server_.SetRoute("/a", Route{200, "first"});
    engine::desktop::LoadCurlAhead();
    auto a = client_.Get(server_.Url("/a"));
    auto aborted = client_.Get(server_.Url("/a"));
    // The returned pointer is the only reference, so the request is gone at once; that is why two
    // and not three are in flight below.
    client_.Get(server_.Url("/a")).reset();
    EXPECT_EQ(client_.InFlight(), 2u);
    // Aborted before the first Poll, so it never goes out. Together with the dropped one, this
    // leaves a single hit on the server.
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
    // An unknown length is reported as no value, which keeps it apart from a known length of zero.
    EXPECT_EQ(r->contentLength(), std::nullopt);
}

TEST_F(HttpTest, NotFoundIsAnHttpErrorNotANetworkError) {
    auto r = client_.Get(server_.Url("/nothing-here"));
    ASSERT_TRUE(Finish(r));
    EXPECT_EQ(r->responseCode(), 404);
    EXPECT_TRUE(r->isHttpError());
    EXPECT_FALSE(r->isNetworkError());
    EXPECT_NE(r->error(), "");
    // The body of an error answer is kept and can still be read.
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
    // No answer came, so the status is 0; the reason is in the result code and the error text.
    EXPECT_EQ(r->responseCode(), 0);
    EXPECT_EQ(r->result(), CURLE_COULDNT_CONNECT);
    EXPECT_NE(r->error(), "");
}

TEST_F(HttpTest, UnsupportedSchemeFailsCleanly) {
    auto r = client_.Get("file:///etc/hostname");
    ASSERT_TRUE(Finish(r));
    EXPECT_TRUE(r->isNetworkError());
    // The URL names a local file, so an empty body shows that nothing of it was read.
    EXPECT_TRUE(r->body().empty());
}

TEST_F(HttpTest, RequestsRunConcurrently) {
    // The server answers only once all three are waiting at the same time.
    Route route{200, "together"};
    // A client that ran its requests one after another would never bring three together and would
    // fail at the 20 s bound.
    route.gather = 3;
    server_.SetRoute("/gather", route);
    std::vector<std::shared_ptr<HttpRequest>> rs;
    int completed = 0;
    for (int i = 0; i < 3; ++i) {
        rs.push_back(client_.Get(server_.Url("/gather")));
        rs.back()->onDone = [&](HttpRequest&) { ++completed; };
    }
    EXPECT_EQ(client_.InFlight(), 3u);
    // Waits for the callbacks and not for done(), so all three are known to have been delivered.
    ASSERT_TRUE(RunUntil([&] { return completed == 3; }));
    for (auto& r : rs) {
        EXPECT_EQ(r->responseCode(), 200);
        EXPECT_EQ(r->text(), "together");
    }
}

TEST_F(HttpTest, DroppingTheLastReferenceAbortsTheTransfer) {
    Route slow{200, "late"};
    // Longer than the 20 s bound of RunUntil, so the late answer cannot be what ends the wait.
    slow.delaySeconds = 30;
    server_.SetRoute("/slow", slow);
    bool called = false;
    auto r = client_.Get(server_.Url("/slow"));
    r->onDone = [&](HttpRequest&) { called = true; };
    // Waits until the server has seen the request, so that dropping it cuts a transfer already
    // under way.
    ASSERT_TRUE(RunUntil([&] { return server_.Hits("/slow") == 1; }));
    r.reset();
    EXPECT_EQ(client_.InFlight(), 0u);
    for (int i = 0; i < 5; ++i) client_.Poll();
    // Unlike Abort, dropping the request delivers no callback, even after further polls.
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
    // Abort finishes the request at once but leaves its callback to the next Poll, so the caller's
    // code is not entered in the middle of its own call.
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
    // One callback from the abort and two from CancelAll. Request a had already been delivered and
    // is not called again.
    EXPECT_EQ(calls, 3);
}

TEST_F(HttpTest, TimeoutEndsTheRequest) {
    Route slow{200, "late"};
    slow.delaySeconds = 30;
    server_.SetRoute("/slow", slow);
    // 0.3 s allowed against an answer held back for 30 s.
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
        // Gets the transfer going, so the client is destroyed at the end of the block with work in
        // progress. Its destructor must then complete the request, as nobody can poll it any more.
        other.Poll();
    }
    EXPECT_TRUE(r->done());
    EXPECT_TRUE(r->isNetworkError());
    // The request is finished and its client destroyed, so this must not reach for the client.
    r->Abort();  // harmless now
}

// What a server may answer, framed every way it can be or broken, and what the
// request makes of it.
TEST_F(HttpTest, ResponsesAreReadByTheirFramingAndBrokenOnesFailCleanly) {
    struct Case {
        const char* name;
        std::string answer;
        // 0 sets no limit.
        std::size_t maxBody;
        CURLcode result;
        // 0 whenever the transfer failed, even if the answer began with a valid 200, as in "short
        // body".
        long status;
        std::string body;
        std::string error;  // a part of it
    };
    // 1000 bytes are 3e8 in hexadecimal, the chunk size used in "too large in chunks".
    const std::string big(1000, 'x');
    // In "chunked" the sizes 5 and 7 give "hello" and ", world"; the extension after the semicolon
    // and the trailer are dropped. "short body" announces 10 bytes and sends 3, hence "7 bytes
    // remaining". "at the limit" shows that a body of exactly the maximum still passes.
    const std::vector<Case> cases = {
        {"chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n7;x=1\r\n, world\r\n"
                    "0\r\nTrailer: t\r\n\r\n",
         0, CURLE_OK, 200, "hello, world", ""},
        {"until close", "HTTP/1.0 200 OK\r\nConnection: close\r\n\r\nto the close", 0, CURLE_OK, 200,
         "to the close", ""},
        {"interim answer, bare line ends, bytes past the length",
         "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\nContent-Length: 3\n\nabcdef", 0, CURLE_OK, 200, "abc", ""},
        {"not found", "HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\n\r\ngone", 0, CURLE_OK, 404, "gone",
         "HTTP/1.1 404 Not Found"},
        {"short body", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc", 0, CURLE_PARTIAL_FILE, 0, "abc",
         "7 bytes remaining"},
        {"chunks cut off", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhel", 0, CURLE_PARTIAL_FILE, 0,
         "hel", "outstanding read data"},
        {"bad chunk size", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", 0, CURLE_RECV_ERROR, 0,
         "", "malformed chunk size"},
        {"malformed status line", "HTTP/1.1 OK\r\n\r\nbody", 0, CURLE_WEIRD_SERVER_REPLY, 0, "",
         "malformed status line"},
        {"not http", "SSH-2.0-server\r\n", 0, CURLE_WEIRD_SERVER_REPLY, 0, "", "malformed status line"},
        {"header without a colon", "HTTP/1.1 200 OK\r\nnonsense\r\n\r\n", 0, CURLE_WEIRD_SERVER_REPLY, 0, "",
         "malformed header line"},
        {"two lengths", "HTTP/1.1 200 OK\r\nContent-Length: 3\r\nContent-Length: 4\r\n\r\nabcd", 0,
         CURLE_WEIRD_SERVER_REPLY, 0, "", "Content-Length"},
        {"endless head", "HTTP/1.1 200 OK\r\nX-Long: " + std::string(70000, 'a'), 0, CURLE_WEIRD_SERVER_REPLY, 0, "",
         "head larger"},
        {"nothing", "", 0, CURLE_GOT_NOTHING, 0, "", "Empty reply"},
        {"too large by its length", "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n" + big, 100, CURLE_WRITE_ERROR,
         0, "", "body larger than 100 bytes"},
        {"too large until close", "HTTP/1.1 200 OK\r\n\r\n" + big, 100, CURLE_WRITE_ERROR, 0, "",
         "body larger than 100 bytes"},
        {"too large in chunks", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3e8\r\n" + big + "\r\n0\r\n\r\n",
         100, CURLE_WRITE_ERROR, 0, "", "body larger than 100 bytes"},
        {"at the limit", "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n" + big, 1000, CURLE_OK, 200, big, ""},
    };
    CannedServer server;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.Answer("/r", c.answer);
        engine::HttpLimits limits;
        limits.maxBodyBytes = c.maxBody;
        auto r = client_.Get(server.Url("/r"), limits);
        ASSERT_TRUE(Finish(r));
        EXPECT_EQ(r->result(), c.result) << r->error();
        EXPECT_EQ(r->responseCode(), c.status);
        // How much of an oversized body is kept before the transfer is cut is left open, so it is
        // not compared.
        if (c.result != CURLE_WRITE_ERROR) {
            EXPECT_EQ(r->text(), c.body);
        }
        EXPECT_NE(r->error().find(c.error), std::string::npos) << r->error();
        // Searching for an empty text succeeds on any error, so the check above proves nothing for
        // the good cases. This one demands that they report no error.
        EXPECT_EQ(r->error().empty(), c.error.empty()) << r->error();
    }
}

TEST_F(HttpTest, RedirectsAreFollowedRelativeAndAbsolute) {
    CannedServer server;
    // The relative target replaces the last part of the path, so "/dir/a" leads to "/dir/b?x=1".
    server.Answer("/dir/a", "HTTP/1.1 302 Found\r\nLocation: b?x=1\r\nContent-Length: 5\r\n\r\nmoved");
    server.Answer("/dir/b?x=1", "HTTP/1.1 301 Moved\r\nLocation: " + server.Url("/final") + "\r\n\r\nold body");
    server.Answer("/final", "HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\ndone");
    // The fragment is for the client only; the first recorded request line must not contain it.
    auto r = client_.Get(server.Url("/dir/a#part"));
    ASSERT_TRUE(Finish(r));
    EXPECT_EQ(r->result(), CURLE_OK) << r->error();
    EXPECT_EQ(r->responseCode(), 200);
    EXPECT_EQ(r->text(), "done");
    // The length belongs to the final answer, not the 5 announced by the first redirect; the
    // redirect bodies must not appear in the text either.
    EXPECT_EQ(r->contentLength(), 4);
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 3u);
    // The first request is compared to the byte, so a change in the headers or their order shows
    // up here. The other two are checked only by their request line.
    EXPECT_EQ(requests[0],
              "GET /dir/a HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(server.port()) +
                  "\r\nUser-Agent: Quibbly/1.0\r\nAccept: */*\r\nAccept-Encoding: identity\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(requests[1].substr(0, 20), "GET /dir/b?x=1 HTTP/");
    EXPECT_EQ(requests[2].substr(0, 16), "GET /final HTTP/");

    struct Bad {
        const char* location;
        CURLcode result;
    };
    server.Answer("/loop", "HTTP/1.1 307 Again\r\nLocation: /loop\r\n\r\n");
    server.Answer("/file", "HTTP/1.1 302 Found\r\nLocation: file:///etc/hostname\r\n\r\n");
    for (auto [path, result] : {Bad{"/loop", CURLE_TOO_MANY_REDIRECTS}, Bad{"/file", CURLE_UNSUPPORTED_PROTOCOL}}) {
        SCOPED_TRACE(path);
        auto bad = client_.Get(server.Url(path));
        ASSERT_TRUE(Finish(bad));
        EXPECT_EQ(bad->result(), result) << bad->error();
        // When following fails, no body is handed out, so a redirect's own page cannot pass for
        // content.
        EXPECT_TRUE(bad->body().empty());
    }
    // 3 from the good chain, 11 for the loop (the first request and ten redirects followed) and 1
    // for "/file", whose target is refused without another request.
    EXPECT_EQ(server.Requests().size(), 3u + 11u + 1u);
}

TEST_F(HttpTest, AStalledBodyEndsTheRequest) {
    CannedServer server;
    // Held open after 3 of 10 bytes. If the server hung up, the result would be a partial file and
    // not a timeout.
    server.Answer("/stall", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc", true);
    engine::HttpLimits limits;
    limits.stallSeconds = 1;
    auto r = client_.Get(server.Url("/stall"), limits);
    ASSERT_TRUE(Finish(r));
    EXPECT_EQ(r->result(), CURLE_OPERATION_TIMEDOUT) << r->error();
    // What arrived before the stall stays counted.
    EXPECT_EQ(r->bytesReceived(), 3u);
    EXPECT_EQ(r->contentLength(), 10);
}

// A name that is no IP literal is looked up on a thread of its own ("127.1"
// is one the resolver reads as a number, with no name server asked).
TEST_F(HttpTest, AHostNameIsLookedUpBesideTheFrame) {
    CannedServer server;
    server.Answer("/ok", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
    auto r = client_.Get("http://127.1:" + std::to_string(server.port()) + "/ok");
    ASSERT_TRUE(Finish(r));
    EXPECT_EQ(r->result(), CURLE_OK) << r->error();
    EXPECT_EQ(r->text(), "ok");
    ASSERT_EQ(server.Requests().size(), 1u);
    // The Host header carries the name as written in the URL, not the address it was resolved to.
    EXPECT_NE(server.Requests()[0].find("\r\nHost: 127.1:"), std::string::npos);
}

// Plain http never loads libcurl (each test runs in a process of its own);
// https (and a redirect to it) does: the server hangs up on its handshake,
// which only a TLS client reports so.
TEST_F(HttpTest, HttpsGoesThroughLibcurl) {
    CannedServer server;
    server.Answer("/ok", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
    // The state is compared before and after, not with false, so the check also holds if the
    // library was already loaded.
    bool loaded = LibcurlLoaded();
    auto plain = client_.Get(server.Url("/ok"));
    ASSERT_TRUE(Finish(plain));
    EXPECT_EQ(plain->text(), "ok");
    EXPECT_EQ(LibcurlLoaded(), loaded);

    std::string https = "https://127.0.0.1:" + std::to_string(server.port()) + "/secure";
    // Here the request starts as plain http and has to change over to libcurl when the redirect
    // names an https address.
    server.Answer("/up", "HTTP/1.1 301 Moved\r\nLocation: " + https + "\r\n\r\n");
    for (const std::string& url : {https, server.Url("/up")}) {
        SCOPED_TRACE(url);
        auto r = client_.Get(url);
        ASSERT_TRUE(Finish(r));
        EXPECT_EQ(r->result(), CURLE_SSL_CONNECT_ERROR) << r->error();
        EXPECT_TRUE(r->isNetworkError());
        EXPECT_TRUE(LibcurlLoaded());
    }
}

// A proxy in the environment takes plain http to libcurl, unless the host is
// one the proxy is skipped for.
TEST(PlainHttp, ProxiesAreLeftToLibcurl) {
    // A null variable or noProxy is left unset in the environment. The rows show that "*" skips
    // the proxy for every host, that list entries may have spaces and a leading dot, and that case
    // does not matter. "ample.test" does not match "example.test", since a suffix must begin at a
    // dot, and an address range is not applied to a host inside it.
    struct Case {
        const char* variable;
        const char* noProxy;
        const char* host;
        bool proxied;
    };
    for (const Case& c : std::vector<Case>{{nullptr, nullptr, "example.test", false},
                                           {"http_proxy", nullptr, "example.test", true},
                                           {"HTTP_PROXY", nullptr, "example.test", true},
                                           {"all_proxy", nullptr, "example.test", true},
                                           {"http_proxy", "*", "example.test", false},
                                           {"http_proxy", "other.test, .example.test", "cdn.example.test", false},
                                           {"http_proxy", "example.test", "EXAMPLE.test", false},
                                           {"http_proxy", "ample.test", "example.test", true},
                                           {"http_proxy", "10.0.0.0/8", "10.1.2.3", true}}) {
        // Null entries are replaced first, as a string must not be built from a null pointer.
        SCOPED_TRACE(std::string(c.variable ? c.variable : "none") + " " + (c.noProxy ? c.noProxy : "") + " " + c.host);
        // The environment belongs to the whole process, so all spellings are cleared before each
        // case; otherwise the previous case or the machine's own proxy would decide the result.
        for (const char* v : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY", "no_proxy", "NO_PROXY"}) unsetenv(v);
        if (c.variable) setenv(c.variable, "http://127.0.0.1:9", 1);
        if (c.noProxy) setenv("no_proxy", c.noProxy, 1);
        EXPECT_EQ(engine::desktop::ProxiedHttp(c.host), c.proxied);
    }
}

TEST(PlainHttp, UrlsAndLocations) {
    using engine::desktop::ParseHttpUrl;
    // The scheme is accepted in capitals, the brackets around an IPv6 address are taken off the
    // host, and the fragment is dropped from the target.
    auto u = ParseHttpUrl("HTTP://[::1]:8080/a/b?c=d#frag");
    ASSERT_TRUE(u);
    EXPECT_FALSE(u->https);
    EXPECT_EQ(u->host, "::1");
    EXPECT_EQ(u->port, 8080);
    EXPECT_EQ(u->target, "/a/b?c=d");
    // A query straight after the host gets the root path put in front of it, since a request
    // target must start with a slash.
    EXPECT_EQ(ParseHttpUrl("https://host.test?q")->target, "/?q");
    EXPECT_EQ(ParseHttpUrl("https://host.test")->port, 443);
    // Refused are another scheme, an empty host, ports outside 1 to 65535, a user name, and an
    // unclosed bracket. Spaces and line breaks are refused because the target is written into the
    // request head, where a line break would start a header of its own.
    for (const char* bad : {"ftp://host/", "http://", "http://host:0/", "http://host:99999/", "http://us@host/",
                            "http://host/a b", "http://host/a\r\nX: y", "http://[::1/"})
        EXPECT_FALSE(ParseHttpUrl(bad)) << bad;

    using engine::desktop::ResolveLocation;
    // The base has a port, a path and a query, so each row shows which parts survive. "next" drops
    // "page" and the query, "?q=2" keeps the path, and "//other.test/x" takes over only the
    // scheme. The spaces around "/spaced" are trimmed before it is resolved.
    const std::string base = "http://h.test:81/dir/page?q=1";
    for (auto [location, want] : std::vector<std::pair<const char*, const char*>>{
             {"next", "http://h.test:81/dir/next"},
             {"/top", "http://h.test:81/top"},
             {"?q=2", "http://h.test:81/dir/page?q=2"},
             {"//other.test/x", "http://other.test/x"},
             {"https://secure.test/", "https://secure.test/"},
             {" /spaced ", "http://h.test:81/spaced"}})
        EXPECT_EQ(ResolveLocation(base, location), want) << location;
}

}  // namespace
