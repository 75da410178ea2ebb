#pragma once
// Content-delivery tests: a real engine on a manual clock with a main canvas,
// a fresh game state, a content tree written by the test and served by the
// project's content server (quibbly-content serve) on loopback.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/AssetsDownload.h"
#include "support/ContentTestKit.h"
#include "support/PanelFixture.h"

namespace testsupport {

class DeliveryTest : public PanelTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The tree the server serves (its root).
    std::filesystem::path serverRoot;
    // Ids "lvl_001" ... for levels 1..n.
    static std::vector<std::string> Ids(int n, const std::string& prefix = "lvl_");
    // One level on the server: configuration and both pictures (distinct bytes).
    void ServeLevel(const std::string& id, int rows = 5);
    void ServeLevels(const std::vector<std::string>& ids, int rows = 5);
    // A picture list in the server's levelUpdate folder.
    void ServeList(const std::string& fileName, const std::vector<std::string>& ids);
    void ServeFile(const std::string& relPath, const std::string& bytes);
    // The built-in main / special lists (with built-in pictures for the first
    // `builtInLevels` entries).
    void BuiltInMain(const std::vector<std::string>& ids, int builtInLevels);
    void BuiltInSpecial(const std::vector<std::string>& ids, int builtInLevels);

    // Starts (or restarts) the content server with extra options and points
    // the "content_url" setting at it.
    void StartServer(const std::vector<std::string>& extra = {});
    void StopServer();
    int port() const;

    // A downloader on the persistent root, with or without a preset manifest.
    content::AssetsDownload* MakeDownloader(bool preset = false);

    // Steps frames, letting real I/O happen in between, until pred() holds
    // or maxFrames have run. Returns pred().
    bool StepUntil(const std::function<bool()>& pred, int maxFrames = 3000);
    // Steps until no request is in flight and the walkers are done.
    void Settle(int maxFrames = 3000);

    // Files in the data folder (relative paths, sorted), optionally under `sub`.
    std::vector<std::string> CacheFiles(const std::string& sub = "") const;
    // True when every cached level file equals the server's copy byte for byte.
    ::testing::AssertionResult CacheMatchesServer() const;

    // Messages logged since SetUp.
    std::vector<std::string> logs;
    bool Logged(const std::string& text) const;

private:
    std::unique_ptr<testkit::ContentServer> server_;
    int hook_ = 0;
};

}  // namespace testsupport
