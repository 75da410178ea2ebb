// The full content of the build folder (made by `make content` before the
// tests): the validator passes, and the content server answers for every
// file the lists name.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/Settings.h"
#include "state/LevelFormat.h"
#include "state/TextJiami.h"
#include "support/ContentTestKit.h"

namespace fs = std::filesystem;
using namespace testkit;

namespace {

fs::path Built() { return fs::path(QUIBBLY_BINARY_DIR); }

class FullContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::is_directory(Built() / "assets") || !fs::is_directory(Built() / "server"))
            GTEST_SKIP() << "no built content in " << Built() << " (run `make content` first)";
    }
};

TEST_F(FullContentTest, ValidatorPasses) {
    RunResult v = RunContentTool({"validate", Built().string()});
    EXPECT_EQ(v.exitCode, 0) << v.out;
    EXPECT_EQ(v.out, "");
}

TEST_F(FullContentTest, ServerAnswersForEveryListedFile) {
    fs::path server = Built() / "server";
    fs::path game = server / "WordServer/Quibbly";
    ASSERT_TRUE(engine::Settings::Get().LoadFile((Built() / "assets/settings.json").string()));
    std::vector<std::string> ids;
    for (auto& e : fs::directory_iterator(game / "levelUpdate"))
        if (e.path().extension() == ".txt")
            for (auto& id : state::ParsePictureList(ReadAll(e.path()))) ids.push_back(id);
    for (const char* album : {"Pet", "Birthday", "Nature", "Vector", "Sweets"})
        for (auto& id : state::ParsePictureList(
                 state::TextJiami::Decrypt(ReadAll(Built() / "assets" / (std::string(album) + ".txt")))))
            ids.push_back(id);
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    ASSERT_GT(ids.size(), 300u);

    std::vector<std::string> paths = {"/WordServer/Quibbly.json", "/WordServer/Quibbly/levelUpdate/LevelUpdate.json"};
    for (auto& e : fs::directory_iterator(game / "levelUpdate"))
        paths.push_back("/WordServer/Quibbly/levelUpdate/" + e.path().filename().string());
    for (const auto& id : ids) {
        paths.push_back("/WordServer/Quibbly/webp/" + id + ".webp");
        paths.push_back("/WordServer/Quibbly/webp/" + id + "-Modified.webp");
        paths.push_back("/WordServer/Quibbly/levelConfig/" + id + ".txt");
    }
    ContentServer srv(server);
    int bad = 0;
    for (const auto& p : paths) {
        HttpResponse r = HttpGet(srv.port(), p);
        std::error_code ec;
        std::uintmax_t size = fs::file_size(server / p.substr(1), ec);
        bool ok = !ec && r.status == 200 && r.body.size() == size && r.headers["content-length"] == std::to_string(size);
        if (!ok && ++bad <= 10) ADD_FAILURE() << p << " answered " << r.status;
    }
    EXPECT_EQ(bad, 0);
}

}  // namespace
