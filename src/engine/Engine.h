#pragma once
// The frame loop and everything it drives: time, input, events, behaviours,
// routines, delayed calls, tweens, HTTP completions, scenes and destruction.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/EventSystem.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "engine/UI.h"

namespace engine {

class TweenManager;

struct Time {
    float deltaTime = 0;          // scaled, clamped
    float unscaledDeltaTime = 0;
    double time = 0;              // scaled game time
    double unscaledTime = 0;
    double realtimeSinceStartup = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.f / 3.f;
    std::uint64_t frameCount = 0;
};

// A background scene load: activation waits until allowActivation is set.
class SceneOperation {
public:
    std::string name;
    float progress = 0;
    bool allowActivation = true;
    bool isDone = false;
    std::function<void()> completed;
private:
    friend class Engine;
    std::unique_ptr<Node> root;
    int buildFrames = 0;
};

using SceneBuilder = std::function<void(Node& root)>;

// The top-level node of a screen-space UI tree. The engine sizes it to the
// screen each frame: with a CanvasScaler beside it, its units are design units.
class Canvas : public Behaviour {
public:
    Canvas() { roles_ |= kCanvas; }
    int sortingOrder = 0;
    float scaleFactor = 1;
    // Widest width / height the canvas takes (0: the screen's); a wider screen
    // gets it centred, and ScreenFill nodes cover the sides.
    float maxAspect = 0;
};

// Sizes its node to cover the whole screen around its canvas, centred on it:
// backgrounds and dimming masks that must reach past a narrowed canvas.
class ScreenFill : public Behaviour {
public:
    void OnLateUpdate(float) override { Fit(); }
    void OnShow() override { Fit(); }
    void Fit();
};

class CanvasScaler : public Behaviour {
public:
    Vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0;  // 0: match width, 1: match height
};

class Engine {
public:
    explicit Engine(std::unique_ptr<Clock> clock = std::make_unique<ManualClock>());
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine that is running (the most recently created one alive).
    static Engine* current() { return current_; }

    Time time;
    Input input;
    EventSystem events{*this};
    Clock& clock() { return *clock_; }
    TweenManager& tweens() { return *tweens_; }

    // Window size in pixels; the platform sets it.
    Vec2 screenSize{1080, 1920};

    Node& sceneRoot() { return *sceneRoot_; }
    Node& persistentRoot() { return *persistentRoot_; }
    // A canvas node under the scene root (or the persistent root).
    Node* CreateCanvas(const std::string& name, int sortingOrder = 0, bool persistent = false);
    // Moves a node to the persistent root so it survives scene changes.
    void DontDestroyOnLoad(Node* node);
    // Top-level canvases of both roots, in drawing order (lowest sort first).
    std::vector<Node*> CanvasesInDrawOrder() const;
    // Design-canvas point (origin top left) to world pixels, through the
    // first canvas with a scaler; screen pixels scaled when there is none.
    // The canvas is 1080 x 1920 at 9:16; at other shapes the longer side grows.
    Vec2 DesignToWorld(Vec2 design) const;
    Vec2 DesignCanvasSize() const;  // that canvas's size in design units
    Vec2 WorldToDesign(Vec2 world) const;

    // --- frame ---
    void Step();
    void RequestQuit() { quit_ = true; }
    bool quitRequested() const { return quit_; }
    // Called between the late update and the end of the frame.
    std::function<void()> onRender;

    // --- scenes ---
    void RegisterScene(const std::string& name, SceneBuilder builder);
    bool HasScene(const std::string& name) const { return scenes_.count(name) != 0; }
    std::shared_ptr<SceneOperation> LoadSceneAsync(const std::string& name);
    // Replaces the scene at the end of this frame.
    void LoadScene(const std::string& name);
    const std::string& activeSceneName() const { return activeScene_; }
    // (previous scene, new scene)
    Signal<std::string, std::string> activeSceneChanged;

    // --- application state ---
    void SetFocus(bool focused);
    void SetPause(bool paused);

    // --- routines and delayed calls (use the Behaviour helpers) ---
    std::uint64_t StartRoutine(Behaviour* owner, Routine routine);
    void StopRoutine(std::uint64_t id);
    void StopAllRoutines(Behaviour* owner);
    size_t routineCount() const { return routines_.size(); }
    // Routines of `owner` that will still resume.
    size_t RoutinesOf(const Behaviour* owner) const;
    void Invoke(Behaviour* owner, const std::string& name, float delay, float rate, std::function<void()> fn);
    void CancelInvoke(Behaviour* owner, const std::string& name, bool all);
    bool IsInvoking(const Behaviour* owner, const std::string& name) const;

    // Internal: awaiters use these.
    void BeginWait(RoutineWait& w);
    bool AwaitChild(Routine::Handle parent, Routine child);

    // Runs every pending destruction now (tests, shutdown).
    void FlushDestroyed();

private:
    friend class Node;
    struct RoutineEntry {
        std::uint64_t id;
        Routine::Handle handle;
        Behaviour* owner;
        LifeWeak ownerLife;
        bool finished = false;
    };
    struct InvokeEntry {
        Behaviour* owner;
        LifeWeak ownerLife;
        std::string name;
        double due;
        float rate;  // < 0: once
        std::function<void()> fn;
        bool cancelled = false;
    };

    void LayoutCanvases();
    void RunFixed(float step);
    void RunBehaviours(bool late, float dt);
    void ResumeRoutines(bool endOfFrame);
    void Resume(RoutineEntry& e);
    void RunInvokes();
    void ProcessScenes();
    void ActivateScene(SceneOperation& op);
    void DestroyTree(Node* n);
    using BehaviourList = std::vector<std::pair<Behaviour*, LifeWeak>>;
    void CollectBehaviours(Node* n, BehaviourList& out);
    // The scene's and the persistent tree's behaviours, into a list kept from
    // frame to frame (one per nesting level: a callback may walk again).
    class Walk {
    public:
        explicit Walk(Engine& e);
        ~Walk();
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;
        BehaviourList& list;

    private:
        Engine& engine_;
    };
    std::deque<BehaviourList> walkLists_;
    std::size_t walkDepth_ = 0;
    bool OwnerAlive(Behaviour* owner, const LifeWeak& life) const;

    static inline Engine* current_ = nullptr;
    Engine* previous_ = nullptr;
    std::unique_ptr<Clock> clock_;
    std::unique_ptr<TweenManager> tweens_;
    std::unique_ptr<Node> sceneRoot_, persistentRoot_;
    std::vector<Node*> destroyQueue_;
    std::vector<Behaviour*> destroyBehaviours_;
    double lastClock_ = 0;
    double fixedAccumulator_ = 0;
    bool quit_ = false;

    std::map<std::string, SceneBuilder> scenes_;
    std::string activeScene_;
    std::vector<std::shared_ptr<SceneOperation>> sceneOps_;

    std::vector<RoutineEntry> routines_;
    std::uint64_t nextRoutine_ = 1;
    std::vector<InvokeEntry> invokes_;
};

}  // namespace engine
