#include "analytics/FlurryNetwork.h"

#include "analytics/FlurryMsg.h"
#include "analytics/ServiceClients.h"
#include "engine/Http.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "state/MPlayerPrefs.h"

namespace analytics {
namespace {

constexpr const char* kCountOpen = "CountOpenGame";
constexpr const char* kLastState = "LastStateOfNetworkConnect";
constexpr double kPingTimeout = 30;

bool Succeeded(const engine::HttpRequest& r) { return r.done() && !r.isNetworkError() && !r.isHttpError(); }

}  // namespace

std::string FlurryNetwork::ProbeUrl() { return engine::Settings::Get().GetString("connectivity_probe_url"); }

int FlurryNetwork::CountOpen() {
    if (!state::MPlayerPrefs::HasKey(kCountOpen)) state::MPlayerPrefs::SetInt(kCountOpen, 1);
    return state::MPlayerPrefs::GetInt(kCountOpen);
}

void FlurryNetwork::AddOpenCount() { state::MPlayerPrefs::SetInt(kCountOpen, CountOpen() + 1); }

const char* FlurryNetwork::OpenSuffix(int count) {
    switch (count) {
        case 1: return "FirstOpen";
        case 2: return "SecondOpen";
        case 3: return "ThirdOpen";
        default: return "OtherOpen";
    }
}

bool FlurryNetwork::IsInternetAvailable() {
    std::string url = ProbeUrl();
    if (url.empty()) return false;
    try {
        engine::HttpClient client;
        double limit = engine::Settings::Get().GetFloat("connectivity_timeout", 3);
        auto request = client.Get(url, limit);
        while (!request->done()) {
            client.Wait(50);
            client.Poll();
        }
        if (!Succeeded(*request)) engine::Log("connectivity probe failed: " + request->error());
        return Succeeded(*request);
    } catch (const std::exception& e) {
        engine::LogError(std::string("connectivity probe: ") + e.what());
        return false;
    }
}

void FlurryNetwork::NetworkConnect() {
    const char* state = IsInternetAvailable() ? "on" : "off";
    FlurryMsg::Report("NetworkConnect", "state", state);
    FlurryMsg::Report(std::string("NetworkConnect") + OpenSuffix(CountOpen()), "state", state);
}

void FlurryNetwork::NetworkConnectForNewPlayer() {
    std::string state = IsInternetAvailable() ? "on" : "off";
    FlurryMsg::Report("NewUserNetworkConnect", "state", state);
    FlurryMsg::Report(std::string("NewUserNetworkConnect") + OpenSuffix(CountOpen()), "state", state);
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
        auto request = engine::HttpClient::Get().Get(url, kPingTimeout);
        co_await engine::Await(request);
        ok = Succeeded(*request);
    }
    AnalyticsClient::Get().LogEvent("NetworkUseable", {{"state", ok ? "on" : "off"}});
}

}  // namespace analytics
