#pragma once
// FlurryNetwork: the start-up network reports. The connectivity question is
// answered by a real request to the "connectivity_probe_url" setting; with no
// address set there is no probe and the network counts as off.
#include <string>

#include "engine/Node.h"
#include "engine/Routine.h"

namespace analytics {

class FlurryNetwork : public engine::Behaviour {
public:
    // "CountOpenGame", created as 1 on first read.
    static int CountOpen();
    static void AddOpenCount();

    // A short blocking probe (its own transfer, so nothing else completes
    // meanwhile), limited by the "connectivity_timeout" setting (default 3 s).
    static bool IsInternetAvailable();

    // "NetworkConnect" and its open-count variant.
    void NetworkConnect();
    // The new-player family; remembers "LastStateOfNetworkConnect".
    void NetworkConnectForNewPlayer();
    // One GET of the probe address with a 30 s limit, then "NetworkUseable"
    // to the analytics service.
    engine::Routine WaitPingDone();

    static std::string ProbeUrl();
    // "FirstOpen", "SecondOpen", "ThirdOpen" or "OtherOpen".
    static const char* OpenSuffix(int count);
};

}  // namespace analytics
