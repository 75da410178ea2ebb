/*
 * Drives content downloads end to end: tests write a server tree under serverRoot, StartServer
 * serves it and puts its address in the content_url setting, and a downloader on the engine
 * fetches into the data folder. StepUntil and Settle alternate engine frames with short network
 * waits, since the engine's clock is manual while the sockets are real. Afterwards CacheFiles and
 * CacheMatchesServer compare the data folder with the tree, and Logged searches the messages a log
 * hook collected. StartServer must come before anything that reads content_url.
 */
#include "support/DeliveryFixture.h"

#include <algorithm>
#include <functional>

#include "engine/Http.h"
#include "engine/Log.h"
#include "engine/Settings.h"

namespace fs = std::filesystem;

namespace testsupport {

void DeliveryTest::SetUp() {
    PanelTest::SetUp();
    engine::Settings::Get().Set("headless", "1");
    serverRoot = root_ / "server";
    fs::create_directories(serverRoot / "WordServer/Quibbly");
    hook_ = engine::AddLogHook([this](engine::LogType, const std::string& m) { logs.push_back(m); });
}

void DeliveryTest::TearDown() {
    // The hook captures this and appends to logs, so it goes before the fixture does. Requests are
    // cancelled and polled while the engine still exists, because PanelTest::TearDown destroys it.
    engine::RemoveLogHook(hook_);
    engine::HttpClient::Get().CancelAll();
    engine::HttpClient::Get().Poll();
    PanelTest::TearDown();
    server_.reset();
}

std::vector<std::string> DeliveryTest::Ids(int n, const std::string& prefix) {
    std::vector<std::string> out;
    for (int i = 1; i <= n; ++i) {
        std::string num = std::to_string(i);
        // Pads to three digits: 7 becomes "007", while 1000 stays as it is. The size test matters
        // because 3 - num.size() is unsigned and would wrap to a huge count for four digits.
        out.push_back(prefix + std::string(num.size() < 3 ? 3 - num.size() : 0, '0') + num);
    }
    return out;
}

void DeliveryTest::ServeFile(const std::string& relPath, const std::string& bytes) {
    WriteFile(serverRoot / relPath, bytes);
}

void DeliveryTest::ServeLevel(const std::string& id, int rows) {
    ServeFile("WordServer/Quibbly/levelConfig/" + id + ".txt", Rows(rows, 0.6));
    // Real pictures whose size and colour differ per name, so a mixed-up or
    // partial file shows.
    auto shade = std::uint8_t(std::hash<std::string>{}(id) & 0xff);
    // The width follows the id's length and runs from 4 to 10: seven characters, as in "lvl_001",
    // give 4, and eight give 5.
    int w = 4 + int(id.size() % 7);
    ServeFile("WordServer/Quibbly/webp/" + id + ".webp", MakeWebp(w, 3, shade, 40, 90));
    // Swapping the last two arguments gives the two pictures of one level different input.
    ServeFile("WordServer/Quibbly/webp/" + id + "-Modified.webp", MakeWebp(w, 3, shade, 90, 40));
}

void DeliveryTest::ServeLevels(const std::vector<std::string>& ids, int rows) {
    for (auto& id : ids) ServeLevel(id, rows);
}

void DeliveryTest::ServeList(const std::string& fileName, const std::vector<std::string>& ids) {
    ServeFile("WordServer/Quibbly/levelUpdate/" + fileName, List(ids));
}

void DeliveryTest::BuiltInMain(const std::vector<std::string>& ids, int builtInLevels) {
    WriteBuiltIn("PictureList", List(ids));
    // The shorter of the two bounds wins: 5 built-in levels with 3 ids add 3, and 0 adds none.
    for (int i = 0; i < builtInLevels && i < int(ids.size()); ++i) AddBuiltInLevel(ids[size_t(i)]);
}

void DeliveryTest::BuiltInSpecial(const std::vector<std::string>& ids, int builtInLevels) {
    WriteBuiltIn("Special", List(ids));
    for (int i = 0; i < builtInLevels && i < int(ids.size()); ++i) AddBuiltInLevel(ids[size_t(i)], 10);
}

void DeliveryTest::StartServer(const std::vector<std::string>& extra) {
    // Resetting first ends the old server before the new one is constructed; the assignment alone
    // would do it only afterwards.
    server_.reset();
    server_ = std::make_unique<testkit::ContentServer>(serverRoot, extra);
    engine::Settings::Get().Set("content_url", "http://127.0.0.1:" + std::to_string(server_->port()) + "/");
}

void DeliveryTest::StopServer() { server_.reset(); }

int DeliveryTest::port() const { return server_ ? server_->port() : 0; }

content::AssetsDownload* DeliveryTest::MakeDownloader(bool preset) {
    engine::Node* n = engine->persistentRoot().AddChild("AssetsDownload");
    auto* d = n->AddComponent<content::AssetsDownload>();
    if (!preset) d->levelUpdate.reset();
    return d;
}

bool DeliveryTest::StepUntil(const std::function<bool()>& pred, int maxFrames) {
    // pred is asked before each step, so a condition that already holds costs no frame. It is
    // asked once more on return, so a predicate with state must stay true when repeated, as the
    // one in Settle does.
    for (int i = 0; i < maxFrames && !pred(); ++i) {
        engine->Step();
        // Manual frames take almost no real time, so without this wait maxFrames could run out
        // before a socket has answered.
        engine::HttpClient::Get().Wait(2);
    }
    return pred();
}

void DeliveryTest::Settle(int maxFrames) {
    // Walkers start one request a frame, so a quiet moment needs a few frames.
    int quiet = 0;
    StepUntil([&] {
        bool idle = engine::HttpClient::Get().InFlight() == 0 && engine->routineCount() == 0;
        // One busy frame starts the count again: idle, idle, busy, idle gives 1, 2, 0, 1.
        quiet = idle ? quiet + 1 : 0;
        return quiet >= 3;
    }, maxFrames);
}

std::vector<std::string> DeliveryTest::CacheFiles(const std::string& sub) const {
    std::vector<std::string> out;
    fs::path base = sub.empty() ? data : data / sub;
    std::error_code ec;
    // A missing folder counts as empty, so CacheMatchesServer also succeeds when nothing was
    // cached.
    if (!fs::exists(base, ec)) return out;
    for (auto it = fs::recursive_directory_iterator(base, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        std::string rel = fs::relative(it->path(), base).string();
        // Matches anywhere in the relative path, folder names included.
        if (rel.find("prefs") != std::string::npos || rel.find(".log") != std::string::npos) continue;
        out.push_back(rel);
    }
    // Directory iteration has no fixed order; sorting lets tests compare against a literal list.
    std::sort(out.begin(), out.end());
    return out;
}

::testing::AssertionResult DeliveryTest::CacheMatchesServer() const {
    // Goes through the cache, not the server tree, so a file not yet downloaded is no failure; a
    // stray or differing one is.
    for (auto& rel : CacheFiles("Webp")) {
        fs::path server = serverRoot / "WordServer/Quibbly/webp" / rel;
        if (!fs::exists(server)) return ::testing::AssertionFailure() << "stray cache file Webp/" << rel;
        if (testkit::ReadAll(data / "Webp" / rel) != testkit::ReadAll(server))
            return ::testing::AssertionFailure() << "Webp/" << rel << " differs from the server's copy";
    }
    // The cache folder is levelconfig but the server's is levelConfig, which matters on a
    // case-sensitive file system.
    for (auto& rel : CacheFiles("levelconfig")) {
        fs::path server = serverRoot / "WordServer/Quibbly/levelConfig" / rel;
        if (!fs::exists(server)) return ::testing::AssertionFailure() << "stray cache file levelconfig/" << rel;
        if (testkit::ReadAll(data / "levelconfig" / rel) != testkit::ReadAll(server))
            return ::testing::AssertionFailure() << "levelconfig/" << rel << " differs from the server's copy";
    }
    return ::testing::AssertionSuccess();
}

bool DeliveryTest::Logged(const std::string& text) const {
    return std::any_of(logs.begin(), logs.end(), [&](const std::string& m) { return m.find(text) != std::string::npos; });
}

}  // namespace testsupport
