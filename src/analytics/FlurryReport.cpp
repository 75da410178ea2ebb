/*
 * Turns a push state number into an event name and sends it with the package name through the
 * shared AnalyticsClient, first echoing it, in test mode, as a log line carrying the report
 * marker.
 */
#include "analytics/FlurryReport.h"

#include "analytics/FlurryMsg.h"
#include "analytics/ServiceClients.h"
#include "engine/Log.h"
#include "state/GameData.h"

namespace analytics {

void FlurryReport::PushStateReport(int type, const std::string& packageName) {
    std::string event;
    switch (type) {
        case 0: event = "PushShow"; break;
        case 1: event = "PushClick"; break;
        case 2: event = "PushInstalled"; break;
        default: break;
    }
    if (state::GameData::TestMode) engine::Log(std::string(FlurryMsg::kReportMarker) + event + " pkg " + packageName);
    AnalyticsClient::Get().LogEvent(event, {{"pkg", packageName}});
}

}  // namespace analytics
