/*
 * Checks scene loading: a prepared scene waits for permission to activate, and activation replaces
 * the old scene while persistent nodes survive. Both test scenes come from the same Build
 * function, which plants a Keeper that persists and a Marker that reports through a flag whether
 * its scene is still alive. An unknown scene name is covered as well.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"

using namespace engine;

namespace {

// Keeps its first instance: a later copy destroys itself.
struct Keeper : Behaviour, Single<Keeper> {
    int id;
    explicit Keeper(int i) : id(i) {}
    void OnCreate() override {
        if (single && single != this) {
            Node::Destroy(node());
            // Without this return the doomed copy would go on to claim the single and make itself
            // persistent.
            return;
        }
        ClaimSingle(this);
        node()->engine()->DontDestroyOnLoad(node());
    }
};

struct Marker : Behaviour {
    bool* alive;
    explicit Marker(bool* a) : alive(a) { *alive = true; }
    void OnDestroy() override { *alive = false; }
};

// Gives each Keeper its own id: if A's gets 1, B's gets 2, so the id shows which instance
// survived.
int builds = 0;

void Build(Node& root, bool* marker) {
    ++builds;
    Node* c = root.AddChild("canvas");
    c->AddComponent<Canvas>();
    c->AddChild("keeper")->AddComponent<Keeper>(builds);
    c->AddChild("thing")->AddComponent<Marker>(marker);
}

}  // namespace

TEST(Scenes, ActivationWaitsForAllowActivationAndKeepsFirstPersistentInstance) {
    Engine engine;
    bool aAlive = false, bAlive = false;
    engine.RegisterScene("A", [&](Node& r) { Build(r, &aAlive); });
    engine.RegisterScene("B", [&](Node& r) { Build(r, &bAlive); });
    std::vector<std::pair<std::string, std::string>> changes;
    engine.activeSceneChanged.AddListener([&](std::string from, std::string to) { changes.push_back({from, to}); });

    engine.LoadScene("A");
    for (int i = 0; i < 5; ++i) engine.Step();
    ASSERT_EQ(engine.activeSceneName(), "A");
    ASSERT_NE(Keeper::single, nullptr);
    int firstId = Keeper::single->id;

    auto op = engine.LoadSceneAsync("B");
    // Set before the next step, so the load has no chance to activate first.
    op->allowActivation = false;
    for (int i = 0; i < 20; ++i) engine.Step();
    EXPECT_EQ(engine.activeSceneName(), "A");
    EXPECT_FALSE(op->isDone);
    // Progress stops at 0.9 while activation is held back, however many frames pass.
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_TRUE(aAlive);

    op->allowActivation = true;
    engine.Step();
    engine.Step();
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(engine.activeSceneName(), "B");
    EXPECT_FALSE(aAlive);  // the old scene went with its hooks
    EXPECT_TRUE(bAlive);
    ASSERT_NE(Keeper::single, nullptr);
    EXPECT_EQ(Keeper::single->id, firstId);  // the copy from B destroyed itself
    // Only the first Keeper is under the persistent root; B's copy never got there.
    EXPECT_EQ(engine.persistentRoot().childCount(), 1u);
    EXPECT_EQ(changes, (std::vector<std::pair<std::string, std::string>>{{"", "A"}, {"A", "B"}}));
}

TEST(Scenes, UnknownSceneIsDoneAtOnceAndChangesNothing) {
    Engine engine;
    auto op = engine.LoadSceneAsync("Nowhere");
    engine.Step();
    // isDone alone does not mean that a scene was loaded: the active name stays empty here.
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(engine.activeSceneName(), "");
}
