/*
 * Gives each test its own temporary folders and puts the process-wide singletons and statics back
 * to a known start, because they outlive a single test. The write helpers then fill those folders
 * with built-in or downloaded levels in the layout the state code reads. SetUp() has to run before
 * them, as it chooses the folders. SentLines() reads back the analytics events sent since the logs
 * were cleared.
 */
#include "support/StateFixture.h"

#include <webp/encode.h>

#include <fstream>
#include <random>

#include "analytics/FireBaseInit.h"
#include "analytics/FlurryMsg.h"
#include "analytics/ServiceClients.h"
#include "engine/DateTime.h"
#include "engine/PreferenceStore.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Settings.h"
#include "state/GameCommon.h"
#include "state/GameData.h"
#include "state/LevelFormat.h"
#include "state/TextJiami.h"
#include "support/LoopbackServer.h"

namespace fs = std::filesystem;

namespace testsupport {

void StateTest::SetUp() {
    std::random_device rd;
    // Two random numbers in the name keep test processes running side by side out of each other's
    // folders.
    root_ = fs::temp_directory_path() / ("quibbly_state_" + std::to_string(rd()) + std::to_string(rd()));
    assets = root_ / "assets";
    data = root_ / "data";
    fs::create_directories(assets);
    fs::create_directories(data);
    auto& res = engine::Resources::Get();
    res.SetResourcesRoot(assets);
    res.SetStreamingRoot({});
    res.SetPersistentRoot(data);

    auto& s = engine::Settings::Get();
    // Settings made before this point are lost, so derived fixtures and tests set theirs after
    // this SetUp().
    s.Clear();
    // Must stay equal to the key WriteBuiltIn() ciphers with, or the built-in files no longer
    // match this setting.
    s.Set("cipher_key", "pwtrk27m");
    s.Set("archive_password", "lqnvs3958");
    s.Set("analytics_key", "test-key");
    s.Set("locale", "English");
    // Downloads started by the persistent objects go nowhere, and stay on this machine.
    s.Set("content_url", "http://127.0.0.1:" + std::to_string(LoopbackServer::UnusedPort()) + "/");

    engine::PreferenceStore::Default().Close();
    engine::PreferenceStore::Default().DeleteAll();
    // A fixed seed makes the random draws repeat from run to run.
    engine::Random::Get().Seed(1);
    // A fixed start at noon keeps day-dependent code repeatable and leaves hours before the date
    // changes.
    engine::LocalClock::Get().SetStart(engine::DateTime::FromParts(2024, 3, 10, 12, 0, 0), 0);

    analytics::FireBaseInit::ResetForTests();
    analytics::FlurryMsg::waitingList1.clear();
    analytics::FlurryMsg::waitingList2.clear();
    analytics::AnalyticsClient::Get().log().ClearSent();
    analytics::SecondAnalyticsClient::Get().log().ClearSent();
    analytics::AttributionClient::Get().log().ClearSent();
    state::GameCommon::ResetForTests();
    state::GameData::TestMode = false;
}

void StateTest::TearDown() {
    engine::PreferenceStore::Default().Close();
    engine::PreferenceStore::Default().DeleteAll();
    std::error_code ec;
    // The error_code overload reports a failed delete without throwing out of the teardown.
    fs::remove_all(root_, ec);
}

void StateTest::WriteFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    // The stream is a temporary that closes at the end of this statement, so the bytes are written
    // out before the method returns.
    std::ofstream(path, std::ios::binary) << bytes;
}

// The resource name may hold folders: "LevelData/pos/lv1" becomes LevelData/pos/lv1.txt under
// assets, and WriteFile() creates the folders.
void StateTest::WriteBuiltIn(const std::string& resource, const std::string& plain) {
    std::string stored = state::TextJiami::EncryptWithKey(plain, "pwtrk27m") + "QUIBBLY09";
    WriteFile(assets / (resource + ".txt"), stored);
}

std::string StateTest::MakeWebp(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    std::vector<std::uint8_t> rgba(std::size_t(width) * std::size_t(height) * 4);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = r;
        rgba[i + 1] = g;
        rgba[i + 2] = b;
        rgba[i + 3] = a;
    }
    std::uint8_t* out = nullptr;
    // The stride is width * 4 because the rows are packed without padding. The library allocates
    // `out`, so it is copied into the string and then released with WebPFree().
    std::size_t n = WebPEncodeLosslessRGBA(rgba.data(), width, height, width * 4, &out);
    std::string bytes(reinterpret_cast<char*>(out), n);
    WebPFree(out);
    return bytes;
}

std::string StateTest::Rows(int n, double x) {
    std::vector<state::DifferenceRow> rows;
    // The rows share x and step down by 0.15: five rows lie at 0.1, 0.25, 0.4, 0.55 and 0.7. Up to
    // seven rows stay within 1.0.
    for (int i = 0; i < n; ++i) {
        std::string sprite(1, 'd');
        sprite += std::to_string(i);
        rows.push_back({sprite, x, 0.1 + 0.15 * i, 0.1, 0.08, 15.0 * i, i % 13});
    }
    return state::WriteLevelConfig(rows);
}

std::string StateTest::List(const std::vector<std::string>& ids) { return state::WritePictureList(ids); }

void StateTest::AddBuiltInLevel(const std::string& id, int rows) {
    WriteBuiltIn("LevelData/pos/" + id, Rows(rows, 0.25));
    WriteFile(assets / "Level/webp" / (id + ".webp"), MakeWebp(8, 6, 200, 10, 10));
    WriteFile(assets / "Level/webp" / (id + "-Modified.webp"), MakeWebp(8, 6, 200, 10, 20));
}

void StateTest::AddCachedLevel(const std::string& id, int rows, bool withModified) {
    // The downloaded configuration is stored as plain text, unlike the ciphered built-in one.
    WriteFile(data / "levelconfig" / (id + ".txt"), Rows(rows, 0.75));
    WriteFile(data / "Webp" / (id + ".webp"), MakeWebp(4, 3, 10, 200, 10));
    if (withModified) WriteFile(data / "Webp" / (id + "-Modified.webp"), MakeWebp(4, 3, 10, 200, 20));
}

std::vector<std::string> SentLines(const std::string& service) {
    std::vector<std::string> out;
    nlohmann::json all = analytics::SentEvents();
    // A service with no entry gives a null value here, which iterates as empty, so the result is
    // an empty list.
    for (auto& e : all[service]) {
        std::string line = e["event"].get<std::string>();
        // The JSON object keeps its keys sorted, so parameters come out in alphabetical order, not
        // in the order they were sent. Each value must be a string, or get() throws.
        for (auto& [k, v] : e["params"].items()) line += " " + k + "=" + v.get<std::string>();
        out.push_back(line);
    }
    return out;
}

}  // namespace testsupport
