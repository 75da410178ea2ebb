// The content server (quibbly-content serve) against a small hand-made tree.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "support/ContentTestKit.h"

namespace fs = std::filesystem;
using namespace testkit;

namespace {

// One tree is written for the whole suite and only read by the tests, while each test starts a
// server of its own. Options and request counts therefore never carry over from one test to the
// next.
class ContentServerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        tmp_ = new TempDir("serve");
        fs::path root = tmp_->path() / "root";
        WriteAll(root / "WordServer/Quibbly/levelUpdate/LevelUpdate.json", "{\"LevelUpdate\":{}}\n");
        WriteAll(root / "a b.txt", "spaced");
        std::string pic;
        // 131 is odd, so the sequence runs through all 256 byte values before it repeats: 7, 138,
        // 13 and so on. The body thus holds zero bytes and line ends, and a server or client that
        // treats it as text would spoil it. At 70000 bytes it is also longer than 65536.
        for (int i = 0; i < 70000; ++i) pic += static_cast<char>((i * 131 + 7) & 0xFF);
        WriteAll(root / "sub/pic.webp", pic);
        fs::create_directories(root / "dir");
        // The secret lies beside the root, not in it, so "/../secret.txt" would reach it if dot
        // segments were followed. The link inside the root leads to the same file without any dots
        // in the request.
        WriteAll(tmp_->path() / "secret.txt", "outside the root");
        fs::create_symlink(tmp_->path() / "secret.txt", root / "link");
        // Kept in memory as the expected body, so that the tests need not read the file again.
        picture_ = pic;
        root_ = root;
    }
    static void TearDownTestSuite() {
        delete tmp_;
        tmp_ = nullptr;
    }
    static TempDir* tmp_;
    static fs::path root_;
    static std::string picture_;
};

TempDir* ContentServerTest::tmp_ = nullptr;
fs::path ContentServerTest::root_;
std::string ContentServerTest::picture_;

TEST_F(ContentServerTest, ServesFilesWithLengthAndType) {
    ContentServer server(root_);
    // The paths cover a percent-encoded space, a query that must not count as part of the file
    // name, and a double slash with a "." segment, which must lead to the same file as the plain
    // path.
    struct Case {
        const char* path;
        std::string body;
        const char* type;
    } cases[] = {
        {"/WordServer/Quibbly/levelUpdate/LevelUpdate.json", "{\"LevelUpdate\":{}}\n", "application/json"},
        {"/a%20b.txt", "spaced", "text/plain; charset=utf-8"},
        {"/sub/pic.webp", picture_, "image/webp"},
        {"/sub/pic.webp?v=2", picture_, "image/webp"},
        {"//sub/./pic.webp", picture_, "image/webp"},
    };
    for (const auto& c : cases) {
        HttpResponse r = HttpGet(server.port(), c.path);
        // A missing answer ends the test here, so that a connection failure is not reported as a
        // wrong status or body.
        ASSERT_TRUE(r.answered) << c.path;
        EXPECT_EQ(r.status, 200) << c.path;
        EXPECT_EQ(r.body, c.body) << c.path;
        EXPECT_EQ(r.headers["content-length"], std::to_string(c.body.size())) << c.path;
        EXPECT_EQ(r.headers["content-type"], c.type) << c.path;
    }
}

TEST_F(ContentServerTest, AnswersNotFoundForMissingFoldersAndEscapes) {
    ContentServer server(root_);
    // These are a missing file, folders with and without a closing slash, climbs out of the root
    // in plain and percent-encoded form, the link, an encoded zero byte, backslashes and a
    // malformed escape. For instance "/sub/../../secret.txt" goes into sub, back to the root and
    // then one folder above it. All must get the same 404.
    const char* paths[] = {"/missing.txt", "/", "/dir", "/dir/", "/WordServer/Quibbly/",
                           "/../secret.txt", "/sub/../../secret.txt", "/%2e%2e/secret.txt", "/sub/%2E%2E/%2E%2E/secret.txt",
                           "/link", "/a%00b.txt", "/sub\\..\\..\\secret.txt", "/%zz"};
    for (const char* p : paths) {
        HttpResponse r = HttpGet(server.port(), p);
        ASSERT_TRUE(r.answered) << p;
        EXPECT_EQ(r.status, 404) << p;
        // "outside" is the first word of secret.txt, so its absence shows that the file's text was
        // not sent along with the 404.
        EXPECT_EQ(r.body.find("outside"), std::string::npos) << p;
        EXPECT_EQ(r.headers["content-length"], std::to_string(r.body.size())) << p;
    }
}

TEST_F(ContentServerTest, HeadGivesHeadersOnlyAndOtherMethodsAreRefused) {
    ContentServer server(root_);
    HttpResponse head = HttpGet(server.port(), "/sub/pic.webp", "HEAD");
    EXPECT_EQ(head.status, 200);
    // HEAD has to announce the length that GET would send, here 70000, although no body follows.
    EXPECT_EQ(head.headers["content-length"], std::to_string(picture_.size()));
    EXPECT_TRUE(head.body.empty());
    HttpResponse post = HttpGet(server.port(), "/sub/pic.webp", "POST");
    EXPECT_EQ(post.status, 405);
    EXPECT_EQ(post.headers["allow"], "GET, HEAD");
    // The request line has neither a path nor a version, so it is refused as malformed with 400
    // and not as an unsupported method with 405.
    HttpResponse junk = RawHttp(server.port(), "HELLO\r\n\r\n");
    EXPECT_EQ(junk.status, 400);
}

TEST_F(ContentServerTest, FailsEveryKthRequestWhenAsked) {
    // The requests are sent one after another to a fresh server, so the count is predictable: with
    // 2, the second and the fourth fail.
    ContentServer server(root_, {"--fail-every", "2"});
    std::vector<int> statuses;
    for (int i = 0; i < 4; ++i) statuses.push_back(HttpGet(server.port(), "/a%20b.txt").status);
    EXPECT_EQ(statuses, (std::vector<int>{200, 500, 200, 500}));
}

TEST_F(ContentServerTest, CutsBodiesShortWhenAsked) {
    // With 1 every answer is cut. The header still promises the full length, which is how a client
    // can tell that the body is incomplete; what did arrive must be an unchanged beginning of the
    // picture.
    ContentServer server(root_, {"--cut-every", "1"});
    HttpResponse r = HttpGet(server.port(), "/sub/pic.webp");
    ASSERT_TRUE(r.answered);
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.headers["content-length"], std::to_string(picture_.size()));
    EXPECT_LT(r.body.size(), picture_.size());
    EXPECT_EQ(r.body, picture_.substr(0, r.body.size()));
}

TEST_F(ContentServerTest, ResetsConnectionsWhenAsked) {
    ContentServer server(root_, {"--reset-every", "2"});
    EXPECT_EQ(HttpGet(server.port(), "/a%20b.txt").status, 200);
    HttpResponse r = HttpGet(server.port(), "/a%20b.txt");
    // The second request must end in a connection reset without any answer. The two flags together
    // tell this from an error status and from a plain close.
    EXPECT_FALSE(r.answered);
    EXPECT_TRUE(r.reset);
}

TEST_F(ContentServerTest, DelayedAnswersStillArriveWhole) {
    ContentServer server(root_, {"--delay-ms", "150"});
    HttpResponse r = HttpGet(server.port(), "/sub/pic.webp");
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, picture_);
}

TEST_F(ContentServerTest, ServesManyClientsAtOnce) {
    ContentServer server(root_);
    std::vector<std::thread> threads;
    // The threads only count their successes, and the single check comes after all of them are
    // joined: 8 threads with 10 requests each make 80. The counter is atomic because the threads
    // raise it at the same time.
    std::atomic<int> good{0};
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 10; ++i) {
                HttpResponse r = HttpGet(server.port(), "/sub/pic.webp");
                if (r.status == 200 && r.body == picture_) ++good;
            }
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(good.load(), 80);
}

TEST_F(ContentServerTest, RefusesARootThatIsNotAFolder) {
    // Port 0 asks the system for a free port, so the refusal cannot come from a port already in
    // use.
    RunResult r = RunContentTool({"serve", "--root", (root_ / "missing").string(), "--port", "0"});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.err.find("root is not a folder"), std::string::npos);
}

}  // namespace

// The root is an existing folder, so only the number can be the reason for the refusal.
TEST(ContentServer, OutOfRangeOrMalformedNumbersAreRefused) {
    TempDir root("serve_ports");
    // The highest port is 65535, so 65536 is the first value out of range. "80x" begins with a
    // valid number and must be refused as a whole, not read as 80.
    for (const char* port : {"99999", "65536", "-1", "80x", ""}) {
        SCOPED_TRACE(port);
        RunResult r = RunContentTool({"serve", "--root", root.path().string(), "--port", port});
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.err.find("--port"), std::string::npos) << r.err;
    }
    // The other numeric options follow the same rule: 1e3 is not accepted as a way of writing
    // 1000.
    RunResult r = RunContentTool({"serve", "--root", root.path().string(), "--port", "0", "--delay-ms", "1e3"});
    EXPECT_EQ(r.exitCode, 2);
}
