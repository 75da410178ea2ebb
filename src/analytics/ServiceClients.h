#pragma once
// Stand-ins for the three outside services the game reports to. Each appends
// one JSON line per event to analytics/<service>.jsonl in the data folder
// (rotated past the "analytics_max_bytes" setting, "analytics_keep_files" old
// files kept) and keeps this run's latest events in memory for the headless
// dump (at most the "analytics_memory_events" setting's number).
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace analytics {

using Params = std::map<std::string, std::string>;

// One service's event log (file and this run's copy).
class ServiceLog {
public:
    explicit ServiceLog(std::string service) : service_(std::move(service)) {}
    void Write(const std::string& event, const Params& params);
    // This run's latest events, oldest first: {"event": ..., "params": {...}}.
    nlohmann::json Sent() const;
    // Events sent this run, including those no longer held in memory.
    std::size_t sentCount() const;
    void ClearSent();
    const std::string& service() const { return service_; }

private:
    std::string service_;
    mutable std::mutex mutex_;
    std::deque<nlohmann::json> sent_;
    std::size_t total_ = 0;
};

// The analytics service: started with an API key, logs events with a
// text-to-text parameter map.
class AnalyticsClient {
public:
    static AnalyticsClient& Get();
    void SetCrashReporting(bool on) { crashReporting_ = on; }
    void SetLogEnabled(bool on) { logEnabled_ = on; }
    void SetLogLevel(int level) { logLevel_ = level; }
    void SetReportLocation(bool on) { reportLocation_ = on; }
    // The key is kept for the session only; it is never written out.
    void Start(const std::string& apiKey);
    bool started() const { return started_; }
    std::string agentVersion() const { return "quibbly-analytics 1.0"; }
    std::string releaseVersion() const { return "1.0.0"; }
    void LogEvent(const std::string& event, const Params& params = {});
    ServiceLog& log() { return log_; }

private:
    ServiceLog log_{"flurry"};
    bool crashReporting_ = false, logEnabled_ = false, reportLocation_ = false, started_ = false;
    int logLevel_ = 0;
};

// The second analytics service: an asynchronous dependency check, then
// events with no parameter or with one.
class SecondAnalyticsClient {
public:
    static constexpr const char* kAvailable = "Available";
    static SecondAnalyticsClient& Get();
    // Blocking; meant for a background thread. The status comes from the
    // "firebase_status" setting (default available) after the
    // "firebase_check_delay" setting's seconds.
    std::string CheckAndFixDependencies();
    void LogEvent(const std::string& event);
    void LogEvent(const std::string& event, const std::string& key, const std::string& value);
    ServiceLog& log() { return log_; }

private:
    ServiceLog log_{"firebase"};
};

// The attribution service: tracks an event by its token.
class AttributionClient {
public:
    static AttributionClient& Get();
    void TrackEvent(const std::string& token);
    ServiceLog& log() { return log_; }

private:
    ServiceLog log_{"adjust"};
};

// {"flurry": [...], "firebase": [...], "adjust": [...]}: this run's events.
nlohmann::json SentEvents();

}  // namespace analytics
