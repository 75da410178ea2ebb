/*
 * Probes a configured address and reports the connection as "on" or "off", with event names that
 * also tell how often the game has been opened. CheckConnectivity waits for the answer and hands
 * the result to the reports, which go through FlurryMsg and its queues. WaitPingDone is a separate
 * probe that logs straight to the first analytics client. The open count is kept in the saved
 * preferences.
 */
#include "analytics/FlurryNetwork.h"

#include "analytics/FlurryMsg.h"
#include "analytics/ServiceClients.h"
#include "engine/Http.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Settings.h"
#include "state/MPlayerPrefs.h"

namespace analytics {
namespace {

constexpr const char* kCountOpen = "CountOpenGame";
constexpr const char* kLastState = "LastStateOfNetworkConnect";
constexpr double kPingTimeout = 30;

// A request still running counts as failed, so ask only after it has been awaited.
bool Succeeded(const engine::HttpRequest& r) { return r.done() && !r.isNetworkError() && !r.isHttpError(); }

}  // namespace

std::string FlurryNetwork::ProbeUrl() { return engine::Settings::Get().GetString("connectivity_probe_url"); }

int FlurryNetwork::CountOpen() {
    // The first read stores 1, so a new installation counts as its first open.
    if (!state::MPlayerPrefs::HasKey(kCountOpen)) state::MPlayerPrefs::SetInt(kCountOpen, 1);
    return state::MPlayerPrefs::GetInt(kCountOpen);
}

// With nothing saved, CountOpen stores 1 and this makes it 2. The addition saturates, so a huge
// count stays at the limit and does not wrap.
void FlurryNetwork::AddOpenCount() { state::MPlayerPrefs::SetInt(kCountOpen, engine::SaturatingAdd(CountOpen(), 1)); }

const char* FlurryNetwork::OpenSuffix(int count) {
    switch (count) {
        case 1: return "FirstOpen";
        case 2: return "SecondOpen";
        case 3: return "ThirdOpen";
        // Takes 4 and above, and also anything below 1.
        default: return "OtherOpen";
    }
}

std::shared_ptr<engine::HttpRequest> FlurryNetwork::IsInternetAvailable() {
    std::string url = ProbeUrl();
    // No configured address means no request; callers must handle the null.
    if (url.empty()) return nullptr;
    return engine::HttpClient::Get().Get(url, engine::Settings::Get().GetFloat("connectivity_timeout", 3));
}

bool FlurryNetwork::Connected(const engine::HttpRequest& answer) {
    if (Succeeded(answer)) return true;
    engine::Log("connectivity probe failed: " + answer.error());
    return false;
}

engine::Routine FlurryNetwork::CheckConnectivity(bool forNewPlayer, int openCount) {
    // Stays false when there is no request, so a missing address is reported as "off".
    bool on = false;
    if (auto request = IsInternetAvailable()) {
        co_await engine::Await(request);
        on = Connected(*request);
    }
    NetworkConnect(on, openCount);
    if (forNewPlayer) NetworkConnectForNewPlayer(on, openCount);
}

void FlurryNetwork::NetworkConnect(bool on, int openCount) {
    const char* state = on ? "on" : "off";
    FlurryMsg::Report("NetworkConnect", "state", state);
    // With a count of 2 the name becomes "NetworkConnectSecondOpen", sent besides the plain event.
    FlurryMsg::Report(std::string("NetworkConnect") + OpenSuffix(openCount), "state", state);
}

void FlurryNetwork::NetworkConnectForNewPlayer(bool on, int openCount) {
    std::string state = on ? "on" : "off";
    FlurryMsg::Report("NewUserNetworkConnect", "state", state);
    FlurryMsg::Report(std::string("NewUserNetworkConnect") + OpenSuffix(openCount), "state", state);
    if (!state::MPlayerPrefs::HasKey(kLastState)) {
        state::MPlayerPrefs::SetString(kLastState, state);
        return;
    }
    std::string last = state::MPlayerPrefs::GetString(kLastState);
    if (last != state) FlurryMsg::Report("NewUserNetworkConnectChange", "change", last + "2" + state);
}

engine::Routine FlurryNetwork::WaitPingDone() {
    std::string url = ProbeUrl();
    bool ok = false;
    if (!url.empty()) {
        // Uses its own limit of 30 s in place of the "connectivity_timeout" setting.
        auto request = engine::HttpClient::Get().Get(url, kPingTimeout);
        co_await engine::Await(request);
        ok = Succeeded(*request);
    }
    AnalyticsClient::Get().LogEvent("NetworkUseable", {{"state", ok ? "on" : "off"}});
}

}  // namespace analytics
