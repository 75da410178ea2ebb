/*
 * Records events for three services, each through its own ServiceLog. The clients are
 * function-local singletons that pass events to ServiceLog::Write, which appends a line to the
 * service's file and keeps a copy in a bounded queue. SentEvents gathers those queues into one
 * object. Each log has its own mutex, so threads writing to different services don't wait for each
 * other here.
 */
#include "analytics/ServiceClients.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/DateTime.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Rotate.h"
#include "engine/Settings.h"

namespace analytics {

void ServiceLog::Write(const std::string& event, const Params& params) {
    nlohmann::json line;
    line["time"] = engine::LocalClock::Get().Now().Format("yyyy/MM/dd HH:mm:ss");
    line["event"] = event;
    line["params"] = nlohmann::json::object();
    for (auto& [k, v] : params) line["params"][k] = v;
    // Held from here to the end, so rotation, the append and the in-memory copy form one step for
    // each event.
    std::lock_guard lock(mutex_);
    std::filesystem::path file = engine::Resources::Get().PersistentPath("analytics/" + service_ + ".jsonl");
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    auto& settings = engine::Settings::Get();
    // The size is checked before the new line is added. The default limit is 1 << 20, or 1048576
    // bytes, and a negative setting becomes 0.
    engine::RotateIfFull(file, std::uintmax_t(std::max(0.0, settings.GetFloat("analytics_max_bytes", 1 << 20))),
                         settings.GetInt("analytics_keep_files", 3));
    std::ofstream out(file, std::ios::app);
    // The replace handler swaps invalid UTF-8 for a replacement character; the default handler
    // would throw.
    if (out) out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    else engine::LogWarning("analytics: cannot write " + file.string());
    // The time goes to the file only, so it is removed after the dump. The copy is kept even when
    // the file could not be opened.
    line.erase("time");
    sent_.push_back(std::move(line));
    ++total_;
    // A long session must not grow without bound; the files hold everything.
    std::size_t cap = std::size_t(std::max(1, settings.GetInt("analytics_memory_events", 256)));
    while (sent_.size() > cap) sent_.pop_front();
}

std::size_t ServiceLog::sentCount() const {
    std::lock_guard lock(mutex_);
    return total_;
}

nlohmann::json ServiceLog::Sent() const {
    std::lock_guard lock(mutex_);
    nlohmann::json out = nlohmann::json::array();
    for (const auto& e : sent_) out.push_back(e);
    return out;
}

// Resets the total along with the queue and leaves the files untouched.
void ServiceLog::ClearSent() {
    std::lock_guard lock(mutex_);
    sent_.clear();
    total_ = 0;
}

AnalyticsClient& AnalyticsClient::Get() {
    static AnalyticsClient c;
    return c;
}

void AnalyticsClient::Start(const std::string& apiKey) {
    if (apiKey.empty()) engine::LogWarning("analytics: started without an API key");
    started_ = true;
}

void AnalyticsClient::LogEvent(const std::string& event, const Params& params) { log_.Write(event, params); }

SecondAnalyticsClient& SecondAnalyticsClient::Get() {
    static SecondAnalyticsClient c;
    return c;
}

// Sleeps on the calling thread when the delay setting is above zero.
std::string SecondAnalyticsClient::CheckAndFixDependencies() {
    auto& settings = engine::Settings::Get();
    double delay = settings.GetFloat("firebase_check_delay", 0);
    if (delay > 0) std::this_thread::sleep_for(std::chrono::duration<double>(delay));
    return settings.GetString("firebase_status", kAvailable);
}

void SecondAnalyticsClient::LogEvent(const std::string& event) { log_.Write(event, {}); }

void SecondAnalyticsClient::LogEvent(const std::string& event, const std::string& key, const std::string& value) {
    log_.Write(event, {{key, value}});
}

AttributionClient& AttributionClient::Get() {
    static AttributionClient c;
    return c;
}

void AttributionClient::TrackEvent(const std::string& token) { log_.Write(token, {}); }

nlohmann::json SentEvents() {
    nlohmann::json j;
    j["flurry"] = AnalyticsClient::Get().log().Sent();
    j["firebase"] = SecondAnalyticsClient::Get().log().Sent();
    j["adjust"] = AttributionClient::Get().log().Sent();
    return j;
}

}  // namespace analytics
