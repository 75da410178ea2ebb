#include "analytics/FireBaseInit.h"

#include <system_error>

#include "analytics/FlurryMsg.h"
#include "analytics/ServiceClients.h"
#include "engine/Log.h"

namespace analytics {

void FireBaseInit::OnCreate() {
    if (thread_.joinable()) return;
    auto check = [this] {
        SecondAnalyticsClient& client = SecondAnalyticsClient::Get();
        std::string status = client.CheckAndFixDependencies();
        // The continuation: keep the instance, raise the flag, nothing else.
        status_ = status;
        if (status == SecondAnalyticsClient::kAvailable) {
            app_.store(&client, std::memory_order_release);
            ready_.store(true, std::memory_order_release);
        }
        check_.store(Check::Done, std::memory_order_release);
    };
    try {
        thread_ = std::thread(check);
    } catch (const std::system_error&) {
        // No thread to be had (the browser build): checked here, reported at
        // the next update as usual.
        check();
    }
}

void FireBaseInit::OnUpdate(float) {
    if (reported_ || check_.load(std::memory_order_acquire) != Check::Done) return;
    reported_ = true;
    Join();
    if (ready()) FlurryMsg::ReportFirebaseEventWaitingList();
    else engine::LogError("Could not resolve all analytics dependencies: " + status_);
}

void FireBaseInit::Join() {
    if (thread_.joinable()) thread_.join();
}

void FireBaseInit::OnDestroy() { Join(); }
FireBaseInit::~FireBaseInit() { Join(); }

void FireBaseInit::ResetForTests() {
    ready_.store(false);
    app_.store(nullptr);
}

}  // namespace analytics
