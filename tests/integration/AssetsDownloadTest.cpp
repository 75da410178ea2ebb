// AssetsDownload against the project's content server on loopback: the
// preload windows, the walkers' pacing, the manifest and list fetches, and
// what the cache holds after every kind of server fault.
#include <gtest/gtest.h>

#include <algorithm>

#include "content/AssetsDownload.h"
#include "engine/AtomicFile.h"
#include "engine/Http.h"
#include "engine/Settings.h"
#include "state/AssetsReader.h"
#include "state/GameCommon.h"
#include "state/MPlayerPrefs.h"
#include "support/DeliveryFixture.h"
#include "support/LoopbackServer.h"

namespace fs = std::filesystem;
using content::AssetsDownload;
using state::AssetsReader;
using state::GameCommon;

namespace {

// The files a set of level ids occupies in the cache.
std::vector<std::string> FilesOf(const std::vector<std::string>& ids) {
    // Each id takes three files, so a window of ten levels makes 30. The list is sorted because it
    // is compared with LevelFiles() element by element, and the order in which a test names its
    // ids must not matter.
    std::vector<std::string> out;
    for (auto& id : ids) {
        out.push_back("Webp/" + id + ".webp");
        out.push_back("Webp/" + id + "-Modified.webp");
        out.push_back("levelconfig/" + id + ".txt");
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The two lists differ at only two positions, so the cache shows which list a name was taken from.
// SetUp prepares the served files but leaves StartServer() to each test, which can first change
// files or choose delays and faults.
class AssetsDownloadTest : public testsupport::DeliveryTest {
protected:
    void SetUp() override {
        DeliveryTest::SetUp();
        // Vectors count from 0 and levels from 1: index 141 is level 142, and index 150 is level
        // 151, the first one past the built-in range. The iterator ranges in the tests below rely
        // on this shift.
        builtIn = Ids(160);
        server = builtIn;
        server[141] = "lvl_142x";  // level 142 renamed on the server
        server[146] = "lvl_147x";  // level 147 renamed
        BuiltInMain(builtIn, 0);
        ServeLevels(server);
        ServeList("Main.txt", server);
        specials = Ids(12, "sp_");
        BuiltInSpecial(specials, 0);
        ServeLevels(specials, 10);
        ServeList("Special.txt", specials);
        // The window sizes 3 and 2 differ from the preset manifest's 10, so a test can tell which
        // manifest was in force when a window was planned.
        ServeFile("WordServer/Quibbly/levelUpdate/LevelUpdate.json",
                  R"({"LevelUpdate":{"Main":{"FileName":"Main.txt","LevelDownload":3},"Special":{"FileName":"Special.txt","LevelDownload":2}}})");
    }

    // The downloaded list in place, as a previous start-up would leave it.
    void CacheMainList() { WriteFile(data / "PictureList.txt", List(server)); }

    // Keeps only paths that start with one of the two level folders; rfind with position 0 is a
    // prefix test. Downloaded lists such as PictureList.txt lie beside those folders and would
    // otherwise upset the exact comparisons.
    std::vector<std::string> LevelFiles() const {
        std::vector<std::string> out;
        for (auto& f : CacheFiles())
            if (f.rfind("Webp/", 0) == 0 || f.rfind("levelconfig/", 0) == 0) out.push_back(f);
        return out;
    }
    // Leaves PictureList.txt in place, so the next window is still planned from the same list.
    // remove_all accepts a folder that does not exist, which happens when nothing has been fetched
    // yet.
    void ClearLevelFiles() {
        fs::remove_all(data / "Webp");
        fs::remove_all(data / "levelconfig");
    }

    std::vector<std::string> builtIn, server, specials;
};

// A window of n from level L covers L to L+n-1. Level 140 with window 10 is 140..149, which holds
// both renamed positions; level 145 gives 145..154, of which only 151..154 are fetched. Zero and
// negative windows plan nothing.
TEST_F(AssetsDownloadTest, MainWindowsFetchExactlyThePlannedLevels) {
    StartServer();
    CacheMainList();
    auto* d = MakeDownloader();
    engine->Step();
    Settle();
    struct Case {
        int level, window;
        std::vector<std::string> fetched;
    } cases[] = {
        // Wholly in the built-in range: only the positions the server renamed.
        {140, 10, {"lvl_142x", "lvl_147x"}},
        // Reaching past 150: 151..154 only, the renamed 147 stays built in.
        {145, 10, {"lvl_151", "lvl_152", "lvl_153", "lvl_154"}},
        {151, 0, {}},
        {152, -3, {}},
        // Past the list's end: stops at level 160.
        {158, 10, {"lvl_158", "lvl_159", "lvl_160"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " window " + std::to_string(c.window));
        // Files already in the cache are not fetched again and would also be counted here:
        // 151..154 left from the second case would fail the third, which expects an empty cache.
        ClearLevelFiles();
        GameCommon::SetLevel(c.level);
        d->DownloadMainList_Range(c.window, nullptr);
        Settle();
        EXPECT_EQ(LevelFiles(), FilesOf(c.fetched));
        EXPECT_TRUE(CacheMatchesServer());
    }
}

// Level 1 with window 10 covers 1..10, and the first special level is built in, so nine levels
// remain. They are indices 1 to 9 of the list, hence the range from begin() + 1 up to begin() +
// 10.
TEST_F(AssetsDownloadTest, SpecialWindowFromLevelOneFetchesTwoToTen) {
    StartServer();
    auto* d = MakeDownloader();
    engine->Step();
    Settle();
    GameCommon::SetSpecialLevel(1);
    d->DownloadSpecialList_Range(10, nullptr);
    Settle();
    std::vector<std::string> want(specials.begin() + 1, specials.begin() + 10);
    EXPECT_EQ(LevelFiles(), FilesOf(want));
    EXPECT_TRUE(CacheMatchesServer());
    for (auto& id : want) EXPECT_TRUE(AssetsReader::isAssetsExist(id, AssetsReader::kSpecialDifferences)) << id;
}

TEST_F(AssetsDownloadTest, OnlyTheMissingModifiedPictureIsFetched) {
    StartServer();
    CacheMainList();
    // Picture and configuration of 151 are there (local copies), its twin is not.
    AddCachedLevel("lvl_151", 5, /*withModified=*/false);
    // Both files are read before the download so that a needless second fetch that changed them
    // would show up in the comparisons below.
    std::string localPicture = testkit::ReadAll(data / "Webp/lvl_151.webp");
    std::string localConfig = testkit::ReadAll(data / "levelconfig/lvl_151.txt");
    // Checks the starting point: two of the three files are not enough for the level to count as
    // present. Without this the test could pass with nothing to fetch.
    ASSERT_FALSE(AssetsReader::isAssetsExist("lvl_151"));

    auto* d = MakeDownloader();
    engine->Step();
    GameCommon::SetLevel(151);
    // A window of 1 covers level 151 alone, so the missing twin is the single file left to plan.
    d->DownloadMainList_Range(1, nullptr);
    Settle();
    EXPECT_TRUE(AssetsReader::isAssetsExist("lvl_151"));
    EXPECT_EQ(testkit::ReadAll(data / "Webp/lvl_151.webp"), localPicture);
    EXPECT_EQ(testkit::ReadAll(data / "levelconfig/lvl_151.txt"), localConfig);
    EXPECT_EQ(testkit::ReadAll(data / "Webp/lvl_151-Modified.webp"),
              testkit::ReadAll(serverRoot / "WordServer/Quibbly/webp/lvl_151-Modified.webp"));
}

// The server holds each answer back for half a second of real time while the frames are stepped
// without waiting, so requests pile up and their number shows how fast the walkers start them.
TEST_F(AssetsDownloadTest, WalkersStartOneRequestPerFrameAndRunThemSideBySide) {
    StartServer({"--delay-ms", "500"});
    CacheMainList();
    auto* d = MakeDownloader();
    engine->Step();
    Settle();
    GameCommon::SetLevel(151);
    d->DownloadMainList_Range(10, nullptr);  // 20 pictures, 10 configurations
    size_t last = engine::HttpClient::Get().InFlight();
    EXPECT_LE(last, 2u);  // each walker's first request starts at once
    size_t most = last;
    for (int frame = 0; frame < 40; ++frame) {
        engine->Step();
        size_t now = engine::HttpClient::Get().InFlight();
        // Only growth is bounded. Finished requests lower the count, so the limit is taken from
        // the previous frame, not from a running total.
        EXPECT_LE(now, last + 2) << "frame " << frame;  // at most one new request per walker
        last = now;
        most = std::max(most, now);
    }
    // At one picture per frame, the 20 pictures need about 20 frames to start, well within the 40
    // stepped. The configurations make up only 10 requests, so reaching 20 takes overlapping
    // pictures as well.
    EXPECT_GE(most, 20u);  // the requests overlap
    Settle();
    EXPECT_EQ(LevelFiles().size(), 30u);
    EXPECT_TRUE(CacheMatchesServer());
}

// Each fault is played in two rounds with the same downloader: first against the faulty server,
// then against a sound one, where the gaps must be filled. The second round shows that a failed
// file is not remembered as done.
TEST_F(AssetsDownloadTest, EveryServerFaultLeavesNoFileOrAWholeOne) {
    struct Fault {
        const char* name;
        std::vector<std::string> options;
    } faults[] = {
        {"500 every 2nd request", {"--fail-every", "2"}},
        {"body cut short every 2nd request", {"--cut-every", "2"}},
        {"reset every 3rd connection", {"--reset-every", "3"}},
    };
    CacheMainList();
    auto* d = MakeDownloader();
    engine->Step();
    std::vector<std::string> window(server.begin() + 150, server.begin() + 160);
    for (const auto& f : faults) {
        SCOPED_TRACE(f.name);
        // The previous fault's second round left all 30 files in place. With those still there
        // nothing would be requested and the fault could not strike.
        ClearLevelFiles();
        StartServer(f.options);
        GameCommon::SetLevel(151);
        d->DownloadMainList_Range(10, nullptr);
        Settle();
        // Guards the test itself: with all 30 files saved, the checks below would pass without any
        // fault having been met.
        EXPECT_LT(LevelFiles().size(), 30u) << "the fault never struck";
        EXPECT_TRUE(CacheMatchesServer());
        // A folder may not exist yet when every file of its kind failed.
        for (const char* dir : {"Webp", "levelconfig"}) {
            // With an error_code the iterator reports a missing folder through ec instead of
            // throwing, and the loop is then skipped.
            std::error_code ec;
            for (auto it = fs::directory_iterator(data / dir, ec); !ec && it != fs::directory_iterator(); ++it)
                EXPECT_FALSE(engine::IsTemporaryName(it->path().filename().string())) << it->path();
        }

        // The server recovers: the next planning fetches what is missing.
        StartServer();
        // The level is still 151, so the same window is planned again. Files saved in the first
        // round are kept and only the rest are requested.
        d->DownloadMainList_Range(10, nullptr);
        Settle();
        EXPECT_EQ(LevelFiles(), FilesOf(window));
        EXPECT_TRUE(CacheMatchesServer());
        for (auto& id : window) EXPECT_TRUE(AssetsReader::isAssetsExist(id)) << id;
    }
}

TEST_F(AssetsDownloadTest, StartUpFetchesManifestListsAndWindows) {
    StartServer();
    // The level is set before the downloader exists because start-up plans its windows from it.
    GameCommon::SetLevel(150);
    auto* d = MakeDownloader(/*preset=*/true);
    engine->Step();
    Settle();
    // The lists as served; the windows from the lists on disk at start (the
    // built-in ones here), sized by the preset manifest (10).
    EXPECT_EQ(testkit::ReadAll(data / "PictureList.txt"), List(server));
    EXPECT_EQ(testkit::ReadAll(data / "Special.txt"), List(specials));
    // Level 150 with the preset window of 10 covers 150..159. Level 150 is built in, which leaves
    // indices 150 to 158. Had the served manifest's window of 3 been used, only 151 and 152 would
    // be here.
    std::vector<std::string> want(server.begin() + 150, server.begin() + 159);
    want.insert(want.end(), specials.begin() + 1, specials.begin() + 10);
    EXPECT_EQ(LevelFiles(), FilesOf(want));
    // The manifest arrived and replaced the record.
    ASSERT_TRUE(d->levelUpdate.has_value());
    EXPECT_EQ(d->levelUpdate->LevelUpdate.Main.LevelDownload, 3);
    EXPECT_EQ(d->levelUpdate->LevelUpdate.Special.LevelDownload, 2);
    EXPECT_TRUE(state::MPlayerPrefs::HasKey("LevelUpdate_Json"));
}

// Main2.txt holds the built-in names while Main.txt holds the renamed ones, so the content of
// PictureList.txt reveals which list was requested. The preference must be written before the
// downloader is made, and its window of 0 keeps main levels out.
TEST_F(AssetsDownloadTest, SavedManifestNamesTheListsOverThePreset) {
    ServeList("Main2.txt", builtIn);
    state::MPlayerPrefs::SetString("LevelUpdate_Json",
                                   R"({"LevelUpdate":{"Main":{"FileName":"Main2.txt","LevelDownload":0}}})");
    StartServer();
    MakeDownloader(/*preset=*/true);
    engine->Step();
    Settle();
    EXPECT_EQ(testkit::ReadAll(data / "PictureList.txt"), List(builtIn));
}

// With neither a preset nor a saved manifest, start-up has no list names or window sizes to work
// from. The manifest that arrives is recorded but does not set off list or level fetches in the
// same start-up.
TEST_F(AssetsDownloadTest, WithoutAnyManifestStartUpOnlyFetchesTheManifest) {
    StartServer();
    auto* d = MakeDownloader();
    engine->Step();
    Settle();
    EXPECT_FALSE(fs::exists(data / "PictureList.txt"));
    EXPECT_TRUE(LevelFiles().empty());
    ASSERT_TRUE(d->levelUpdate.has_value());
    EXPECT_EQ(d->levelUpdate->LevelUpdate.Main.LevelDownload, 3);
}

TEST_F(AssetsDownloadTest, SlowManifestKeepsThePreviousRecord) {
    StartServer({"--delay-ms", "1500"});
    // The 7 differs from the served manifest's 3 and the preset's 10, so the value read at the end
    // can only come from this record.
    const std::string previous = R"({"LevelUpdate":{"Main":{"LevelDownload":7}}})";
    state::MPlayerPrefs::SetString("LevelUpdate_Json", previous);
    auto* d = MakeDownloader(/*preset=*/true);
    GameCommon::SetLevel(1);  // nothing to preload
    engine->Step();
    // 1 s of frame time passes long before the server answers.
    for (int i = 0; i < 70; ++i) engine->Step();
    EXPECT_TRUE(Logged("error"));
    ASSERT_TRUE(d->levelUpdate.has_value());
    EXPECT_EQ(d->levelUpdate->LevelUpdate.Main.LevelDownload, 7);
    // The saved text is checked as well as the record in memory, since a failed fetch must not
    // spoil what the next start-up reads.
    EXPECT_EQ(state::MPlayerPrefs::GetString("LevelUpdate_Json"), previous);
}

TEST_F(AssetsDownloadTest, UnsafeNamesAreRefusedAndOthersEscaped) {
    std::vector<std::string> list = builtIn;
    // Indices 150 to 153 are levels 151 to 154, exactly the window of 4 planned below. Three names
    // contain a slash and are refused; the fourth has a space, which has to be escaped in the
    // request but kept in the file name.
    list[150] = "../../escape";
    list[151] = "sub/dir";
    list[152] = "two words";
    list[153] = "/abs";
    ServeLevel("two words");
    WriteFile(data / "PictureList.txt", List(list));
    ServeFile("WordServer/Quibbly/levelUpdate/LevelUpdate.json",
              R"({"LevelUpdate":{"Main":{"FileName":"../Main.txt"}}})");
    StartServer();
    auto* d = MakeDownloader();
    engine->Step();
    Settle();
    GameCommon::SetLevel(151);
    d->DownloadMainList_Range(4, nullptr);
    d->DownLoadPicList();  // the manifest's list name leaves the folder: refused
    Settle();
    EXPECT_EQ(LevelFiles(), FilesOf({"two words"}));
    EXPECT_TRUE(CacheMatchesServer());
    // Joined to the Webp folder, "../../escape" climbs out of Webp and then out of the data
    // folder, so this is where such a picture would land.
    EXPECT_FALSE(fs::exists(root_ / "escape.webp"));
    EXPECT_EQ(testkit::ReadAll(data / "PictureList.txt"), List(list));
}

// Responses the content server does not make: an exact table of answers.
TEST_F(AssetsDownloadTest, OnlyCompleteSuccessfulResponsesAreSaved) {
    testsupport::LoopbackServer loop;
    testsupport::Route ok;
    const std::string picture = MakeWebp(5, 4, 1, 2, 3);
    ok.body = picture;
    // Copied from ok so that only the missing length differs. Without Content-Length the body ends
    // when the connection closes, and such an answer still counts as complete.
    testsupport::Route noLength = ok;
    noLength.sendContentLength = false;
    // Left at the route's defaults with no body: an answer with nothing in it must not leave an
    // empty picture behind.
    testsupport::Route empty;
    testsupport::Route missing;
    missing.status = 404;
    missing.body = "not here";
    testsupport::Route broken;
    broken.status = 500;
    broken.body = "oops";
    loop.SetRoute("/ok", ok);
    loop.SetRoute("/nolength", noLength);
    loop.SetRoute("/empty", empty);
    loop.SetRoute("/missing", missing);
    loop.SetRoute("/broken", broken);

    auto* d = MakeDownloader();
    engine->Step();
    struct Case {
        const char* path;
        bool saved;
    } cases[] = {{"/ok", true}, {"/nolength", true}, {"/empty", false}, {"/missing", false}, {"/broken", false}};
    for (const auto& c : cases) {
        // Adding 1 to the path skips its leading slash, so "/ok" is saved as "ok.webp".
        std::string name = std::string(c.path + 1) + ".webp";
        d->LoadAssetsForServer(loop.Url(c.path), d->webpSaveUrl, name, nullptr);
    }
    Settle();
    for (const auto& c : cases) {
        fs::path p = data / "Webp" / (std::string(c.path + 1) + ".webp");
        EXPECT_EQ(fs::exists(p), c.saved) << c.path;
        if (c.saved) {
            EXPECT_EQ(testkit::ReadAll(p), picture);
        }
    }
    // The text has to match the logged message letter for letter, so the two must be changed
    // together.
    EXPECT_TRUE(Logged("Http erorr missing.webp"));
}

TEST_F(AssetsDownloadTest, PictureCallbackRunsOncePerSavedPicture) {
    StartServer();
    CacheMainList();
    auto* d = MakeDownloader();
    engine->Step();
    GameCommon::SetLevel(151);
    // The callback holds a reference to this counter, so it must live until Settle() has let the
    // last picture finish.
    int saved = 0;
    d->DownloadMainList_Range(2, [&saved] { ++saved; });
    Settle();
    EXPECT_EQ(saved, 4);  // two pictures a level; configurations never call it
}

// Needs no engine or server, because the plan is computed from its arguments alone. The index
// counts from 1: index 1 with window 2 covers pet_1 and pet_2, and dropping the built-in first
// leaves pet_2. Index 4 with window 2 stops at the list's end.
TEST(AssetsDownloadPlan, AlbumWindowsSkipTheBuiltInFirstPicture) {
    std::vector<std::string> names = {"pet_1", "pet_2", "pet_3", "pet_4"};
    auto subs = names;
    for (auto& n : subs) n += "-Modified";
    struct Case {
        int index, window;
        std::vector<std::string> configs;
    } cases[] = {
        {1, 2, {"pet_2"}},  {3, 2, {"pet_3", "pet_4"}}, {4, 2, {"pet_4"}},
        {5, 2, {}},         {2, 0, {}},                 {1, 10, {"pet_2", "pet_3", "pet_4"}},
    };
    for (const auto& c : cases) {
        auto plan = AssetsDownload::PlanAlbumWindow(c.index, c.window, names, subs);
        EXPECT_EQ(plan.configs, c.configs) << c.index << "/" << c.window;
        // Each picture is followed directly by its twin. The plan is compared unsorted, so this
        // order is part of what is tested.
        std::vector<std::string> pictures;
        for (auto& n : c.configs) {
            pictures.push_back(n);
            pictures.push_back(n + "-Modified");
        }
        EXPECT_EQ(plan.pictures, pictures) << c.index << "/" << c.window;
    }
}

// Both are made before the step; the first keeps the single slot, and afterwards the persistent
// root has one child, so the second one's node is gone.
TEST_F(AssetsDownloadTest, SecondDownloaderGivesWay) {
    auto* first = MakeDownloader();
    auto* second = MakeDownloader();
    engine->Step();
    EXPECT_EQ(AssetsDownload::single, first);
    (void)second;
    EXPECT_EQ(engine->persistentRoot().childCount(), 1u);
}

}  // namespace
