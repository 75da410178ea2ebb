#pragma once
// Tweens: timed changes of a value with an ease, delays, loops, sequences and
// callbacks, all driven by one TweenManager that the engine steps once a frame.
//
// Rules the rest of the game relies on:
// - A `Tween` is a small copyable handle; querying or calling it after the
//   tween ended is safe and does nothing.
// - Every ease maps 0 to 0 and 1 to 1 exactly.
// - A zero-length tween completes exactly once, in the first update it gets.
// - A killed tween calls nothing (only its OnKill hook, when it was killed by
//   hand or ended by itself). A tween linked to a node or behaviour dies
//   silently with it, without calling anything at all.
// - Complete() jumps to the end value and calls OnComplete once.
// - Start values are taken when the tween first plays (after its delay), just
//   after its OnStart callback, so OnStart may set them.
// - A tween made before the manager's update of a frame is stepped in that
//   frame; one made inside a tween callback during the update waits for the
//   next frame. Kills during the update take effect at once; the dead entries
//   are dropped after the update, never in the middle of it.
// - Tweens keep running while their node is inactive; only destruction ends them.
// - Sequences lay their parts on one timeline, so a frame that spans two parts
//   loses no time: the second part gets what the first did not use.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Node.h"

namespace engine {

// ------------------------------------------------------------------- eases

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InBack, OutBack, InOutBack,
};

// The default ease of a tween made without SetEase.
constexpr Ease kDefaultEase = Ease::OutQuad;
constexpr float kDefaultOvershoot = 1.70158f;

// Remaps linear progress t (0..1) to eased progress. Exact at both ends; back
// eases leave 0..1 in between by an amount set by `overshoot`.
float Evaluate(Ease ease, float t, float overshoot = kDefaultOvershoot);

enum class LoopType {
    Restart,      // every loop runs start -> end
    Yoyo,         // odd loops run end -> start
    Incremental,  // every loop continues from where the last one ended
};

// How an angle tween travels: the short way round, or the plain difference.
enum class RotateMode { Fast, FastBeyond360 };

class TweenManager;
class Sequence;

namespace detail {
struct TweenCore;
}

// The object a tween lives and dies with. Converts from a node or behaviour
// pointer; nullptr means "no owner" (the tween lives until it ends).
struct TweenLink {
    TweenLink() = default;
    TweenLink(std::nullptr_t) {}
    TweenLink(const Node* n);
    TweenLink(const Behaviour* b);
    LifeWeak life;
    const Node* node = nullptr;
    const Behaviour* behaviour = nullptr;
    bool linked = false;
    bool Alive() const;
};

// ----------------------------------------------------------------- handle

class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<detail::TweenCore> core) : core_(std::move(core)) {}

    // False for an empty handle and once the tween was killed or ended.
    bool IsActive() const;
    // Active, not paused and not complete (true while waiting out its delay).
    bool IsPlaying() const;
    bool IsComplete() const;
    // Seconds played, without the delay (with or without earlier loops).
    float Elapsed(bool includeLoops = true) const;
    // One loop, or all loops (-1 when they never end).
    float Duration(bool includeLoops = false) const;
    int CompletedLoops() const;
    bool valid() const { return core_ != nullptr; }

    // Ends the tween; with `complete`, first jumps to the end as Complete() does.
    void Kill(bool complete = false);
    // Jumps to the end (all loops) and calls OnComplete once. No effect on a
    // tween with infinite loops.
    void Complete();
    void Pause();
    void Play();
    // Back to the start values (the ones captured when it first started), the
    // delay waited again, and playing.
    void Restart(bool includeDelay = true);
    // Back to the start values and paused.
    void Rewind(bool includeDelay = true);

    // Builders; each returns the handle. Setters apply before the tween starts.
    Tween SetEase(Ease e, float overshoot = kDefaultOvershoot);
    Tween SetDelay(float seconds);
    // count: -1 loops forever; 0 and 1 both mean once.
    Tween SetLoops(int count, LoopType type = LoopType::Restart);
    // Unscaled: steps with real frame time, ignoring the engine's time scale.
    Tween SetUpdate(bool unscaled);
    // End value = start value + the given end.
    Tween SetRelative(bool relative = true);
    // With false, a finished tween stays alive (paused at its end), so it can be
    // restarted or rewound.
    Tween SetAutoKill(bool autoKill);
    Tween SetId(std::string id);
    Tween SetTarget(const void* target);
    Tween SetLink(TweenLink owner);
    Tween OnStart(std::function<void()> fn);
    Tween OnUpdate(std::function<void()> fn);
    Tween OnStepComplete(std::function<void()> fn);
    Tween OnComplete(std::function<void()> fn);
    Tween OnKill(std::function<void()> fn);

    const std::shared_ptr<detail::TweenCore>& core() const { return core_; }
    bool operator==(const Tween& o) const { return core_ == o.core_; }

protected:
    std::shared_ptr<detail::TweenCore> core_;
};

// Tweens and callbacks on one timeline. Parts are added before it starts.
class Sequence : public Tween {
public:
    Sequence() = default;
    explicit Sequence(std::shared_ptr<detail::TweenCore> core) : Tween(std::move(core)) {}

    // After everything added so far.
    Sequence Append(Tween t);
    // At the start of the last part added.
    Sequence Join(Tween t);
    // At `at` seconds from the sequence's start.
    Sequence Insert(float at, Tween t);
    // Before everything, pushing the rest later.
    Sequence Prepend(Tween t);
    Sequence AppendInterval(float seconds);
    Sequence PrependInterval(float seconds);
    Sequence AppendCallback(std::function<void()> fn);
    Sequence InsertCallback(float at, std::function<void()> fn);

    // The builders again, returning the sequence.
    Sequence SetEase(Ease e, float overshoot = kDefaultOvershoot) { Tween::SetEase(e, overshoot); return *this; }
    Sequence SetDelay(float s) { Tween::SetDelay(s); return *this; }
    Sequence SetLoops(int n, LoopType t = LoopType::Restart) { Tween::SetLoops(n, t); return *this; }
    Sequence SetUpdate(bool unscaled) { Tween::SetUpdate(unscaled); return *this; }
    Sequence SetAutoKill(bool k) { Tween::SetAutoKill(k); return *this; }
    Sequence SetId(std::string id) { Tween::SetId(std::move(id)); return *this; }
    Sequence SetTarget(const void* t) { Tween::SetTarget(t); return *this; }
    Sequence SetLink(TweenLink o) { Tween::SetLink(std::move(o)); return *this; }
    Sequence OnStart(std::function<void()> fn) { Tween::OnStart(std::move(fn)); return *this; }
    Sequence OnUpdate(std::function<void()> fn) { Tween::OnUpdate(std::move(fn)); return *this; }
    Sequence OnStepComplete(std::function<void()> fn) { Tween::OnStepComplete(std::move(fn)); return *this; }
    Sequence OnComplete(std::function<void()> fn) { Tween::OnComplete(std::move(fn)); return *this; }
    Sequence OnKill(std::function<void()> fn) { Tween::OnKill(std::move(fn)); return *this; }
};

// ----------------------------------------------------------------- manager

class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Steps every playing tween: scaled ones by dt, unscaled ones by unscaledDt.
    void Update(float dt, float unscaledDt);
    // Ends every tween without calling anything (scene teardown, shutdown).
    void KillAll();

    // Kill by target or id; returns how many were killed.
    int Kill(const void* target, bool complete = false);
    int KillById(const std::string& id, bool complete = false);
    int PauseById(const std::string& id);
    int PlayById(const std::string& id);
    bool IsTweening(const void* target) const;
    // Tweens alive (not killed), standalone ones only.
    size_t activeCount() const;

    Tween To(std::function<float()> get, std::function<void(float)> set, float end, float duration);
    Tween To(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end, float duration);
    Tween To(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, float duration);
    Tween To(std::function<Color()> get, std::function<void(Color)> set, Color end, float duration);
    // A float from `from` to `to`, handed to `fn` each update.
    Tween Virtual(float from, float to, float duration, std::function<void(float)> fn);
    // Nothing but a delay and a completion call.
    Tween DelayedCall(float delay, std::function<void()> fn, bool unscaled = false);
    // An angle in degrees; Fast goes the short way round and lands on `end`.
    Tween ToAngle(std::function<float()> get, std::function<void(float)> set, float end, float duration,
                  RotateMode mode = RotateMode::Fast);
    // Shakes a value about its start: out by `punch`, back past the start by
    // `elasticity` of that, smaller each swing, ending on the start.
    // `vibrato` is swings per second.
    Tween Punch(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 punch, float duration,
                int vibrato = 10, float elasticity = 1);
    Sequence NewSequence();

    // Takes in a tween made elsewhere (the shortcuts use it).
    Tween Add(std::shared_ptr<detail::TweenCore> core);

private:
    void Collect();
    std::vector<std::shared_ptr<detail::TweenCore>> active_, pending_;
    bool updating_ = false;
};

// ------------------------------------------------- tweens of the running engine
// These use Engine::current()'s manager; without an engine they log and return
// an empty handle.

TweenManager* CurrentTweens();

Tween To(TweenLink owner, std::function<float()> get, std::function<void(float)> set, float end, float duration);
Tween To(TweenLink owner, std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end, float duration);
Tween To(TweenLink owner, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, float duration);
Tween To(TweenLink owner, std::function<Color()> get, std::function<void(Color)> set, Color end, float duration);
Sequence DOSequence(TweenLink owner = nullptr);

// Kills every tween whose target is `target` (a node for the node shortcuts,
// the component for the graphic and canvas-group ones).
int KillTweens(const void* target, bool complete = false);
bool IsTweening(const void* target);
int KillTweensById(const std::string& id, bool complete = false);

namespace DOVirtual {
Tween DelayedCall(TweenLink owner, float delay, std::function<void()> fn, bool unscaled = false);
Tween Float(float from, float to, float duration, std::function<void(float)> fn);
Tween Float(TweenLink owner, float from, float to, float duration, std::function<void(float)> fn);
}  // namespace DOVirtual

}  // namespace engine

#include "engine/TweenUI.h"
