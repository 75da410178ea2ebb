#include "analytics/FlurryReport.h"

#include "analytics/ServiceClients.h"

namespace analytics {

void FlurryReport::PushStateReport(int type, const std::string& packageName) {
    std::string event;
    switch (type) {
        case 0: event = "PushShow"; break;
        case 1: event = "PushClick"; break;
        case 2: event = "PushInstalled"; break;
        default: break;
    }
    AnalyticsClient::Get().LogEvent(event, {{"pkg", packageName}});
}

}  // namespace analytics
