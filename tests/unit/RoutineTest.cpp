/*
 * Drives routines, delayed calls, lifecycle hooks and Single through a real Engine whose clock
 * moves 0.1 s a step, so that timing can be counted in frames. Small behaviours record what
 * happened, either in a counter or in a log owned by the test, and each test steps the engine and
 * compares the record. Tests that destroy or hide the owner check that its pending work dies with
 * it.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"

using namespace engine;

namespace {

struct Counter : Behaviour {
    std::vector<std::string>* log = nullptr;
    int resumed = 0;
    // The counter tells which wait has ended: 1 after the timed wait, 2 one frame later.
    Routine Waits(double seconds) {
        co_await Seconds(seconds);
        ++resumed;
        co_await NextFrame();
        ++resumed;
    }
    Routine Child(std::string tag) {
        co_await NextFrame();
        log->push_back("child " + tag);
    }
    // Logs on both sides of the awaited child, so the order of the entries shows that the parent
    // stays suspended until the child has finished.
    Routine Parent() {
        log->push_back("parent start");
        co_await Child("a");
        log->push_back("parent after child");
    }
    Routine EndOfFrameOnce() {
        co_await EndOfFrame();
        log->push_back("end of frame");
    }
};

struct Fixture : ::testing::Test {
    // Declared before node, whose initialiser uses it; members are initialised in the order they
    // are declared.
    Engine engine{std::make_unique<ManualClock>(0.1)};
    Node* node = engine.CreateCanvas("c")->AddChild("n");
    void Frames(int n) { for (int i = 0; i < n; ++i) engine.Step(); }
};

}  // namespace

TEST_F(Fixture, SecondsWaitsScaledTimeThenResumesInOrder) {
    auto* c = node->AddComponent<Counter>();
    c->StartRoutine(c->Waits(0.35));
    Frames(3);  // 0.3 s
    EXPECT_EQ(c->resumed, 0);
    Frames(1);  // 0.4 s
    EXPECT_EQ(c->resumed, 1);
    // The fifth step ends the NextFrame wait. The routine then runs off its end and leaves the
    // engine's count at zero.
    Frames(1);
    EXPECT_EQ(c->resumed, 2);
    EXPECT_EQ(engine.routineCount(), 0u);
}

TEST_F(Fixture, DestroyedOwnerIsNeverResumed) {
    auto* c = node->AddComponent<Counter>();
    c->StartRoutine(c->Waits(0.1));
    Node::Destroy(node);
    Frames(5);
    // The behaviour is gone; the routine frame was destroyed, not resumed
    // (a resume would touch freed memory and trip the sanitizer).
    EXPECT_EQ(engine.routineCount(), 0u);
}

TEST_F(Fixture, HidingTheOwnerStopsItsRoutines) {
    auto* c = node->AddComponent<Counter>();
    c->StartRoutine(c->Waits(0.1));
    // Hiding alone drops the routine. Showing the node again does not bring it back, so resumed
    // stays 0 although five frames go well past the 0.1 s wait.
    node->SetActive(false);
    node->SetActive(true);
    Frames(5);
    EXPECT_EQ(c->resumed, 0);
}

TEST_F(Fixture, AwaitedChildRunsBeforeParentContinues) {
    std::vector<std::string> log;
    auto* c = node->AddComponent<Counter>();
    c->log = &log;
    c->StartRoutine(c->Parent());
    // StartRoutine runs the body at once up to its first suspension, so this entry is there before
    // any frame.
    EXPECT_EQ(log, std::vector<std::string>{"parent start"});
    Frames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child a", "parent after child"}));
}

TEST_F(Fixture, EndOfFrameResumesAfterRender) {
    std::vector<std::string> log;
    auto* c = node->AddComponent<Counter>();
    c->log = &log;
    // Logging from the render callback marks the point in the step that the end of frame wait has
    // to come after.
    engine.onRender = [&] { log.push_back("render"); };
    c->StartRoutine(c->EndOfFrameOnce());
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"render", "end of frame"}));
}

TEST_F(Fixture, DelayedCallsRunOnceAndCancelByName) {
    auto* c = node->AddComponent<Counter>();
    int a = 0, b = 0, r = 0;
    c->Invoke("A", 0.2f, [&] { ++a; });
    c->Invoke("B", 0.2f, [&] { ++b; });
    c->InvokeRepeating("R", 0.1f, 0.1f, [&] { ++r; });
    EXPECT_TRUE(c->IsInvoking("B"));
    // Cancelling by name leaves A and R pending; the call without a name further down stops what
    // is left.
    c->CancelInvoke("B");
    EXPECT_FALSE(c->IsInvoking("B"));
    Frames(5);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    // First call at 0.1 s and then every 0.1 s, so five frames give five calls.
    EXPECT_EQ(r, 5);
    c->CancelInvoke();
    Frames(3);
    EXPECT_EQ(r, 5);
}

TEST_F(Fixture, DelayedCallOfDestroyedOwnerNeverRuns) {
    auto* c = node->AddComponent<Counter>();
    bool ran = false;
    c->Invoke("Later", 0.1f, [&] { ran = true; });
    Node::Destroy(node);
    Frames(3);
    EXPECT_FALSE(ran);
}

namespace {
// Writes one entry per hook into the test's log, so the whole life of a node reads as a single
// list.
struct Lifecycle : Behaviour {
    std::vector<std::string>* log;
    explicit Lifecycle(std::vector<std::string>* l) : log(l) {}
    void OnCreate() override { log->push_back("create"); }
    void OnShow() override { log->push_back("show"); }
    void OnStart() override { log->push_back("start"); }
    // Repeated updates collapse into one entry, so the expected list doesn't depend on the number
    // of frames. Reading back() relies on OnCreate having logged first, as it would be undefined
    // on an empty log.
    void OnUpdate(float) override { if (log->back() != "update") log->push_back("update"); }
    void OnHide() override { log->push_back("hide"); }
    void OnDestroy() override { log->push_back("destroy"); }
};
struct Only : Behaviour, Single<Only> {
    void OnCreate() override { ClaimSingle(this); }
};
}  // namespace

TEST_F(Fixture, LifecycleHooksRunInOrderAndDestroyIsDeferred) {
    std::vector<std::string> log;
    Node* hidden = node->AddChild("hidden");
    hidden->SetActive(false);
    hidden->AddComponent<Lifecycle>(&log);
    EXPECT_TRUE(log.empty());  // nothing runs on an inactive node
    hidden->SetActive(true);
    Frames(2);
    hidden->SetActive(false);
    Node::Destroy(hidden);
    EXPECT_EQ(node->childCount(), 1u);  // destruction waits for the end of the frame
    // This step carries out the deferred destroy; hide was logged earlier, by SetActive(false).
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"create", "show", "start", "update", "hide", "destroy"}));
    EXPECT_EQ(node->childCount(), 0u);
}

TEST_F(Fixture, SingleIsClearedWhenItsObjectIsDestroyed) {
    Node* n = node->AddChild("only");
    auto* o = n->AddComponent<Only>();
    EXPECT_EQ(Only::single, o);
    Node::Destroy(n);
    Frames(1);
    EXPECT_EQ(Only::single, nullptr);
}
