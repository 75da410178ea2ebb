#pragma once
// FlurryNetwork: the start-up network reports. The connectivity question is
// answered by a real request to the "connectivity_probe_url" setting; with no
// address set there is no probe and the network counts as off.
#include <memory>
#include <string>

#include "engine/Http.h"
#include "engine/Node.h"
#include "engine/Routine.h"

namespace analytics {

class FlurryNetwork : public engine::Behaviour {
public:
    // "CountOpenGame", created as 1 on first read.
    static int CountOpen();
    static void AddOpenCount();

    // The connectivity question: a request to the probe address limited by
    // the "connectivity_timeout" setting (default 3 s), answered on a later
    // frame while the game goes on; null when no address is set (off).
    static std::shared_ptr<engine::HttpRequest> IsInternetAvailable();
    static bool Connected(const engine::HttpRequest& answer);

    // Asks the question, then reports "NetworkConnect" (and the new-player
    // family when asked) under the open count of when it was asked.
    engine::Routine CheckConnectivity(bool forNewPlayer, int openCount);
    // "NetworkConnect" and its open-count variant.
    void NetworkConnect(bool on, int openCount);
    // The new-player family; remembers "LastStateOfNetworkConnect".
    void NetworkConnectForNewPlayer(bool on, int openCount);
    // One GET of the probe address with a 30 s limit, then "NetworkUseable"
    // to the analytics service.
    engine::Routine WaitPingDone();

    static std::string ProbeUrl();
    // "FirstOpen", "SecondOpen", "ThirdOpen" or "OtherOpen".
    static const char* OpenSuffix(int count);
};

}  // namespace analytics
