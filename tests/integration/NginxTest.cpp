// deploy/nginx.conf serves the content tree as the content server does, and
// the browser build beside it. The test runs nginx itself, as the current
// user, with a temporary prefix (laid out as build/ beside build-web/) and a
// free loopback port.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>

#include "state/LevelFormat.h"
#include "support/ContentTestKit.h"

namespace fs = std::filesystem;
using namespace testkit;

namespace {

// Tries four fixed locations first, then the PATH entries in their order, and returns the first
// hit. An empty path means nothing was found, and SetUp turns that into a skip.
fs::path FindNginx() {
    for (const char* p : {"/usr/sbin/nginx", "/usr/bin/nginx", "/usr/local/sbin/nginx", "/usr/local/bin/nginx"})
        if (fs::exists(p)) return p;
    if (const char* path = std::getenv("PATH")) {
        std::istringstream dirs(path);
        std::string d;
        // Empty entries are passed over: "/a::/b" yields "" in the middle, and "" / "nginx" would
        // be a relative path looked up in the working directory.
        while (std::getline(dirs, d, ':'))
            if (!d.empty() && fs::exists(fs::path(d) / "nginx")) return fs::path(d) / "nginx";
    }
    return {};
}

// SetUp only lays out the prefix and its configuration. Each test calls Start itself, so it can
// add files beforehand, and must do so before its first request.
class NginxTest : public ::testing::Test {
protected:
    void SetUp() override {
        nginx = FindNginx();
        if (nginx.empty()) GTEST_SKIP() << "nginx is not installed";
        fs::create_directories(prefix());
        // The shared tree is linked, not copied, so tests must only read through this path. The
        // parent directory has to exist before the link is made.
        fs::create_directory_symlink(SharedSmallTree() / "server", prefix() / "server");
        std::string conf = ReadAll(SourceDir() / "deploy/nginx.conf");
        const std::string listen = "listen 127.0.0.1:8765;";
        auto at = conf.find(listen);
        ASSERT_NE(at, std::string::npos) << "deploy/nginx.conf must listen on 127.0.0.1:8765";
        port = FreeLoopbackPort();
        conf.replace(at, listen.size(), "listen 127.0.0.1:" + std::to_string(port) + ";");
        WriteAll(prefix() / "nginx.conf", conf);
    }
    // "daemon off;" keeps nginx in the foreground, so the process that Child holds is the server
    // itself and not a launcher that exits at once. Waiting for the port keeps the first request
    // from arriving before nginx listens.
    void Start() {
        server = std::make_unique<Child>(std::vector<std::string>{nginx.string(), "-p", prefix().string() + "/", "-c",
                                                                  (prefix() / "nginx.conf").string(), "-e", "stderr",
                                                                  "-g", "daemon off;"},
                                         false);
        ASSERT_TRUE(WaitForPort(port)) << "nginx did not start";
    }
    fs::path prefix() const { return top.path() / "build"; }
    // Each extra header must bring its own "\r\n", since the text is placed straight before the
    // Connection line. Without extras no Accept-Encoding is sent, which gives the uncompressed
    // case.
    HttpResponse Get(const std::string& path, const std::string& headers = "") {
        return RawHttp(port, "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers + "Connection: close\r\n\r\n");
    }

    // Members are destroyed in reverse order, so server goes before top, the directory it runs in.
    TempDir top{"nginx"};
    fs::path nginx;
    int port = 0;
    std::unique_ptr<Child> server;
};

TEST_F(NginxTest, ServesTheContentTree) {
    Start();
    fs::path game = prefix() / "server/WordServer/Quibbly";
    // Picture names come from the tree's own list, and the check below guards the uses of ids[0].
    auto ids = state::ParsePictureList(ReadAll(game / "levelUpdate/Main.txt"));
    ASSERT_FALSE(ids.empty());
    std::vector<std::string> files = {"WordServer/Quibbly.json", "WordServer/Quibbly/levelUpdate/LevelUpdate.json",
                                      "WordServer/Quibbly/levelUpdate/Main.txt",
                                      "WordServer/Quibbly/webp/" + ids[0] + ".webp",
                                      "WordServer/Quibbly/webp/" + ids[0] + "-Modified.webp",
                                      "WordServer/Quibbly/levelConfig/" + ids[0] + ".txt"};
    for (const auto& f : files) {
        HttpResponse r = HttpGet(port, "/" + f);
        EXPECT_EQ(r.status, 200) << f;
        EXPECT_EQ(r.body, ReadAll(prefix() / "server" / f)) << f;
    }
    EXPECT_EQ(HttpGet(port, "/WordServer/Quibbly/webp/" + ids[0] + ".webp").headers["content-type"], "image/webp");
    EXPECT_EQ(HttpGet(port, "/WordServer/Quibbly/webp/missing.webp").status, 404);
    EXPECT_EQ(HttpGet(port, "/WordServer/Quibbly/webp/").status, 404);  // no listing
    // The configuration lies one level above server/, so a 200 here would mean the path had
    // climbed out. The exact refusal is left open.
    EXPECT_NE(HttpGet(port, "/../nginx.conf").status, 200);
    EXPECT_EQ(HttpGet(port, "/nginx.conf").status, 404);  // only the server tree is served
}

// The page at / with its loader, code and data beside the content tree, on
// one origin: wasm with the type streaming compilation needs, page, loader and
// code compressed for a browser that asks; the data package (pictures and
// fonts) and the level files (their length is checked) never.
TEST_F(NginxTest, ServesTheWebBuildBesideIt) {
    fs::path web = top.path() / "build-web";
    fs::create_directories(web);
    std::string page = "<!doctype html><title>q</title>" + std::string(3000, ' ');
    // Script, wasm and data share the same bytes, so a difference in compression comes from how
    // each is served, not from its content.
    std::string code(40000, 'x');
    WriteAll(web / "quibbly.html", page);
    WriteAll(web / "quibbly.js", code);
    WriteAll(web / "quibbly.wasm", code);
    WriteAll(web / "quibbly.data", code);
    Start();

    struct Case {
        const char* path;
        const char* type;
        bool zipped;
    } cases[] = {{"/", "text/html", true},
                 {"/quibbly.js", "text/javascript", true},
                 {"/quibbly.wasm", "application/wasm", true},
                 {"/quibbly.data", "application/octet-stream", false}};
    for (const auto& c : cases) {
        HttpResponse plain = Get(c.path);
        EXPECT_EQ(plain.status, 200) << c.path;
        // A prefix match, so "text/html; charset=utf-8" passes for "text/html".
        EXPECT_EQ(plain.headers["content-type"].rfind(c.type, 0), 0u) << c.path << ": " << plain.headers["content-type"];
        EXPECT_EQ(plain.body, std::string(c.path) == "/" ? page : code) << c.path;
        EXPECT_EQ(plain.headers.count("content-encoding"), 0u) << c.path;
        // With "no-cache" a browser may store the file but must revalidate it before reuse, so a
        // new build is noticed.
        EXPECT_EQ(plain.headers["cache-control"], "no-cache") << c.path;
        HttpResponse zipped = Get(c.path, "Accept-Encoding: gzip\r\n");
        EXPECT_EQ(zipped.status, 200) << c.path;
        if (c.zipped) {
            EXPECT_EQ(zipped.headers["content-encoding"], "gzip") << c.path;
            // For the 40000 byte files the compressed body must stay under 10000 bytes, which runs
            // of one character easily allow.
            EXPECT_LT(zipped.body.size(), plain.body.size() / 4) << c.path;
        } else {
            EXPECT_EQ(zipped.headers.count("content-encoding"), 0u) << c.path;
            EXPECT_EQ(zipped.body, plain.body) << c.path;
        }
    }
    fs::path game = prefix() / "server/WordServer/Quibbly";
    HttpResponse list = Get("/WordServer/Quibbly/levelUpdate/Main.txt", "Accept-Encoding: gzip\r\n");
    EXPECT_EQ(list.headers.count("content-encoding"), 0u);
    EXPECT_EQ(list.body, ReadAll(game / "levelUpdate/Main.txt"));
    EXPECT_EQ(Get("/quibbly.css").status, 404);
    EXPECT_NE(Get("/../build/nginx.conf").status, 200);
    // "%2f" is an encoded slash: decoded, the path names a file that does exist, so only a refusal
    // to climb avoids a 200.
    EXPECT_NE(Get("/..%2fbuild-web/quibbly.js").status, 200);
}

}  // namespace
