/*
 * Turns game events into name, key and value strings and passes them to the second analytics
 * service, or queues them until FireBaseInit reports it ready. The named reports go through the
 * two Report overloads, which choose between sending and queueing. The queues are static and have
 * no lock; the background check leaves them alone, and FireBaseInit empties them from its update.
 * The component itself only starts the first analytics client with the configured key.
 */
#include "analytics/FlurryMsg.h"

#include "analytics/FireBaseInit.h"
#include "analytics/ServiceClients.h"
#include "engine/DateTime.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "state/GameCommon.h"
#include "state/GameData.h"

namespace analytics {
namespace {

const char* OnOff(bool on) { return on ? "ON" : "OFF"; }

// Sends straight away when the service is ready. Whatever is still queued
// goes first, so events keep the order they were reported in.
bool SendNowIfReady() {
    if (!FireBaseInit::ready()) return false;
    // The flush uses Send and not Report, so it cannot come back here and recurse.
    if (!FlurryMsg::waitingList1.empty() || !FlurryMsg::waitingList2.empty()) FlurryMsg::ReportFirebaseEventWaitingList();
    return true;
}

void Send(SecondAnalyticsClient* app, const std::string& event, const std::string& key, const std::string& value) {
    if (state::GameData::TestMode) engine::Log(std::string(FlurryMsg::kSentMarker) + event + " " + key + " " + value);
    app->LogEvent(event, key, value);
}

void Send(SecondAnalyticsClient* app, const std::string& event) {
    if (state::GameData::TestMode) engine::Log(std::string(FlurryMsg::kSentMarker) + event);
    app->LogEvent(event);
}

}  // namespace

// The key is read here because OnStart passes it to the client.
void FlurryMsg::OnCreate() { androidKey = engine::Settings::Get().GetString("analytics_key"); }

void FlurryMsg::OnStart() {
    keyInUse = androidKey;
    auto& client = AnalyticsClient::Get();
    // Crash reporting and logging are set up before Start, so they are in place when the session
    // begins.
    client.SetCrashReporting(true);
    client.SetLogEnabled(true);
    client.SetLogLevel(0);  // most verbose
    client.Start(keyInUse);
    engine::Log("Analytics agent " + client.agentVersion() + ", release " + client.releaseVersion());
    client.SetReportLocation(true);
    engine::Log("Today " + engine::LocalClock::Get().Now().Format("yyyy/MM/dd"));
}

void FlurryMsg::Report(const std::string& event, const std::string& key, const std::string& value) {
    // Logged before the choice below, so a queued event shows up at once; its "FBEvent" line
    // follows only when it is really sent.
    if (state::GameData::TestMode) engine::Log(std::string(kReportMarker) + event + " " + key + " " + value);
    // FireBaseInit stores the service before it raises the ready flag, so app() is set once the
    // flag has been seen.
    if (SendNowIfReady()) Send(FireBaseInit::app(), event, key, value);
    else waitingList1.emplace_back(event, key, value);
}

void FlurryMsg::Report(const std::string& event) {
    if (state::GameData::TestMode) engine::Log(std::string(kReportMarker) + event);
    if (SendNowIfReady()) Send(FireBaseInit::app(), event);
    else waitingList2.push_back(event);
}

void FlurryMsg::ReportFirebaseEventWaitingList() {
    SecondAnalyticsClient* app = FireBaseInit::app();
    // Without a service the queues stay as they are, to be sent by a later call.
    if (!app) return;
    // The queues are moved to locals and emptied before sending, so an event queued meanwhile goes
    // to a fresh list and cannot disturb the loops. The clear is needed because a moved-from
    // vector has no promised content.
    auto keyed = std::move(waitingList1);
    waitingList1.clear();
    auto bare = std::move(waitingList2);
    waitingList2.clear();
    for (auto& [event, key, value] : keyed) Send(app, event, key, value);
    for (auto& event : bare) Send(app, event);
    engine::Log("Analytics waiting list cleared");
}

// Levels 1 to 50 give "Group_0" and 51 gives "Group_1". The advert groups below do not subtract 1,
// so 94 gives "group0" and 95 gives "group1".
std::string FlurryMsg::LevelGroup(int level) { return "Group_" + std::to_string((level - 1) / 50); }
std::string FlurryMsg::AdsLevelGroup(int level) { return "group" + std::to_string(level / 95); }

void FlurryMsg::Report_GameStart() { Report("BasicInformation", "Game", "Start"); }
void FlurryMsg::Report_Country(const std::string& country) { Report("BasicInformation", "Country", country); }
void FlurryMsg::Report_MusicSwitch(bool on) { Report("BasicInformation", "Music", OnOff(on)); }
void FlurryMsg::Report_SoundSwitch(bool on) { Report("BasicInformation", "Voice", OnOff(on)); }
// Any theme other than 1 is reported as "Star".
void FlurryMsg::Report_ThemeChange(int theme) { Report("BasicInformation", "Theme", theme == 1 ? "Grass" : "Star"); }

// Sends two events: one adds to the total per item, the other records the level under its group.
// The time and skip reports follow the same pattern.
void FlurryMsg::Report_UseSearch(int level) {
    Report("UseItem", "Count", "Search");
    Report("UseSearchByLevel", LevelGroup(level), std::to_string(level));
}
void FlurryMsg::Report_UseTime(int level) {
    Report("UseItem", "Count", "Time");
    Report("UseTimeByLevel", LevelGroup(level), std::to_string(level));
}
void FlurryMsg::Report_UseSkip(int level) {
    Report("UseItem", "Count", "Skip");
    Report("UseSkipByLevel", LevelGroup(level), std::to_string(level));
}

void FlurryMsg::Report_LevelPass(int level) { Report("LevelPassed", LevelGroup(level), std::to_string(level)); }

void FlurryMsg::Report_PassedTime(int level, float timeUsed) {
    if (level > 30) return;
    // The cast drops the fraction: 47.9 s becomes 4.79, then 4, and is reported as "40".
    int tens = static_cast<int>(timeUsed / 10.f) * 10;
    Report("PassedTime", std::to_string(level), std::to_string(tens));
}

void FlurryMsg::Report_Banner() { Report("AD", "banner", "1"); }
void FlurryMsg::Report_RewardAd() { Report("AD", "RewardAD", "shop"); }
void FlurryMsg::Report_VideoAdsClick(const std::string& source) { Report("VideoAdsSource", "Click", source); }
void FlurryMsg::Report_VideoAdsDone(const std::string& source) { Report("VideoAdsSource", "Done", source); }

// The bare event counts every show, and the keyed one splits the shows by level group.
void FlurryMsg::Report_VideoAdsShow(int level) {
    Report("VideoAdsShow");
    Report("VideoAdsByLevel", AdsLevelGroup(level), std::to_string(level));
}

void FlurryMsg::Report_FullAdsShow(int level) {
    Report("FullAdsShow");
    Report("FullAdsByLevel", AdsLevelGroup(level), std::to_string(level));
}

void FlurryMsg::Report_FullAdsIsReady(bool ready) { Report("FullAdsIsReady", "state", ready ? "yes" : "no"); }
void FlurryMsg::Report_FullAdsIsReadyAfterFirstShow(bool ready) {
    Report("FullAdsIsReadyAfterFirstShow", "state", ready ? "yes" : "no");
}
void FlurryMsg::Report_RatePoint(int stars) { Report("Rate", "point", std::to_string(stars)); }
void FlurryMsg::Report_Purchase(const std::string& productId) { Report("InAppPurchase", "item", productId); }
// The milestone's name is the parameter key here, so each milestone gets its own yes or no under
// one event. After a failed check, "MaybeCheat" has already been reported.
void FlurryMsg::Report_AdjustStatus(const std::string& key, bool pass) { Report("AdjustStatus", key, pass ? "yes" : "no"); }
void FlurryMsg::Report_MaybeCheat(const std::string& key, const std::string& reason) { Report("MaybeCheat", key, reason); }

}  // namespace analytics
