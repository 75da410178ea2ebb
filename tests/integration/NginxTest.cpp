// deploy/nginx.conf serves the content tree as the content server does. The
// test runs nginx itself, as the current user, with a temporary prefix and a
// free loopback port.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "state/LevelFormat.h"
#include "support/ContentTestKit.h"

namespace fs = std::filesystem;
using namespace testkit;

namespace {

fs::path FindNginx() {
    for (const char* p : {"/usr/sbin/nginx", "/usr/bin/nginx", "/usr/local/sbin/nginx", "/usr/local/bin/nginx"})
        if (fs::exists(p)) return p;
    if (const char* path = std::getenv("PATH")) {
        std::istringstream dirs(path);
        std::string d;
        while (std::getline(dirs, d, ':'))
            if (!d.empty() && fs::exists(fs::path(d) / "nginx")) return fs::path(d) / "nginx";
    }
    return {};
}

TEST(NginxTest, ServesTheContentTree) {
    fs::path nginx = FindNginx();
    if (nginx.empty()) GTEST_SKIP() << "nginx is not installed";
    TempDir prefix("nginx");
    fs::create_directory_symlink(SharedSmallTree() / "server", prefix.path() / "server");

    std::string conf = ReadAll(SourceDir() / "deploy/nginx.conf");
    const std::string listen = "listen 127.0.0.1:8765;";
    auto at = conf.find(listen);
    ASSERT_NE(at, std::string::npos) << "deploy/nginx.conf must listen on 127.0.0.1:8765";
    int port = FreeLoopbackPort();
    conf.replace(at, listen.size(), "listen 127.0.0.1:" + std::to_string(port) + ";");
    WriteAll(prefix.path() / "nginx.conf", conf);

    Child server({nginx.string(), "-p", prefix.path().string() + "/", "-c", (prefix.path() / "nginx.conf").string(), "-e",
                  "stderr", "-g", "daemon off;"},
                 false);
    ASSERT_TRUE(WaitForPort(port)) << "nginx did not start";

    fs::path game = prefix.path() / "server/WordServer/Quibbly";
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
        EXPECT_EQ(r.body, ReadAll(prefix.path() / "server" / f)) << f;
    }
    EXPECT_EQ(HttpGet(port, "/WordServer/Quibbly/webp/" + ids[0] + ".webp").headers["content-type"], "image/webp");
    EXPECT_EQ(HttpGet(port, "/WordServer/Quibbly/webp/missing.webp").status, 404);
    EXPECT_EQ(HttpGet(port, "/WordServer/Quibbly/webp/").status, 404);  // no listing
    EXPECT_NE(HttpGet(port, "/../nginx.conf").status, 200);
    EXPECT_EQ(HttpGet(port, "/nginx.conf").status, 404);  // only the server tree is served
}

}  // namespace
