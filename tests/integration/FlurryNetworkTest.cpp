// The start-up network reports against a real probe on loopback.
#include <gtest/gtest.h>

#include "analytics/FlurryMsg.h"
#include "analytics/FlurryNetwork.h"
#include "analytics/ServiceClients.h"
#include "engine/Engine.h"
#include "engine/Http.h"
#include "engine/Settings.h"
#include "state/MPlayerPrefs.h"
#include "support/LoopbackServer.h"
#include "support/StateFixture.h"

using analytics::FlurryMsg;
using analytics::FlurryNetwork;

// Each test gets its own loopback server and the state setup of StateTest. Reports are read back
// from two places: Ping looks at the lines sent to the "flurry" service, Connect at the events
// queued in FlurryMsg::waitingList1.
class FlurryNetworkTest : public testsupport::StateTest {
protected:
    testsupport::LoopbackServer server;
    void SetUp() override {
        // The base class comes first, so that anything a test sets later, such as the probe
        // address, is put on top of its fresh state.
        StateTest::SetUp();
        server.SetRoute("/ok", {200, "hello"});
        server.SetRoute("/missing", {404, "no"});
    }
    void Probe(const std::string& url) { engine::Settings::Get().Set("connectivity_probe_url", url); }

    // Runs the probe routine on a behaviour until it has reported.
    std::vector<std::string> Ping() {
        // The loop below stops at the first sent line, so lines left from an earlier call would
        // end it before this probe had reported.
        analytics::AnalyticsClient::Get().log().ClearSent();
        engine::Engine engine;
        auto* net = engine.sceneRoot().AddChild("net")->AddComponent<FlurryNetwork>();
        net->StartRoutine(net->WaitPingDone());
        // Each round gives the HTTP client a chance to work and then steps the engine, which moves
        // the routine on. After 500 rounds without a report the result is an empty list, so the
        // caller's comparison fails and the test does not hang.
        for (int i = 0; i < 500 && testsupport::SentLines("flurry").empty(); ++i) {
            engine::HttpClient::Get().Wait(10);
            engine.Step();
        }
        return testsupport::SentLines("flurry");
    }
    // Asks the connectivity question and steps until it has reported.
    std::vector<FlurryMsg::Keyed> Connect(bool forNewPlayer) {
        FlurryMsg::waitingList1.clear();
        engine::Engine engine;
        auto* net = engine.sceneRoot().AddChild("net")->AddComponent<FlurryNetwork>();
        // The 1 is the open count, which is why the expected events carry the name
        // NetworkConnectFirstOpen.
        net->StartRoutine(net->CheckConnectivity(forNewPlayer, 1));
        // The loop ends after the first step that queues anything, so all events of one check have
        // to be queued within the same step to be returned.
        for (int i = 0; i < 500 && FlurryMsg::waitingList1.empty(); ++i) {
            engine::HttpClient::Get().Wait(10);
            engine.Step();
        }
        return FlurryMsg::waitingList1;
    }
};

// The 404 case shows that an answer alone does not count as being connected; the status matters.
// The port with nothing listening gives the same "off".
TEST_F(FlurryNetworkTest, ConnectivityIsARealProbe) {
    struct Case { std::string url; bool on; };
    const Case cases[] = {
        {server.Url("/ok"), true},
        {server.Url("/missing"), false},
        {"http://127.0.0.1:" + std::to_string(testsupport::LoopbackServer::UnusedPort()) + "/", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        Probe(c.url);
        const char* state = c.on ? "on" : "off";
        // One question queues two events, the general one and the one named after the open count,
        // and the order matters in the comparison.
        EXPECT_EQ(Connect(false), (std::vector<FlurryMsg::Keyed>{{"NetworkConnect", "state", state},
                                                                {"NetworkConnectFirstOpen", "state", state}}));
        EXPECT_EQ(Ping(), (std::vector<std::string>{std::string("NetworkUseable state=") + (c.on ? "on" : "off")}));
    }
    // Only the first case uses this route, once through Connect and once through Ping. A report
    // made without a request, or a repeated request, would change the count.
    EXPECT_EQ(server.Hits("/ok"), 2);
}

TEST_F(FlurryNetworkTest, OpenCountPicksTheEventName) {
    engine::Engine engine;
    auto* net = engine.sceneRoot().AddChild("net")->AddComponent<FlurryNetwork>();
    const char* names[] = {"NetworkConnectFirstOpen", "NetworkConnectSecondOpen", "NetworkConnectThirdOpen",
                           "NetworkConnectOtherOpen", "NetworkConnectOtherOpen"};
    for (const char* name : names) {
        FlurryMsg::waitingList1.clear();
        // The event is reported before the count goes up, so the first pass sees 1, the next two
        // see 2 and 3, and the fourth and fifth share the name NetworkConnectOtherOpen.
        net->NetworkConnect(true, FlurryNetwork::CountOpen());
        FlurryNetwork::AddOpenCount();
        std::vector<FlurryMsg::Keyed> expected = {{"NetworkConnect", "state", "on"}, {name, "state", "on"}};
        EXPECT_EQ(FlurryMsg::waitingList1, expected);
    }
    // The count starts at 1 and is raised five times.
    EXPECT_EQ(state::MPlayerPrefs::GetInt("CountOpenGame"), 6);
}

TEST_F(FlurryNetworkTest, NewPlayerReportRemembersTheFirstStateAndReportsChanges) {
    Probe("");
    // This first check is run for what it stores: it finds the network off and remembers that as
    // the new player's first state. Its events are dropped when the next Connect clears the list.
    Connect(true);
    Probe(server.Url("/ok"));
    // For a new player the two usual events come first, then their NewUser counterparts, and last
    // the change from the remembered state to the present one.
    std::vector<FlurryMsg::Keyed> expected = {{"NetworkConnect", "state", "on"},
                                              {"NetworkConnectFirstOpen", "state", "on"},
                                              {"NewUserNetworkConnect", "state", "on"},
                                              {"NewUserNetworkConnectFirstOpen", "state", "on"},
                                              {"NewUserNetworkConnectChange", "change", "off2on"}};
    EXPECT_EQ(Connect(true), expected);
    // The stored value is still "off" after a check that found the network on, so a later state
    // does not replace the first one.
    EXPECT_EQ(state::MPlayerPrefs::GetString("LastStateOfNetworkConnect"), "off");
}
