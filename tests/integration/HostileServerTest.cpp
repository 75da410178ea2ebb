// The downloader against a server that answers wrongly: portal pages, bodies
// cut short or without end, files of the wrong kind. Nothing it sends may
// replace a good cached copy, and cached files the readers reject heal.
#include <gtest/gtest.h>

#include "content/AssetsDownload.h"
#include "content/CacheBound.h"
#include "engine/Settings.h"
#include "state/AssetsReader.h"
#include "state/GameCommon.h"
#include "state/MPlayerPrefs.h"
#include "support/DeliveryFixture.h"
#include "support/LoopbackServer.h"

namespace fs = std::filesystem;
using state::AssetsReader;
using state::GameCommon;
using testsupport::Route;

namespace {

const char* kPortal = "<!DOCTYPE html>\n<html><head><title>Sign in</title></head>\n<body>Log in, please</body></html>\n";
const char* kManifest = R"({"LevelUpdate":{"Main":{"FileName":"Main.txt","LevelDownload":3}}})";

class HostileServerTest : public testsupport::DeliveryTest {
protected:
    void SetUp() override {
        DeliveryTest::SetUp();
        ids = Ids(153);
        BuiltInMain(ids, 1);
        ServeLevels(ids);
        ServeList("Main.txt", ids);
        ServeFile("WordServer/Quibbly/levelUpdate/LevelUpdate.json", kManifest);
        // Downloads go to the loopback server, where each path can be given a wrong answer. The
        // files written by the Serve calls stay as the good copies to compare with.
        engine::Settings::Get().Set("content_url", loop.Url("/"));
        // With a LevelDownload of 3 in the manifest, the window covers levels 150 to 152, so level
        // 151 lies inside it.
        GameCommon::SetLevel(150);
    }

    std::string ServerCopy(const std::string& rel) const {
        return testkit::ReadAll(serverRoot / "WordServer/Quibbly" / rel);
    }

    // Every content path answered by `make(good body)`.
    void RouteAll(const std::function<Route(const std::string& rel, const std::string& good)>& make) {
        std::vector<std::string> rels = {"levelUpdate/LevelUpdate.json", "levelUpdate/Main.txt"};
        // Index i holds level i + 1, so 149 to 152 are levels 150 to 153: the window and one level
        // past it.
        for (int i = 149; i < 153; ++i) {
            rels.push_back("webp/" + ids[size_t(i)] + ".webp");
            rels.push_back("webp/" + ids[size_t(i)] + "-Modified.webp");
            rels.push_back("levelConfig/" + ids[size_t(i)] + ".txt");
        }
        // The maker gets the path and the good body, so a case can spoil the real content or
        // ignore it.
        for (auto& rel : rels) loop.SetRoute("/WordServer/Quibbly/" + rel, make(rel, ServerCopy(rel)));
    }

    // A start-up as the game makes it: manifest, list and window.
    void StartUp() {
        MakeDownloader(/*preset=*/true);
        engine->Step();
        Settle();
    }

    std::vector<std::string> ids;
    testsupport::LoopbackServer loop;
};

TEST_F(HostileServerTest, WrongAnswersNeverReplaceGoodCopies) {
    // What a previous good start-up left: the manifest, the list and level 151.
    const std::string goodList = List(ids);
    struct Case {
        const char* name;
        std::function<Route(const std::string& rel, const std::string& good)> make;
    } cases[] = {
        {"portal page", [](const std::string&, const std::string&) { return Route{200, kPortal}; }},
        {"cut short without a length",
         [](const std::string&, const std::string& good) {
             // Two thirds of the body, so 100 bytes become 66. With no length announced, the early
             // end looks like a normal one to the transfer, and only a look at the content can
             // tell.
             Route r{200, good.substr(0, good.size() * 2 / 3)};
             r.sendContentLength = false;
             return r;
         }},
        {"endless body",
         [](const std::string&, const std::string& good) {
             Route r{200, good};
             // With neither a length nor an end, the transfer never completes by itself; the
             // client has to give up by its own limits.
             r.sendContentLength = false;
             r.endless = true;
             return r;
         }},
        {"announced length past the limit",
         [](const std::string&, const std::string& good) {
             Route r{200, good};
             // 2 to the power of 40 bytes, or 1 TiB. The body behind it is good, so the header
             // alone must be enough to refuse the answer.
             r.announcedLength = 1LL << 40;
             return r;
         }},
        {"files of the wrong kind",
         [this](const std::string& rel, const std::string&) {
             // Pictures get a configuration, configurations a picture, the
             // list a manifest and the manifest a list.
             if (rel.find("webp/") == 0) return Route{200, Rows(5)};
             // Each swapped body is well formed for its own kind, so a check for damage would pass
             // it; it has to be judged against the kind that was asked for.
             if (rel.find("levelConfig/") == 0) return Route{200, MakeWebp(4, 3, 1, 2, 3)};
             if (rel.find("Main.txt") != std::string::npos) return Route{200, kManifest};
             // Pictures, configurations and the list have returned above, so only the manifest
             // path gets here.
             return Route{200, List(ids)};
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same cache: both folders are emptied and the list, the
        // manifest and level 151 are written again, so damage from one case cannot show up in the
        // next.
        fs::remove_all(data / "Webp");
        fs::remove_all(data / "levelconfig");
        WriteFile(data / "PictureList.txt", goodList);
        state::MPlayerPrefs::SetString("LevelUpdate_Json", kManifest);
        // Only the file name is kept from the server path, so "webp/lvl_151.webp" lands in the
        // cache as "Webp/lvl_151.webp".
        for (const std::string rel : {"webp/lvl_151.webp", "webp/lvl_151-Modified.webp"})
            WriteFile(data / "Webp" / fs::path(rel).filename(), ServerCopy(rel));
        WriteFile(data / "levelconfig/lvl_151.txt", ServerCopy("levelConfig/lvl_151.txt"));
        RouteAll(c.make);
        StartUp();

        EXPECT_EQ(testkit::ReadAll(data / "PictureList.txt"), goodList);
        EXPECT_EQ(state::MPlayerPrefs::GetString("LevelUpdate_Json"), kManifest);
        // The full listing is compared, so a file stored for level 150 or 152, or a leftover
        // partial download, would fail as well.
        EXPECT_EQ(CacheFiles("Webp"), (std::vector<std::string>{"lvl_151-Modified.webp", "lvl_151.webp"}));
        EXPECT_EQ(CacheFiles("levelconfig"), (std::vector<std::string>{"lvl_151.txt"}));
        EXPECT_TRUE(CacheMatchesServer());
        EXPECT_TRUE(AssetsReader::isAssetsExist("lvl_151"));
        // The built-in first level still plays with its pictures.
        state::LevelData first = AssetsReader::ReadLevel(ids[0]);
        EXPECT_TRUE(first.first && first.second);
        EXPECT_EQ(first.markPosition.size(), 5u);
        // The downloader is destroyed and one frame stepped before the next case makes its own.
        engine::Node::Destroy(content::AssetsDownload::single->node());
        engine->Step();
    }
}

TEST_F(HostileServerTest, StalledBodyIsCutAndCountsAsFailed) {
    engine::Settings::Get().Set("download_stall_seconds", "1");
    Route slow{200, ServerCopy("webp/lvl_151.webp")};
    // 1.5 s of trickle against a stall limit of 1 s, so the pause outlasts what the downloader
    // accepts.
    slow.trickleSeconds = 1.5;
    loop.SetRoute("/WordServer/Quibbly/webp/lvl_151.webp", slow);
    auto* d = MakeDownloader();
    engine->Step();
    d->DownLoadPictures({"lvl_151"}, nullptr);
    // Waits until no transfer runs and the file is no longer marked as being fetched. Before both
    // hold, its absence on disk would prove nothing.
    ASSERT_TRUE(StepUntil([&] { return d->requestsInFlight() == 0 && !d->IsFetching(d->webpSaveUrl + "/lvl_151.webp"); },
                          100000));
    EXPECT_FALSE(fs::exists(data / "Webp/lvl_151.webp"));
    EXPECT_TRUE(Logged("lvl_151.webp ##Download Error"));
}

TEST_F(HostileServerTest, CachedFilesTheReaderRejectsAreFetchedAgain) {
    // Healing needs right answers, so the file server takes over from the loopback one, which has
    // no routes here.
    loop.Stop();
    StartServer();
    const std::string goodPicture = ServerCopy("webp/lvl_151.webp");
    struct Case {
        const char* name;
        std::string file, bytes;
    } cases[] = {
        {"short configuration", "levelconfig/lvl_151.txt", Rows(3)},
        {"cut picture", "Webp/lvl_151.webp", goodPicture.substr(0, goodPicture.size() / 2)},
        {"portal page as picture", "Webp/lvl_151-Modified.webp", kPortal},
    };
    auto* d = MakeDownloader();
    engine->Step();
    // Makes 151 the current level, so a range of one is enough to reach it.
    GameCommon::SetLevel(151);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::string rel : {"webp/lvl_151.webp", "webp/lvl_151-Modified.webp"})
            WriteFile(data / "Webp" / fs::path(rel).filename(), ServerCopy(rel));
        WriteFile(data / "levelconfig/lvl_151.txt", ServerCopy("levelConfig/lvl_151.txt"));
        // The three files are first written whole and then one is spoilt, so each case shows that
        // a single bad file is noticed.
        WriteFile(data / c.file, c.bytes);
        // One rejected file makes the whole level count as absent, which is what lets the range
        // download below fetch it again.
        EXPECT_FALSE(AssetsReader::isAssetsExist("lvl_151"));
        d->DownloadMainList_Range(1, nullptr);
        Settle();
        EXPECT_TRUE(CacheMatchesServer());
        EXPECT_TRUE(AssetsReader::isAssetsExist("lvl_151"));
    }
}

TEST_F(HostileServerTest, UndecodablePictureInTheCacheFallsBackAndIsRemoved) {
    // Whole on the outside (a RIFF size that matches), garbage inside.
    std::string picture = MakeWebp(4, 3, 1, 2, 3);
    // The first 30 bytes stay: 12 of the RIFF header, 8 of the first chunk header and 10 of its
    // data. The length does not change, so the damage shows only when the picture is decoded.
    for (size_t i = 30; i < picture.size(); ++i) picture[i] = char(0xA5);
    AddBuiltInLevel("lvl_151");
    // The level exists both built in and in the cache, so the reader has something to fall back on
    // once the cached picture is spoilt.
    AddCachedLevel("lvl_151");
    WriteFile(data / "Webp/lvl_151.webp", picture);
    state::LevelData d = AssetsReader::ReadLevel("lvl_151");
    // The fallback is for the level as a whole: the cached second picture is still good, but the
    // level is not reported as coming from the cache.
    EXPECT_FALSE(d.fromCache);
    EXPECT_TRUE(d.first && d.second);
    // No downloader exists in this test, so the read itself removed the file.
    EXPECT_FALSE(fs::exists(data / "Webp/lvl_151.webp"));
}

TEST_F(HostileServerTest, CacheBoundEvictsLeastRecentlyPlayedOutsideTheWindow) {
    using clock = fs::file_time_type::clock;
    loop.Stop();
    StartServer();
    // Levels 140..150 cached; each was played an hour apart, 140 longest ago.
    for (int i = 139; i < 150; ++i) {
        // The ages run from 161 hours for level 140 (i = 139) down to 151 hours for level 150 (i =
        // 149), so a file touched during the test is clearly newer than all of them.
        AddCachedLevel(ids[size_t(i)]);
        for (auto& f : {"Webp/" + ids[size_t(i)] + ".webp", "Webp/" + ids[size_t(i)] + "-Modified.webp",
                        "levelconfig/" + ids[size_t(i)] + ".txt"})
            fs::last_write_time(data / f, clock::now() - std::chrono::hours(150 + (150 - i)));
    }
    // The mean size is measured from the 11 cached levels, so the limit below does not depend on
    // how large the test files are.
    std::uintmax_t perLevel = content::LevelCacheBytes(data) / 11;
    // Room for five levels besides what the window brings.
    engine::Settings::Get().Set("cache_max_bytes", std::to_string(perLevel * 5 + perLevel / 2));
    WriteFile(data / "PictureList.txt", List(ids));
    GameCommon::SetLevel(145);  // window 145..147 (3 levels)
    auto* d = MakeDownloader();
    // The window size is set by hand, as this test does not go through a start-up that fetches the
    // manifest.
    d->levelUpdate = content::AssetsUpdateJson{};
    d->levelUpdate->LevelUpdate.Main.LevelDownload = 3;
    engine->Step();
    // Playing 141 marks it as just played.
    (void)AssetsReader::ReadLevel("lvl_141");
    // A download lands (level 151), which triggers the bound.
    d->DownLoadLevelConfig({"lvl_151"}, nullptr);
    Settle();
    ASSERT_TRUE(fs::exists(data / "levelconfig/lvl_151.txt"));
    std::vector<std::string> left;
    // There is one configuration file per level, so their stems name the levels that are left.
    for (auto& f : CacheFiles("levelconfig")) left.push_back(fs::path(f).stem().string());
    // The window (145..147) and the one just played (141) stay; the oldest go.
    for (const char* kept : {"lvl_141", "lvl_145", "lvl_146", "lvl_147"})
        EXPECT_NE(std::find(left.begin(), left.end(), kept), left.end()) << kept;
    // Room for five and a half levels means that about six of the eleven must go. With 141 and the
    // window held back, 140, 142 and 143 are the oldest candidates.
    for (const char* gone : {"lvl_140", "lvl_142", "lvl_143"})
        EXPECT_EQ(std::find(left.begin(), left.end(), gone), left.end()) << gone;
    EXPECT_LE(content::LevelCacheBytes(data), perLevel * 5 + perLevel / 2);
}

}  // namespace
