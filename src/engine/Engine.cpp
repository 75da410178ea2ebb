/*
 * Runs one game frame at a time over two node trees, one replaced with each scene and one that
 * persists. Step reads the clock, lays out canvases, feeds input, then runs fixed updates,
 * updates, routines, delayed calls, tweens, late updates and rendering; destruction and scene
 * changes come last, when no behaviour is being walked. Callbacks may start, stop or destroy
 * almost anything, so stopping and destroying mostly set flags or fill queues that a later pass
 * sweeps. Raw behaviour pointers are kept beside a weak life token, which must be tested before
 * the pointer is used. Waiting routines keep their condition in their own promise, where the
 * engine polls it.
 */
#include "engine/Engine.h"

#include <algorithm>
#include <cmath>

#include "engine/DateTime.h"
#include "engine/Log.h"
#include "engine/Http.h"
#include "engine/Tween.h"

namespace engine {

// ------------------------------------------------------------------ routines

void Routine::promise_type::unhandled_exception() {
    // Rethrowing is the way to sort the active exception by type. It goes no further than the log,
    // so a throwing routine does not unwind through Resume into the frame loop.
    try {
        throw;
    } catch (const std::exception& e) {
        LogError(std::string("routine threw: ") + e.what());
    } catch (...) {
        LogError("routine threw an unknown exception");
    }
}

// Awaiting a routine hands it to the engine as a child of the same owner; AwaitChild then sets the
// parent's wait itself.
void Routine::await_suspend(Handle parent) {
    Engine* e = Engine::current();
    if (!e || !e->AwaitChild(parent, std::move(*this))) {
        // No engine: run nothing further; the parent waits a frame.
        parent.promise().wait = RoutineWait::Of(RoutineWait::Kind::NextFrame);
    }
}

namespace detail {
// The wait is copied into the promise because ResumeRoutines reads it there. BeginWait must work
// on that copy: until then a timed wait holds a duration, not a deadline.
void WaitAwaiter::await_suspend(Routine::Handle h) {
    h.promise().wait = wait;
    if (Engine* e = Engine::current()) e->BeginWait(h.promise().wait);
}
}  // namespace detail

detail::WaitAwaiter NextFrame() { return {RoutineWait::Of(RoutineWait::Kind::NextFrame)}; }
detail::WaitAwaiter EndOfFrame() { return {RoutineWait::Of(RoutineWait::Kind::EndOfFrame)}; }
detail::WaitAwaiter Seconds(double s) {
    RoutineWait w = RoutineWait::Of(RoutineWait::Kind::Seconds);
    w.until = s;
    return {w};
}
detail::WaitAwaiter Realtime(double s) {
    RoutineWait w = RoutineWait::Of(RoutineWait::Kind::Realtime);
    w.until = s;
    return {w};
}
// The predicate is polled in the normal routine pass, not the end-of-frame one, and an empty
// function counts as already true.
detail::WaitAwaiter Until(std::function<bool()> pred) {
    RoutineWait w = RoutineWait::Of(RoutineWait::Kind::Until);
    w.predicate = std::move(pred);
    return {w};
}

// -------------------------------------------------------------------- engine

Engine::Engine(std::unique_ptr<Clock> clock) : clock_(std::move(clock)) {
    // Engines nest: the earlier one is remembered here and becomes current again when this one is
    // destroyed while current.
    previous_ = current_;
    current_ = this;
    tweens_ = std::make_unique<TweenManager>();
    sceneRoot_ = std::make_unique<Node>("SceneRoot");
    persistentRoot_ = std::make_unique<Node>("PersistentRoot");
    for (Node* r : {sceneRoot_.get(), persistentRoot_.get()}) {
        r->isRoot_ = true;
        r->engine_ = this;
        // With a zero pivot the root spans from (0, 0) to the screen size, which makes its space
        // plain screen pixels.
        r->pivot = {0, 0};
        r->sizeDelta = screenSize;
    }
    // The first Step measures its delta from construction, not from the clock's zero.
    lastClock_ = clock_->Now();
}

// Tweens, routines and delayed calls go first, so none of them can act on nodes during the
// teardown. Scenes still loading were never woken, so their trees are dropped without a
// DestroyTree pass.
Engine::~Engine() {
    tweens_->KillAll();
    for (auto& r : routines_)
        if (r.handle) r.handle.destroy();
    routines_.clear();
    invokes_.clear();
    // Tear the trees down with their hooks, so singles clear themselves.
    for (Node* root : {sceneRoot_.get(), persistentRoot_.get()}) {
        while (!root->children_.empty()) {
            Node* c = root->children_.back().get();
            c->MarkDestroyed();
            DestroyTree(c);
            root->children_.pop_back();
        }
    }
    for (auto& op : sceneOps_) op->root.reset();
    sceneOps_.clear();
    if (current_ == this) current_ = previous_;
}

Node* Engine::CreateCanvas(const std::string& name, int sortingOrder, bool persistent) {
    Node* n = (persistent ? persistentRoot_ : sceneRoot_)->AddChild(name);
    auto* c = n->AddComponent<Canvas>();
    c->sortingOrder = sortingOrder;
    n->sortOrder = sortingOrder;
    // Gives the canvas its size before the caller sees it. A CanvasScaler added afterwards takes
    // effect at the next layout, so until then the canvas is measured in screen pixels.
    LayoutCanvases();
    return n;
}

void Engine::DontDestroyOnLoad(Node* node) {
    // The node itself moves to the top of the persistent root; its old
    // parents stay with their scene.
    if (!node || node->parent_ == persistentRoot_.get() || node->isRoot_) return;
    node->SetParent(persistentRoot_.get(), true);
}

// Looks only at direct children of the two roots. The sort is stable, so equal orders keep sibling
// order, with scene nodes before persistent ones and therefore beneath them.
std::vector<Node*> Engine::CanvasesInDrawOrder() const {
    std::vector<Node*> out;
    for (Node* root : {sceneRoot_.get(), persistentRoot_.get()})
        for (auto& c : root->children_)
            if (c->active_ && !c->destroyPending_) out.push_back(c.get());
    std::stable_sort(out.begin(), out.end(), [](Node* a, Node* b) { return a->sortOrder < b->sortOrder; });
    return out;
}

// Overwrites the placement of each top-level canvas node, so values set on it by hand last only
// until the next layout. Step calls this before input, and again before rendering to pick up
// changes made during the frame.
void Engine::LayoutCanvases() {
    for (Node* root : {sceneRoot_.get(), persistentRoot_.get()}) {
        root->sizeDelta = screenSize;
        for (auto& c : root->children_) {
            auto* canvas = c->GetComponent<Canvas>();
            if (!canvas) continue;
            float scale = 1;
            if (auto* scaler = c->GetComponent<CanvasScaler>()) {
                // Blends the two ratios as logarithms, so doubling one and halving the other
                // cancel out at a match of 0.5. A 2160 x 1920 screen against 1080 x 1920 has
                // ratios 2 and 1: match 0 gives scale 2, match 1 gives 1, and 0.5 gives about
                // 1.41.
                float lw = std::log2(screenSize.x / scaler->referenceResolution.x);
                float lh = std::log2(screenSize.y / scaler->referenceResolution.y);
                float match = std::clamp(scaler->matchWidthOrHeight, 0.f, 1.f);
                scale = std::pow(2.f, lw + (lh - lw) * match);
            }
            canvas->scaleFactor = scale;
            c->sortOrder = canvas->sortingOrder;
            c->anchorMin = c->anchorMax = c->pivot = {0.5f, 0.5f};
            c->localPosition = {};
            c->localRotation = 0;
            c->localScale = {scale, scale};
            // Dividing by the scale makes size times scale equal the screen again. On a 1080 x
            // 2400 screen with the default reference and match 0, the scale is 1 and the canvas is
            // 1080 x 2400 units.
            c->sizeDelta = {screenSize.x / scale, screenSize.y / scale};
            // Only the width is narrowed: 1600 x 1920 with a limit of 0.625 becomes 1200 x 1920.
            // The centred anchors leave equal strips at both sides.
            if (canvas->maxAspect > 0) c->sizeDelta.x = std::min(c->sizeDelta.x, c->sizeDelta.y * canvas->maxAspect);
        }
    }
}

void ScreenFill::Fit() {
    Node* n = node();
    Node* parent = n->parent();
    auto* canvas = n->GetComponentInParent<Canvas>();
    Engine* e = n->engine();
    if (!parent || !canvas || !e) return;
    // The screen in the parent's units, centred on the canvas.
    Affine toParent = parent->WorldMatrix().Inverse();
    Vec2 a = toParent.Apply({0, 0}), b = toParent.Apply(e->screenSize);
    Vec2 centre = toParent.Apply(canvas->node()->worldPosition());
    n->anchorMin = n->anchorMax = {0.5f, 0.5f};
    n->pivot = {0.5f, 0.5f};
    Rect pr = parent->rect();
    Vec2 mid{pr.x + pr.w / 2, pr.y + pr.h / 2};
    // The anchors sit at the parent's middle, so the position is the offset from there rather than
    // from the parent's origin. Depth is kept.
    n->localPosition = {centre.x - mid.x, centre.y - mid.y, n->localPosition.z};
    // The absolute values keep the size positive when the parent's transform is mirrored.
    n->sizeDelta = {std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

Vec2 Engine::DesignToWorld(Vec2 design) const {
    for (Node* c : CanvasesInDrawOrder()) {
        if (!c->GetComponent<CanvasScaler>()) continue;
        Vec2 s = c->size();
        // Design points run down from the top left, while canvas space is centred with y up. On a
        // 1080 x 1920 canvas, (0, 0) becomes (-540, 960) and (540, 960) becomes (0, 0).
        return c->WorldMatrix().Apply({design.x - s.x / 2, s.y / 2 - design.y});
    }
    return {design.x, screenSize.y - design.y};
}

Vec2 Engine::DesignCanvasSize() const {
    for (Node* c : CanvasesInDrawOrder())
        if (c->GetComponent<CanvasScaler>()) return c->size();
    return screenSize;
}

// The inverse of DesignToWorld. Both must pick the same canvas and use the same fallback for a
// round trip to hold.
Vec2 Engine::WorldToDesign(Vec2 world) const {
    for (Node* c : CanvasesInDrawOrder()) {
        if (!c->GetComponent<CanvasScaler>()) continue;
        Vec2 s = c->size();
        Vec2 l = c->WorldToLocal(world);
        return {l.x + s.x / 2, s.y / 2 - l.y};
    }
    return {world.x, screenSize.y - world.y};
}

// --------------------------------------------------------------------- frame

void Engine::Step() {
    Engine* outer = current_;
    // Code called during the frame finds its engine through current(), so this one takes the place
    // for the length of the step and gives it back at the end.
    current_ = this;

    clock_->Tick();
    double now = clock_->Now();
    float raw = float(now - lastClock_);
    lastClock_ = now;
    // A clock that moves backwards counts as no time passed.
    if (raw < 0) raw = 0;
    // A long stall is cut to maximumDeltaTime, and unscaledTime adds up the cut value. Only
    // realtimeSinceStartup follows the clock itself.
    time.unscaledDeltaTime = std::min(raw, time.maximumDeltaTime);
    time.deltaTime = time.unscaledDeltaTime * time.timeScale;
    time.unscaledTime += time.unscaledDeltaTime;
    time.time += time.deltaTime;
    time.realtimeSinceStartup = now;
    ++time.frameCount;
    LocalClock::Get().SetFrameTime(now);

    LayoutCanvases();
    input.BeginFrame();
    if (events.enabled) events.Process(input);

    fixedAccumulator_ += time.deltaTime;
    int fixedSteps = 0;
    // At most ten fixed steps run per frame and the rest is carried over. A delta of 0.333 with
    // 0.02 steps runs ten and leaves about 0.133 for the next frame.
    while (fixedAccumulator_ >= time.fixedDeltaTime && fixedSteps < 10) {
        fixedAccumulator_ -= time.fixedDeltaTime;
        RunFixed(time.fixedDeltaTime);
        ++fixedSteps;
    }

    RunBehaviours(false, time.deltaTime);
    ResumeRoutines(false);
    RunInvokes();
    // Tweens move before the late update, so OnLateUpdate sees this frame's final tweened values.
    tweens_->Update(time.deltaTime, time.unscaledDeltaTime);
    RunBehaviours(true, time.deltaTime);
    HttpClient::Get().Poll();
    LayoutCanvases();
    if (onRender) onRender();
    ResumeRoutines(true);
    // Destruction waits until the callbacks above have finished, and the scene change follows it,
    // so neither pulls nodes from under a running walk.
    FlushDestroyed();
    ProcessScenes();

    current_ = outer ? outer : this;
}

// Each nesting level has its own list. The depth rises only after the list is bound, so a walk
// begun inside a callback takes the next slot; growing a deque at its end leaves references to the
// outer lists valid.
Engine::Walk::Walk(Engine& e)
    : list(e.walkDepth_ < e.walkLists_.size() ? e.walkLists_[e.walkDepth_] : e.walkLists_.emplace_back()),
      engine_(e) {
    ++e.walkDepth_;
    e.CollectBehaviours(e.sceneRoot_.get(), list);
    e.CollectBehaviours(e.persistentRoot_.get(), list);
}

Engine::Walk::~Walk() {
    list.clear();  // keeps its capacity for the next frame
    --engine_.walkDepth_;
}

// An inactive or doomed node cuts off its whole subtree. Parents come before their children, and
// the life token is stored so that callers can tell when an entry died during the walk.
void Engine::CollectBehaviours(Node* n, BehaviourList& out) {
    if (!n->active_ || n->destroyPending_) return;
    for (auto& b : n->behaviours_)
        if (!b->destroyed_ && b->enabled_) out.push_back({b.get(), b->life_});
    for (auto& c : n->children_) CollectBehaviours(c.get(), out);
}

// Fixed updates run before the start pass in Step, so a new behaviour gets its first one in the
// frame after OnStart.
void Engine::RunFixed(float step) {
    Walk walk(*this);
    auto& list = walk.list;
    for (auto& [b, life] : list)
        if (!life.expired() && b->isActiveAndEnabled() && b->started_) b->OnFixedUpdate(step);
}

void Engine::RunBehaviours(bool late, float dt) {
    Walk walk(*this);
    auto& list = walk.list;
    if (!late) {
        // All listed behaviours start before the first update, so OnUpdate can rely on its
        // neighbours having started. Ones created during the walk are not in the list and start
        // next frame.
        for (auto& [b, life] : list) {
            if (life.expired() || !b->isActiveAndEnabled() || b->started_) continue;
            b->started_ = true;
            b->OnStart();
        }
    }
    for (auto& [b, life] : list) {
        if (life.expired() || !b->isActiveAndEnabled() || !b->started_) continue;
        if (late) b->OnLateUpdate(dt);
        else b->OnUpdate(dt);
    }
}

// Unlike the update passes, this and SetPause do not check started_, so either callback can come
// before OnStart.
void Engine::SetFocus(bool focused) {
    Walk walk(*this);
    auto& list = walk.list;
    for (auto& [b, life] : list)
        if (!life.expired() && b->isActiveAndEnabled()) b->OnFocus(focused);
}

void Engine::SetPause(bool paused) {
    Walk walk(*this);
    auto& list = walk.list;
    for (auto& [b, life] : list)
        if (!life.expired() && b->isActiveAndEnabled()) b->OnPause(paused);
}

// ------------------------------------------------------------------ routines

bool Engine::OwnerAlive(Behaviour* owner, const LifeWeak& life) const {
    // The token must come first, as the owner pointer may dangle once it has expired. A disabled
    // behaviour on an active node still counts as alive; an inactive node does not.
    if (life.expired()) return false;
    return !owner->destroyed_ && owner->node_ && !owner->node_->destroyPending_ && owner->node_->activeInHierarchy();
}

// Returns 0 when nothing was started; real ids begin at 1. The id may belong to a routine that
// already finished in its first run.
std::uint64_t Engine::StartRoutine(Behaviour* owner, Routine routine) {
    if (!routine.handle || !owner) return 0;
    std::uint64_t id = nextRoutine_++;
    routines_.push_back({id, routine.Release(), owner, owner->life_});
    // Runs at once up to its first suspension, like any call.
    Resume(routines_.back());
    return id;
}

void Engine::Resume(RoutineEntry& entry) {
    // Copied before resuming, because a routine that starts another can reallocate the vector and
    // leave the reference dangling.
    std::uint64_t id = entry.id;
    Routine::Handle h = entry.handle;
    h.promise().wait = {};
    h.resume();
    // The vector may have grown while the routine ran; find the entry again.
    for (auto& e : routines_) {
        if (e.id != id) continue;
        if (h.promise().done) e.finished = true;
        break;
    }
}

// Turns a duration into a deadline: Seconds(1.5) begun at game time 10 waits until 11.5. Seconds
// follows scaled time and stalls at a time scale of 0, while Realtime goes on.
void Engine::BeginWait(RoutineWait& w) {
    w.frame = time.frameCount;
    if (w.kind == RoutineWait::Kind::Seconds) w.until += time.time;
    if (w.kind == RoutineWait::Kind::Realtime) w.until += time.unscaledTime;
}

bool Engine::AwaitChild(Routine::Handle parent, Routine child) {
    Behaviour* owner = nullptr;
    for (auto& e : routines_)
        if (e.handle == parent) owner = e.owner;
    if (!owner) return false;
    // The child runs to its first suspension inside this call. The parent's wait is set afterwards
    // and lives in its promise, so growth of the vector does not disturb it.
    std::uint64_t id = StartRoutine(owner, std::move(child));
    RoutineWait& w = parent.promise().wait;
    w = RoutineWait::Of(RoutineWait::Kind::Child);
    w.child = id;
    w.frame = time.frameCount;
    return true;
}

void Engine::StopRoutine(std::uint64_t id) {
    // Only a flag is set, since a routine may stop itself while running and its frame cannot be
    // destroyed then. ResumeRoutines frees it later. Stopping a child this way releases the parent
    // waiting on it.
    for (auto& e : routines_)
        if (e.id == id) e.finished = true;
}

void Engine::StopAllRoutines(Behaviour* owner) {
    for (auto& e : routines_)
        if (e.owner == owner) e.finished = true;
}

// Leaves out stopped routines that still await the sweep, which routineCount includes.
size_t Engine::RoutinesOf(const Behaviour* owner) const {
    size_t n = 0;
    for (auto& e : routines_)
        if (e.owner == owner && !e.finished && !e.ownerLife.expired()) ++n;
    return n;
}

// Runs twice per frame: the normal pass after the updates, and the end-of-frame pass after
// rendering, which serves only EndOfFrame waits.
void Engine::ResumeRoutines(bool endOfFrame) {
    size_t count = routines_.size();  // routines started now wait for the next pass
    for (size_t i = 0; i < count && i < routines_.size(); ++i) {
        RoutineEntry& e = routines_[i];
        if (e.finished) continue;
        // An owner found inactive here loses its routines for good; they are ended, not paused.
        if (!OwnerAlive(e.owner, e.ownerLife)) {
            e.finished = true;
            continue;
        }
        RoutineWait& w = e.handle.promise().wait;
        bool ready = false;
        switch (w.kind) {
            case RoutineWait::Kind::None: ready = !endOfFrame; break;
            // The frame test stops a wait begun in this frame's OnUpdate from ending in the same
            // frame: begun in frame 7, it resumes in frame 8.
            case RoutineWait::Kind::NextFrame: ready = !endOfFrame && w.frame < time.frameCount; break;
            case RoutineWait::Kind::EndOfFrame: ready = endOfFrame; break;
            // The small tolerance absorbs rounding in the summed time, which could otherwise cost
            // an extra frame.
            case RoutineWait::Kind::Seconds: ready = !endOfFrame && time.time >= w.until - 1e-9; break;
            case RoutineWait::Kind::Realtime: ready = !endOfFrame && time.unscaledTime >= w.until - 1e-9; break;
            case RoutineWait::Kind::Until: ready = !endOfFrame && (!w.predicate || w.predicate()); break;
            // A child that is no longer in the list counts as finished, since the sweep may have
            // removed it before the parent was looked at.
            case RoutineWait::Kind::Child: {
                ready = !endOfFrame;
                for (auto& c : routines_)
                    if (c.id == w.child && !c.finished) ready = false;
                break;
            }
        }
        if (!ready) continue;
        // Indexed afresh, because a predicate may have started a routine and moved the entries.
        Resume(routines_[i]);
    }
    // Drop finished ones; their frames are destroyed without resuming.
    for (auto& e : routines_)
        if (e.finished && e.handle) {
            e.handle.destroy();
            e.handle = {};
        }
    std::erase_if(routines_, [](const RoutineEntry& e) { return !e.handle; });
}

// ------------------------------------------------------------ delayed calls

void Engine::Invoke(Behaviour* owner, const std::string& name, float delay, float rate, std::function<void()> fn) {
    if (!owner) return;
    // Due times use scaled game time, and a negative delay counts as zero. At time 10, a delay of
    // 2 with a rate of 0.5 falls due at 12, 12.5, 13 and so on.
    invokes_.push_back({owner, owner->life_, name, time.time + std::max(0.f, delay), rate, std::move(fn)});
}

void Engine::CancelInvoke(Behaviour* owner, const std::string& name, bool all) {
    // Entries are only flagged, so a delayed call can cancel itself or others while RunInvokes is
    // looping.
    for (auto& i : invokes_)
        if (i.owner == owner && (all || i.name == name)) i.cancelled = true;
}

bool Engine::IsInvoking(const Behaviour* owner, const std::string& name) const {
    for (auto& i : invokes_)
        if (i.owner == owner && !i.cancelled && !i.ownerLife.expired() && (name.empty() || i.name == name)) return true;
    return false;
}

void Engine::RunInvokes() {
    // Calls added during the pass wait for the next one, so a zero-delay call that re-adds itself
    // cannot loop forever.
    size_t count = invokes_.size();
    for (size_t i = 0; i < count && i < invokes_.size(); ++i) {
        if (invokes_[i].cancelled) continue;
        Behaviour* owner = invokes_[i].owner;
        // Being inactive or disabled does not stop a delayed call, unlike a routine, which ends
        // with an inactive node.
        if (invokes_[i].ownerLife.expired() || owner->destroyed_ || (owner->node_ && owner->node_->destroyPending_)) {
            invokes_[i].cancelled = true;
            continue;
        }
        if (time.time + 1e-9 < invokes_[i].due) continue;
        auto fn = invokes_[i].fn;  // the call may add invokes
        // The next due time counts from the last due time, not from now, so the rhythm does not
        // drift. An entry runs at most once per pass, so after a long frame the missed calls come
        // one per frame.
        if (invokes_[i].rate < 0) invokes_[i].cancelled = true;
        else invokes_[i].due += invokes_[i].rate;
        fn();
    }
    std::erase_if(invokes_, [](const InvokeEntry& i) { return i.cancelled; });
}

// ------------------------------------------------------------------- scenes

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) { scenes_[name] = std::move(builder); }

// An unknown name gives an operation that is already done but has changed nothing, and its
// completed callback is not called.
std::shared_ptr<SceneOperation> Engine::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<SceneOperation>();
    op->name = name;
    if (!scenes_.count(name)) {
        LogError("LoadSceneAsync: no scene named " + name);
        op->isDone = true;
        return op;
    }
    sceneOps_.push_back(op);
    return op;
}

void Engine::LoadScene(const std::string& name) { LoadSceneAsync(name); }

// Advances only the oldest load, one stage per frame: build at 0.3, then 0.6, then 0.9, and
// activation in the fourth. A load held back by allowActivation also holds up those queued behind
// it.
void Engine::ProcessScenes() {
    if (sceneOps_.empty()) return;
    auto op = sceneOps_.front();
    if (!op->root) {
        // Built detached and inactive: nothing in it runs before activation.
        op->root = std::make_unique<Node>(op->name);
        op->root->isRoot_ = true;
        op->root->engine_ = this;
        op->root->active_ = false;
        op->root->pivot = {0, 0};
        op->root->sizeDelta = screenSize;
        scenes_[op->name](*op->root);
        op->progress = 0.3f;
        return;
    }
    // Loading reports progress over a few frames, like a real background load.
    if (op->progress < 0.9f) {
        op->progress = std::min(0.9f, op->progress + 0.3f);
        return;
    }
    if (!op->allowActivation) return;
    // Removed before activation, so callbacks that queue another load find a consistent list. The
    // local shared pointer keeps the operation alive.
    sceneOps_.erase(sceneOps_.begin());
    ActivateScene(*op);
}

void Engine::ActivateScene(SceneOperation& op) {
    // The old scene goes with its hooks; persistent nodes stay.
    while (!sceneRoot_->children_.empty()) {
        Node* c = sceneRoot_->children_.back().get();
        c->MarkDestroyed();
        DestroyTree(c);
        sceneRoot_->children_.pop_back();
    }
    std::erase_if(destroyQueue_, [this](Node* n) { return n->Root() == sceneRoot_.get(); });
    std::string previous = activeScene_;
    activeScene_ = op.name;
    // Move the built children into the live root and wake them up.
    auto built = std::move(op.root->children_);
    op.root.reset();
    for (auto& c : built) {
        Node* raw = c.get();
        // The parent must be the live root before the active check below, which depends on the
        // node's ancestors.
        raw->parent_ = sceneRoot_.get();
        sceneRoot_->children_.push_back(std::move(c));
        // Canvases are sized before the node is woken, so activation hooks see real dimensions.
        LayoutCanvases();
        if (raw->activeInHierarchy()) raw->PropagateActive(true);
    }
    op.progress = 1;
    // Set before the notifications, so listeners find the operation finished and the new scene
    // name in place.
    op.isDone = true;
    activeSceneChanged.Invoke(previous, activeScene_);
    if (op.completed) op.completed();
}

// -------------------------------------------------------------- destruction

void Engine::DestroyTree(Node* n) {
    if (!n->life_) return;  // already torn down with an ancestor
    for (size_t i = 0; i < n->children_.size(); ++i) DestroyTree(n->children_[i].get());
    for (size_t i = 0; i < n->behaviours_.size(); ++i) {
        Behaviour* b = n->behaviours_[i].get();
        StopAllRoutines(b);
        CancelInvoke(b, "", true);
        if (b->shown_) {
            // Cleared before the hook, so a nested teardown does not call OnHide again.
            b->shown_ = false;
            b->OnHide();
        }
        if (b->created_) b->OnDestroy();
        b->destroyed_ = true;
        // Expires the weak tokens held by walks, routines and delayed calls, which then skip this
        // behaviour.
        b->life_.reset();
    }
    n->life_.reset();
}

void Engine::FlushDestroyed() {
    // Hooks may destroy more; loop until quiet.
    for (int guard = 0; guard < 16 && (!destroyQueue_.empty() || !destroyBehaviours_.empty()); ++guard) {
        // The queue is moved out so that hooks can add to a fresh one, handled in the next round.
        // The limit of 16 rounds keeps hooks that go on destroying from hanging the frame; what
        // remains stays queued for the next flush.
        auto behaviours = std::move(destroyBehaviours_);
        destroyBehaviours_.clear();
        for (Behaviour* b : behaviours) {
            Node* n = b->node_;
            if (!n) continue;
            auto it = std::find_if(n->behaviours_.begin(), n->behaviours_.end(), [b](auto& p) { return p.get() == b; });
            if (it == n->behaviours_.end()) continue;
            StopAllRoutines(b);
            CancelInvoke(b, "", true);
            if (b->shown_) { b->shown_ = false; b->OnHide(); }
            if (b->created_) b->OnDestroy();
            b->life_.reset();
            // Find again: the hooks may have attached more behaviours.
            it = std::find_if(n->behaviours_.begin(), n->behaviours_.end(), [b](auto& p) { return p.get() == b; });
            if (it != n->behaviours_.end()) n->behaviours_.erase(it);
        }
        auto nodes = std::move(destroyQueue_);
        destroyQueue_.clear();
        // Only the topmost queued nodes are unlinked; their subtrees go with them.
        std::vector<Node*> tops;
        // If A and its descendant B are both queued, B is covered by A and only A is kept. A node
        // queued twice is also kept once, or the second visit would reach a node already removed.
        for (Node* n : nodes) {
            bool covered = false;
            for (Node* p = n->parent_; p && !covered; p = p->parent_)
                covered = std::find(nodes.begin(), nodes.end(), p) != nodes.end();
            if (!covered && std::find(tops.begin(), tops.end(), n) == tops.end()) tops.push_back(n);
        }
        // All hooks run before the first node is unlinked, so a hook in one doomed tree can still
        // reach another.
        for (Node* n : tops) DestroyTree(n);
        for (Node* n : tops) {
            Node* p = n->parent_;
            if (!p) continue;
            std::erase_if(p->children_, [n](auto& c) { return c.get() == n; });
        }
    }
    // Routines whose owners just went are dropped before anything resumes them.
    for (auto& e : routines_)
        if (e.handle && e.ownerLife.expired()) {
            e.handle.destroy();
            e.handle = {};
        }
    std::erase_if(routines_, [](const RoutineEntry& e) { return !e.handle; });
}

}  // namespace engine
