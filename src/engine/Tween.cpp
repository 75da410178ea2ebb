/*
 * Animates values over time and reports progress through callbacks. TweenManager::Update steps the
 * standalone cores: Step uses up the delay, Begin captures the start values, MoveForward crosses
 * loop ends, and Render eases the progress that ApplyAt then shows. A sequence is itself a core
 * whose progress is a time on its timeline; it drives its parts through GotoChild, and the manager
 * leaves those parts alone. Tween and Sequence are handles that share a core. A callback may kill,
 * restart or add tweens, so the state is checked again after callbacks, and the lists are tidied
 * once the update loop is over.
 */
#include "engine/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {

// ------------------------------------------------------------------- eases

float Evaluate(Ease ease, float t, float s) {
    // Exactly 0 and 1 at the ends, which ValueCore compares for; the Back curves leave that range
    // only in between.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine: return std::sin(t * kPi / 2);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2 - t);
        // The second half mirrors the first: t = 0.75 gives 1 - 0.5 * 0.5 / 2 = 0.875, just as t =
        // 0.25 gives 0.125.
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - (2 - 2 * t) * (2 - 2 * t) / 2;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: {
            float u = 1 - t;
            return 1 - u * u * u;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4 * t * t * t;
            float u = 2 - 2 * t;
            return 1 - u * u * u / 2;
        }
        // Dips below 0 before it rises: with s = 1, t = 0.25 gives 2 * 0.015625 - 0.0625 =
        // -0.03125. A larger s dips deeper.
        case Ease::InBack: return (s + 1) * t * t * t - s * t * t;
        case Ease::OutBack: {
            float u = t - 1;
            return 1 + (s + 1) * u * u * u + s * u * u;
        }
        case Ease::InOutBack: {
            float s2 = s * 1.525f;
            float u = 2 * t;
            if (u < 1) return u * u * ((s2 + 1) * u - s2) / 2;
            u -= 2;
            return (u * u * ((s2 + 1) * u + s2) + 2) / 2;
        }
    }
    return t;
}

// -------------------------------------------------------------------- link

TweenLink::TweenLink(const Node* n) {
    // A null owner leaves the link unset, and the tween then plays as if it had no owner.
    if (!n) return;
    life = n->life();
    node = n;
    linked = true;
}

TweenLink::TweenLink(const Behaviour* b) {
    if (!b) return;
    life = b->life();
    behaviour = b;
    linked = true;
}

// The order matters: the raw pointers may be read only after `life` has shown that the owner still
// exists. A behaviour also counts as gone once its node is destroyed.
bool TweenLink::Alive() const {
    if (!linked) return true;
    if (life.expired()) return false;
    if (node) return !node->destroyed();
    if (behaviour) return !behaviour->destroyed() && !(behaviour->node() && behaviour->node()->destroyed());
    return true;
}

// -------------------------------------------------------------------- core

namespace detail {

// Times closer than this count as equal: frame steps are floats, so thirty
// steps of 1/60 s may fall a hair short of half a second.
constexpr double kEps = 1e-6;
constexpr double kInf = std::numeric_limits<double>::infinity();

struct TweenCore {
    virtual ~TweenCore() = default;

    // Settings.
    double duration = 0, delay = 0;
    Ease ease = kDefaultEase;
    float overshoot = kDefaultOvershoot;
    int loops = 1;  // -1: forever
    LoopType loopType = LoopType::Restart;
    bool unscaled = false, autoKill = true, relative = false;
    std::string id;
    const void* target = nullptr;
    TweenLink link;
    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

    // State. `position` is the time played without the delay, over all loops.
    double delayElapsed = 0, position = 0;
    bool started = false, playing = true, complete = false, killed = false;
    bool inSequence = false;
    // How many callbacks of this tween are running, one inside another. Release waits for 0, so
    // the slots are not emptied under a running callback.
    int firing = 0;
    bool releasePending = false;

    bool infinite() const { return loops < 0; }
    // 0.5 s with 3 loops gives 1.5. Without a duration the result is 0 even for endless loops, so
    // such a tween finishes on its first step instead of running forever.
    double FullDuration() const {
        if (duration <= 0) return 0;
        return infinite() ? kInf : duration * loops;
    }
    // The end belongs to the last loop: with 0.5 s and 3 loops, position 1.5 divides to 3 and is
    // held at 2, so Render shows that loop finished rather than a fourth one begun.
    int LoopAt(double p) const {
        if (duration <= 0) return 0;
        int l = int(std::floor(p / duration));
        if (l < 0) l = 0;
        if (!infinite() && l > loops - 1) l = loops - 1;
        return l;
    }

    // Captures start values; runs once, when the tween first plays.
    virtual void Startup() {}
    // Shows the tween at eased progress `e` of loop `loop`.
    virtual void ApplyAt(float e, int loop) = 0;
    // A loop ended and the next begins (sequences rewind their parts).
    virtual void OnLoopWrap() {}
    virtual void ReleaseExtra() {}
    // Progress handed to ApplyAt is linear; the tween eases it itself.
    virtual bool EasesItself() const { return false; }
    virtual bool IsSequence() const { return false; }

    void Fire(std::function<void()>& slot) {
        if (!slot) return;
        // Moved out while it runs, so the callback may replace or clear its own slot.
        auto fn = std::move(slot);
        // A moved-from std::function has no certain state, so the slot is emptied by hand. If it
        // is still empty after the call the function goes back in; one the callback has put there
        // stays.
        slot = nullptr;
        ++firing;
        fn();
        --firing;
        if (!slot && !releasePending) slot = std::move(fn);
        if (!link.Alive()) {  // the callback destroyed the owner: die quietly
            killed = true;
            playing = false;
        }
        if (firing == 0 && releasePending) Release();
    }

    // Drops every captured function (breaks handle cycles), later if one is running.
    void Release() {
        // A tween can be released from inside its own callback; the outermost Fire then does the
        // work on its way out.
        if (firing > 0) {
            releasePending = true;
            return;
        }
        releasePending = false;
        onStart = onUpdate = onStepComplete = onComplete = onKill = nullptr;
        ReleaseExtra();
    }

    // `local` is the time inside the loop. With Yoyo, odd loops run backwards: 0.5 s into loop 1
    // of a 2 s tween is 0.25, shown as 0.75. Without a duration the progress is 1, so the value
    // goes straight to its end.
    void Render(int loop, double local) {
        double t = duration > 0 ? std::clamp(local / duration, 0.0, 1.0) : 1.0;
        if (loopType == LoopType::Yoyo && (loop & 1)) t = 1 - t;
        float e = EasesItself() ? float(t) : Evaluate(ease, float(t), overshoot);
        ApplyAt(e, loop);
    }

    // OnStart runs before the start values are taken, so it can set them
    // ("when the fade starts make it opaque, then fade it out").
    void Begin() {
        // Set before the callback, so a call into this tween from onStart cannot enter Begin a
        // second time.
        started = true;
        Fire(onStart);
        if (killed) return;
        Startup();
    }

    // Plays forward to `to` (not past the end), crossing loop ends on the way.
    void MoveForward(double to) {
        // Each loop end on the way is shown exactly and reported. With 0.5 s, 3 loops and position
        // 0.4, going to 1.2 shows the end of loop 0, fires onStepComplete, does the same at 1.0,
        // then shows loop 2 at 0.2. The end of the last loop is not reported here: Finish and
        // GotoChild do that.
        if (duration <= 0) {
            position = 0;
            Render(0, 0);
            return;
        }
        // The cap bounds how many loop ends one call can cross when the duration is tiny next to
        // the step. The position is read afresh on each pass, since a callback may have changed
        // it.
        for (int guard = 0; guard < 1000000; ++guard) {
            int loop = LoopAt(position);
            double loopEnd = (loop + 1) * duration;
            bool last = !infinite() && loop >= loops - 1;
            if (last || to < loopEnd - kEps) {
                position = std::max(position, to);
                Render(loop, position - loop * duration);
                return;
            }
            Render(loop, duration);
            position = loopEnd;
            Fire(onStepComplete);
            if (killed) return;
            OnLoopWrap();
        }
    }

    // Reports the last loop, then the whole tween. `complete` is set first, so a callback that
    // restarts the tween clears it and the remaining steps are skipped. With autoKill off the core
    // only stops playing, and Restart can use it again.
    void Finish() {
        complete = true;
        Fire(onStepComplete);
        if (killed || !complete) return;
        Fire(onComplete);
        if (killed || !complete) return;  // a callback may have restarted it
        if (autoKill)
            Kill(false, true);
        else
            playing = false;
    }

    // One frame of a standalone tween.
    void Step(double dt) {
        // What is left of the frame after the delay is played at once: with a delay of 0.1, 0.08
        // elapsed and a step of 0.05, the tween starts 0.03 in. Without this each delay would be
        // rounded up to whole frames.
        if (delayElapsed < delay) {
            delayElapsed += dt;
            if (delayElapsed < delay - kEps) return;
            dt = std::max(0.0, delayElapsed - delay);
            delayElapsed = delay;
        }
        if (!started) {
            Begin();
            if (killed) return;
        }
        double full = FullDuration();
        double to = position + dt;
        // An endless tween has an infinite full length, so this stays false for it. Within kEps of
        // the end the position snaps to the exact end.
        bool finishing = to >= full - kEps;
        if (finishing) to = full;
        MoveForward(to);
        if (killed) return;
        Fire(onUpdate);
        if (killed) return;
        // onUpdate may have completed the tween itself; finishing again would repeat its
        // callbacks.
        if (finishing && !complete) Finish();
    }

    // Jumps to the end without playing the loops between. At 0.3 in a tween of 5 loops of 1 s,
    // loop 0 is ended and reported, the position jumps to 4, and the last loop is run to 5 and
    // reported by Finish; loops 1 to 3 send no onStepComplete. An endless tween has no end to go
    // to and is left as it is.
    void CompleteNow() {
        if (killed || complete || infinite()) return;
        // Without its owner the tween ends here with no setter call and no callback.
        if (!link.Alive()) {
            killed = true;
            return;
        }
        delayElapsed = delay;
        if (!started) {
            Begin();
            if (killed) return;
        }
        if (duration > 0) {
            // End the loop under way, then go straight to the last one.
            int loop = LoopAt(position);
            if (loop < loops - 1) {
                MoveForward((loop + 1) * duration);
                if (killed) return;
                if (loops - 1 > loop + 1) {
                    position = (loops - 1) * duration;
                    Render(loops - 1, 0);
                }
            }
        }
        MoveForward(FullDuration());
        if (killed) return;
        Fire(onUpdate);
        if (killed) return;
        Finish();
    }

    void Kill(bool completeFirst, bool callOnKill) {
        if (killed) return;
        if (completeFirst) CompleteNow();
        // With autoKill, completing has already killed the tween and fired onKill, which must not
        // happen twice.
        if (killed) return;
        killed = true;
        playing = false;
        if (callOnKill) Fire(onKill);
    }

    // `started` stays set, so the replay uses the start values captured the first time and does
    // not fire onStart again. A killed tween cannot be brought back, as its functions may already
    // be released.
    void RestartNow(bool includeDelay) {
        if (killed) return;
        if (started) {
            position = 0;
            Render(0, 0);
            if (killed) return;
        }
        complete = false;
        playing = true;
        if (includeDelay) delayElapsed = 0;
    }

    // A part of a sequence placed at local time p. A part whose owner is gone is skipped.
    void GotoChild(double p, bool backward) {
        if (killed || !link.Alive()) return;
        // The sequence passes times before the part's start and past its end as well; both are
        // held to the part's own range.
        double full = FullDuration();
        p = std::clamp(p, 0.0, full);
        if (!started) {
            // Going back, a part that has not begun has nothing to undo. Going forward, a part
            // with a length waits until time has moved past its start, so its start values are
            // read after earlier parts have written theirs.
            if (backward || (p <= 0 && full > 0)) return;
            Begin();
            if (killed) return;
        }
        if (backward) {
            // Ignores a move that does not go back. The exception is for a part of zero length:
            // its position stays 0, so only `complete` shows that it has played and must be
            // undone.
            if (p >= position && !(p <= 0 && complete)) return;
            complete = false;
            position = p;
            // Parts show their values on the way back without callbacks, and clearing `complete`
            // lets them report their end again on the next forward pass.
            int l = LoopAt(p);
            if (duration <= 0)
                ApplyAt(EasesItself() ? 0.f : Evaluate(ease, 0, overshoot), 0);
            else
                Render(l, p - l * duration);
            return;
        }
        // A part with a length needs a later time than the last one shown. One of zero length gets
        // through at p = 0 as long as it is not complete.
        if (p <= position && (complete || full > 0)) return;
        MoveForward(p);
        if (killed) return;
        Fire(onUpdate);
        if (killed) return;
        // Finish is not used here, because its autoKill would end a part that the sequence may
        // still have to rewind or replay.
        if (p >= full - kEps && !complete) {
            complete = true;
            Fire(onStepComplete);
            if (!killed) Fire(onComplete);
        }
    }
};

// A value between a getter and a setter.
inline float Mad(float s, float c, float k) { return s + c * k; }
inline Vec2 Mad(Vec2 s, Vec2 c, float k) { return s + c * k; }
inline Vec3 Mad(Vec3 s, Vec3 c, float k) { return s + c * k; }
inline Color Mad(Color s, Color c, float k) { return {s.r + c.r * k, s.g + c.g * k, s.b + c.b * k, s.a + c.a * k}; }
inline float Sub(float a, float b) { return a - b; }
inline Vec2 Sub(Vec2 a, Vec2 b) { return a - b; }
inline Vec3 Sub(Vec3 a, Vec3 b) { return a - b; }
inline Color Sub(Color a, Color b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }

// Moves a value from its start to `end`. The getter is read once, in Startup, so changes made to
// the value from outside during the tween are overwritten by the next set call.
template <class T>
struct ValueCore : TweenCore {
    std::function<T()> get;
    std::function<void(T)> set;
    T start{}, end{}, change{};
    bool hasFrom = false;
    T from{};

    void Startup() override {
        start = hasFrom ? from : (get ? get() : T{});
        // A relative `end` is an offset: from 10 with an end of 5, the change is 5 and `end`
        // becomes 15, the value that e = 1 sets.
        change = relative ? end : Sub(end, start);
        if (relative) end = Mad(start, change, 1);
    }
    void ApplyAt(float e, int loop) override {
        if (!set) return;
        // Incremental loops carry on from where the last one ended: from 10 to 15, loop 2 at e =
        // 0.5 has k = 2.5 and sets 22.5. There, e = 1 is the end of one loop rather than the end
        // value, so the exact ends do not apply.
        if (loopType != LoopType::Incremental) {
            // The ends exactly: start + (end - start) can miss end by a rounding.
            if (e == 0.f) return set(start);
            if (e == 1.f) return set(end);
        }
        float k = loopType == LoopType::Incremental ? e + float(loop) : e;
        set(Mad(start, change, k));
    }
    void ReleaseExtra() override {
        get = nullptr;
        set = nullptr;
    }
};

// From 350 to 10 the change of -340 becomes 20, so Fast climbs through 360 instead of turning back
// almost a full circle. Other modes, and relative turns, keep the whole change.
struct AngleCore : ValueCore<float> {
    RotateMode mode = RotateMode::Fast;
    void Startup() override {
        ValueCore<float>::Startup();
        // The short way round; the end value stays the angle asked for, so the
        // last frame lands on it rather than on an equivalent one.
        if (mode == RotateMode::Fast && !relative) change = std::remainder(change, 360.f);
    }
};

// Swings about the start: straight segments between offsets, each eased.
struct PunchCore : TweenCore {
    std::function<Vec2()> get;
    std::function<void(Vec2)> set;
    Vec2 start;
    std::vector<Vec2> points;    // offsets from the start at each segment end
    std::vector<double> ends;    // segment end times, 0..1 of the duration

    // Render passes plain linear progress, since ApplyAt eases inside each segment; easing the
    // whole as well would bend the segment times.
    bool EasesItself() const override { return true; }
    void Startup() override { start = get ? get() : Vec2{}; }
    void ApplyAt(float t, int /*loop*/) override {
        if (!set || points.empty()) return;
        size_t i = 0;
        while (i + 1 < ends.size() && t > ends[i]) ++i;
        // With ends at 0.2 and 1, t = 0.6 falls in segment 1: (0.6 - 0.2) / 0.8 is halfway, eased
        // between points[0] and points[1]. Segment 0 starts from no offset.
        double s0 = i == 0 ? 0 : ends[i - 1];
        double span = ends[i] - s0;
        float local = span > 0 ? float((t - s0) / span) : 1.f;
        Vec2 from = i == 0 ? Vec2{} : points[i - 1];
        set(start + Vec2::Lerp(from, points[i], Evaluate(ease, local, overshoot)));
    }
    void ReleaseExtra() override {
        get = nullptr;
        set = nullptr;
    }
};

// Shows nothing; it is there for its delay and callbacks.
struct EmptyCore : TweenCore {
    void ApplyAt(float, int) override {}
};

// A timeline of tweens and callbacks, itself played as a tween. `duration` is the length of the
// timeline, and the time last shown decides whether the next one plays the parts forward or back.
struct SequenceCore : TweenCore {
    struct Item {
        double start = 0;
        std::shared_ptr<TweenCore> tween;  // or a callback
        std::function<void()> callback;
        // Limits a callback to one call each time the timeline passes it; Backward clears it
        // again.
        bool fired = false;
        double Length() const { return tween ? tween->FullDuration() : 0; }
    };
    std::vector<Item> items;  // kept in start order (stable)
    double lastStart = 0;
    double lastT = -1;  // timeline time last shown; -1 before the first

    // Linear keeps timeline time even, and the parts apply their own eases. Another ease set on
    // the sequence bends the time of the whole timeline.
    SequenceCore() { ease = Ease::Linear; }
    bool IsSequence() const override { return true; }

    bool CanEdit() const {
        if (started || killed) {
            LogWarning("Tween: a sequence can only be built before it starts");
            return false;
        }
        return true;
    }
    // A tween added at 1 with a length of 2 makes the sequence at least 3 long. lastStart
    // remembers the place for a later Join.
    void Place(double at, Item item) {
        item.start = std::max(0.0, at);
        lastStart = item.start;
        duration = std::max(duration, item.start + item.Length());
        // upper_bound goes behind items with the same start, so items at the same time run in the
        // order they were added.
        auto it = std::upper_bound(items.begin(), items.end(), item.start,
                                   [](double s, const Item& i) { return s < i.start; });
        items.insert(it, std::move(item));
    }
    bool Adopt(const std::shared_ptr<TweenCore>& t) {
        if (!t || t.get() == this || t->inSequence || t->killed) {
            LogWarning("Tween: cannot add this tween to a sequence");
            return false;
        }
        if (t->infinite()) {
            LogWarning("Tween: a part of a sequence cannot loop forever; it plays once");
            t->loops = 1;
        }
        // From here the manager skips the tween and drops it from its lists; the pointer in the
        // sequence's item keeps it alive. The flag also stops a second sequence from taking it.
        t->inSequence = true;
        t->playing = true;
        return true;
    }
    void Insert(double at, const std::shared_ptr<TweenCore>& t) {
        if (!CanEdit() || !Adopt(t)) return;
        // Placed at 1 with a delay of 0.5, the part starts at 1.5. The delay is then zeroed so
        // that it does not count twice.
        double d = t->delay;  // a part's delay becomes its offset on the timeline
        t->delay = t->delayElapsed = 0;
        Item i;
        i.tween = t;
        Place(at + d, std::move(i));
    }
    void Shift(double by) {
        for (auto& i : items) i.start += by;
        duration += by;
    }

    // Eased progress becomes a timeline time, held inside the timeline because some eases
    // overshoot. A time before the last one plays back, which is how Yoyo loops reverse the parts.
    // As lastT begins at -1, the first call goes forward even at 0 and fires callbacks placed
    // there.
    void ApplyAt(float e, int /*loop*/) override {
        double T = duration > 0 ? std::clamp(double(e) * duration, 0.0, duration) : 0.0;
        if (T >= lastT)
            Forward(T);
        else
            Backward(T);
        lastT = T;
    }
    void Forward(double T) {
        // Runs in start order, so when one frame passes several parts on the same property, the
        // latest writes last. The order also allows stopping at the first item still to come. A
        // callback may kill the sequence, hence the check on each pass.
        for (size_t k = 0; k < items.size() && !killed; ++k) {
            Item& i = items[k];
            if (i.start > T + kEps) break;
            if (i.tween)
                i.tween->GotoChild(T - i.start, false);
            else if (!i.fired) {
                // Set before the call, so a callback that moves this sequence again does not fire
                // twice.
                i.fired = true;
                Fire(i.callback);
            }
        }
    }
    void Backward(double T) {
        // Latest first, so when parts share a property the earliest one writes last and the value
        // returns to where it began. Callbacks are made ready again, not called.
        for (size_t k = items.size(); k-- > 0 && !killed;) {
            Item& i = items[k];
            if (i.tween)
                i.tween->GotoChild(T - i.start, true);
            else if (T <= i.start + kEps)
                i.fired = false;
        }
    }
    void OnLoopWrap() override {
        if (loopType == LoopType::Yoyo) return;  // the next loop plays back down the timeline
        // -1 lies before each start, so parts that have played go back to their beginning and
        // callbacks become ready again. Resetting lastT then makes the next loop play forward from
        // the start.
        Backward(-1);
        lastT = -1;
    }
    void ReleaseExtra() override {
        for (auto& i : items) {
            i.callback = nullptr;
            if (i.tween) {
                // Parts end with their sequence; their own onKill is not called.
                i.tween->killed = true;
                i.tween->Release();
            }
        }
    }
};

}  // namespace detail

using detail::TweenCore;

// ------------------------------------------------------------------ handle

bool Tween::IsActive() const { return core_ && !core_->killed; }
bool Tween::IsPlaying() const { return IsActive() && core_->playing && !core_->complete; }
// Stays true after a finished tween has been killed by autoKill, while IsActive turns false.
bool Tween::IsComplete() const { return core_ && core_->complete; }

// Without loops this is the time inside the current one: 1.2 in loops of 0.5 s gives 0.2. At the
// very end of the last loop it gives the full 0.5, not 0.
float Tween::Elapsed(bool includeLoops) const {
    if (!core_) return 0;
    double p = core_->position;
    if (!includeLoops) p -= core_->LoopAt(p) * core_->duration;
    return float(p);
}

// -1 stands for an endless tween.
float Tween::Duration(bool includeLoops) const {
    if (!core_) return 0;
    if (!includeLoops) return float(core_->duration);
    return core_->infinite() && core_->duration > 0 ? -1.f : float(core_->FullDuration());
}

// Without a duration there is no loop to count, so it is 1 once complete. For a finished tween
// `loops` is returned, because LoopAt stays on the last loop: 2 at the end of 3.
int Tween::CompletedLoops() const {
    if (!core_ || core_->duration <= 0) return core_ && core_->complete ? 1 : 0;
    if (core_->complete) return core_->infinite() ? 0 : core_->loops;
    return core_->LoopAt(core_->position);
}

void Tween::Kill(bool complete) {
    if (!core_) return;
    // The copy keeps the core alive until the call returns, even if a callback clears the handle
    // this was called on.
    auto keep = core_;  // a callback may drop the last other handle
    keep->Kill(complete, true);
}

void Tween::Complete() {
    if (!core_) return;
    auto keep = core_;
    keep->CompleteNow();
}

void Tween::Pause() {
    if (IsActive()) core_->playing = false;
}

void Tween::Play() {
    // A finished tween is not set going by Play; Restart clears its `complete` flag first.
    if (IsActive() && !core_->complete) core_->playing = true;
}

void Tween::Restart(bool includeDelay) {
    if (!core_) return;
    auto keep = core_;
    keep->RestartNow(includeDelay);
}

// Shows the start again if the tween had begun, then waits for Play.
void Tween::Rewind(bool includeDelay) {
    if (!core_) return;
    auto keep = core_;
    keep->RestartNow(includeDelay);
    keep->playing = false;
}

// A change to a killed tween is dropped: its functions may already be released, and one stored
// later would keep its captures alive with the core. The handle is returned so that calls can be
// chained.
#define QUIBBLY_TWEEN_SET(stmt) \
    if (core_ && !core_->killed) { stmt; } \
    return *this

Tween Tween::SetEase(Ease e, float overshoot) {
    QUIBBLY_TWEEN_SET(core_->ease = e; core_->overshoot = overshoot);
}
Tween Tween::SetDelay(float s) { QUIBBLY_TWEEN_SET(core_->delay = std::max(0.f, s)); }
// Negative counts become -1, endless, and 0 becomes 1. Set the loops before adding the tween to a
// sequence, which measures its length at that moment.
Tween Tween::SetLoops(int count, LoopType type) {
    QUIBBLY_TWEEN_SET(core_->loops = count < 0 ? -1 : std::max(1, count); core_->loopType = type);
}
Tween Tween::SetUpdate(bool unscaled) { QUIBBLY_TWEEN_SET(core_->unscaled = unscaled); }
// Startup reads this once, so a later change would have no effect on the change already worked
// out.
Tween Tween::SetRelative(bool relative) { QUIBBLY_TWEEN_SET(if (!core_->started) core_->relative = relative); }
Tween Tween::SetAutoKill(bool autoKill) { QUIBBLY_TWEEN_SET(core_->autoKill = autoKill); }
Tween Tween::SetId(std::string id) { QUIBBLY_TWEEN_SET(core_->id = std::move(id)); }
Tween Tween::SetTarget(const void* target) { QUIBBLY_TWEEN_SET(core_->target = target); }
Tween Tween::SetLink(TweenLink owner) { QUIBBLY_TWEEN_SET(core_->link = std::move(owner)); }
Tween Tween::OnStart(std::function<void()> fn) { QUIBBLY_TWEEN_SET(core_->onStart = std::move(fn)); }
Tween Tween::OnUpdate(std::function<void()> fn) { QUIBBLY_TWEEN_SET(core_->onUpdate = std::move(fn)); }
Tween Tween::OnStepComplete(std::function<void()> fn) { QUIBBLY_TWEEN_SET(core_->onStepComplete = std::move(fn)); }
Tween Tween::OnComplete(std::function<void()> fn) { QUIBBLY_TWEEN_SET(core_->onComplete = std::move(fn)); }
Tween Tween::OnKill(std::function<void()> fn) { QUIBBLY_TWEEN_SET(core_->onKill = std::move(fn)); }

#undef QUIBBLY_TWEEN_SET

// ---------------------------------------------------------------- sequence

namespace {
// The cast relies on SequenceCore being the one core that overrides IsSequence. For another core,
// or an empty handle, the result is null and the Sequence calls do nothing.
detail::SequenceCore* AsSequence(const std::shared_ptr<TweenCore>& c) {
    return c && c->IsSequence() ? static_cast<detail::SequenceCore*>(c.get()) : nullptr;
}
}  // namespace

// Starts at the current end. After a 1 s tween at 0, Append places the next at 1, and a Join after
// that also starts at 1.
Sequence Sequence::Append(Tween t) {
    if (auto* s = AsSequence(core_)) s->Insert(s->duration, t.core());
    return *this;
}

Sequence Sequence::Join(Tween t) {
    if (auto* s = AsSequence(core_)) s->Insert(s->lastStart, t.core());
    return *this;
}

Sequence Sequence::Insert(float at, Tween t) {
    if (auto* s = AsSequence(core_)) s->Insert(at, t.core());
    return *this;
}

Sequence Sequence::Prepend(Tween t) {
    auto* s = AsSequence(core_);
    // Adopt has to come before the length is measured, as it turns an endless tween into a single
    // loop.
    if (!s || !s->CanEdit() || !s->Adopt(t.core())) return *this;
    auto& c = t.core();
    double len = c->delay + c->FullDuration();
    c->delay = c->delayElapsed = 0;
    // With a delay of 0.5 and a length of 1, everything moves back by 1.5 and the new part starts
    // at 0.5, so the delay survives as a gap at the front.
    s->Shift(len);
    detail::SequenceCore::Item i;
    i.tween = c;
    s->Place(len - c->FullDuration(), std::move(i));
    // Place has just set this to the start after the delay; back at 0, a following Join starts at
    // the very front.
    s->lastStart = 0;
    return *this;
}

Sequence Sequence::AppendInterval(float seconds) {
    // Only the length grows, so the next Append starts after the gap. A negative interval counts
    // as 0.
    if (auto* s = AsSequence(core_); s && s->CanEdit()) s->duration += std::max(0.f, seconds);
    return *this;
}

Sequence Sequence::PrependInterval(float seconds) {
    if (auto* s = AsSequence(core_); s && s->CanEdit()) s->Shift(std::max(0.f, seconds));
    return *this;
}

Sequence Sequence::AppendCallback(std::function<void()> fn) {
    if (auto* s = AsSequence(core_); s && s->CanEdit()) {
        detail::SequenceCore::Item i;
        i.callback = std::move(fn);
        s->Place(s->duration, std::move(i));
    }
    return *this;
}

Sequence Sequence::InsertCallback(float at, std::function<void()> fn) {
    if (auto* s = AsSequence(core_); s && s->CanEdit()) {
        detail::SequenceCore::Item i;
        i.callback = std::move(fn);
        // A time past the end makes the sequence longer, so the callback is still reached.
        s->Place(at, std::move(i));
    }
    return *this;
}

// ----------------------------------------------------------------- manager

TweenManager::TweenManager() = default;

// Emptying the functions breaks cycles in which a callback holds a handle to its own tween. No
// onKill is called.
TweenManager::~TweenManager() {
    for (auto* list : {&active_, &pending_})
        for (auto& c : *list) {
            c->killed = true;
            c->Release();
        }
}

// A tween made by a callback during Update waits in pending_ and takes its first step in the next
// Update.
Tween TweenManager::Add(std::shared_ptr<TweenCore> core) {
    if (!core) return {};
    (updating_ ? pending_ : active_).push_back(core);
    return Tween(std::move(core));
}

void TweenManager::Update(float dt, float unscaledDt) {
    updating_ = true;
    // Only the entries there when the update began; new ones wait in pending_.
    const size_t n = active_.size();
    for (size_t i = 0; i < n; ++i) {
        // The plain pointer holds because nothing is erased from active_ while the loop runs: Add
        // uses pending_ and KillAll only marks. A callback must not call Update itself, as the
        // Collect at its end would erase entries under this loop.
        TweenCore* c = active_[i].get();
        if (c->killed || c->inSequence) continue;
        if (!c->link.Alive()) {
            c->killed = true;  // its owner is gone: die without a word
            c->playing = false;
            continue;
        }
        if (c->complete || !c->playing) continue;
        c->Step(c->unscaled ? unscaledDt : dt);
    }
    updating_ = false;
    Collect();
}

void TweenManager::Collect() {
    // Waiting tweens join first, so those killed or taken by a sequence in the meantime go in the
    // same pass.
    active_.insert(active_.end(), std::make_move_iterator(pending_.begin()), std::make_move_iterator(pending_.end()));
    pending_.clear();
    std::erase_if(active_, [](const std::shared_ptr<TweenCore>& c) {
        if (c->killed) {
            // A handle may keep the core alive long after this, so what its functions captured is
            // let go now.
            c->Release();
            return true;
        }
        return c->inSequence;  // the sequence owns it now
    });
}

// Ends the tweens without onKill. During an update they are only marked, and the Collect that
// follows the loop removes them.
void TweenManager::KillAll() {
    for (auto* list : {&active_, &pending_})
        for (auto& c : *list) {
            c->killed = true;
            c->playing = false;
        }
    if (!updating_) Collect();
}

namespace {
// Returns copies of the pointers, because callbacks fired while the result is worked through may
// add tweens and move the lists. Parts of a sequence are left out: they are controlled through the
// sequence.
template <class Pred>
std::vector<std::shared_ptr<TweenCore>> Matching(const std::vector<std::shared_ptr<TweenCore>>& a,
                                                 const std::vector<std::shared_ptr<TweenCore>>& b, Pred pred) {
    std::vector<std::shared_ptr<TweenCore>> out;
    for (auto* list : {&a, &b})
        for (auto& c : *list)
            if (!c->killed && !c->inSequence && pred(*c)) out.push_back(c);
    return out;
}
}  // namespace

int TweenManager::Kill(const void* target, bool complete) {
    // Null is what a tween without a target holds, so it must not match them all.
    if (!target) return 0;
    auto found = Matching(active_, pending_, [target](const TweenCore& c) { return c.target == target; });
    for (auto& c : found) c->Kill(complete, true);
    return int(found.size());
}

int TweenManager::KillById(const std::string& id, bool complete) {
    auto found = Matching(active_, pending_, [&id](const TweenCore& c) { return c.id == id; });
    for (auto& c : found) c->Kill(complete, true);
    return int(found.size());
}

int TweenManager::PauseById(const std::string& id) {
    auto found = Matching(active_, pending_, [&id](const TweenCore& c) { return c.id == id; });
    for (auto& c : found) c->playing = false;
    return int(found.size());
}

int TweenManager::PlayById(const std::string& id) {
    // Finished tweens are neither resumed nor counted, as with Tween::Play.
    auto found = Matching(active_, pending_, [&id](const TweenCore& c) { return c.id == id && !c.complete; });
    for (auto& c : found) c->playing = true;
    return int(found.size());
}

// Paused, delayed and finished but kept tweens count too. One whose owner is gone does not, even
// before Update has marked it.
bool TweenManager::IsTweening(const void* target) const {
    if (!target) return false;
    for (auto* list : {&active_, &pending_})
        for (auto& c : *list)
            if (!c->killed && !c->inSequence && c->target == target && c->link.Alive()) return true;
    return false;
}

size_t TweenManager::activeCount() const {
    size_t n = 0;
    for (auto* list : {&active_, &pending_})
        for (auto& c : *list)
            if (!c->killed && !c->inSequence) ++n;
    return n;
}

namespace {
template <class T>
std::shared_ptr<TweenCore> MakeValue(std::function<T()> get, std::function<void(T)> set, T end, float duration) {
    auto c = std::make_shared<detail::ValueCore<T>>();
    c->get = std::move(get);
    c->set = std::move(set);
    c->end = end;
    // A negative duration becomes 0, and the tween then sets its end value on its first step.
    c->duration = std::max(0.f, duration);
    return c;
}
}  // namespace

Tween TweenManager::To(std::function<float()> get, std::function<void(float)> set, float end, float duration) {
    return Add(MakeValue<float>(std::move(get), std::move(set), end, duration));
}
Tween TweenManager::To(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end, float duration) {
    return Add(MakeValue<Vec2>(std::move(get), std::move(set), end, duration));
}
Tween TweenManager::To(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, float duration) {
    return Add(MakeValue<Vec3>(std::move(get), std::move(set), end, duration));
}
Tween TweenManager::To(std::function<Color()> get, std::function<void(Color)> set, Color end, float duration) {
    return Add(MakeValue<Color>(std::move(get), std::move(set), end, duration));
}

Tween TweenManager::Virtual(float from, float to, float duration, std::function<void(float)> fn) {
    auto c = std::make_shared<detail::ValueCore<float>>();
    // With this set Startup takes `from` as the start, so no getter is needed.
    c->hasFrom = true;
    c->from = from;
    c->end = to;
    c->set = std::move(fn);
    c->duration = std::max(0.f, duration);
    return Add(c);
}

// The duration stays 0, so the tween finishes on the step that uses up the delay, and Finish calls
// fn. As fn sits in the onComplete slot, calling OnComplete on the handle replaces it. Kill()
// before the time drops the call; Kill(true) makes it at once.
Tween TweenManager::DelayedCall(float delay, std::function<void()> fn, bool unscaled) {
    auto c = std::make_shared<detail::EmptyCore>();
    c->delay = std::max(0.f, delay);
    c->ease = Ease::Linear;
    c->unscaled = unscaled;
    c->onComplete = std::move(fn);
    return Add(c);
}

Tween TweenManager::ToAngle(std::function<float()> get, std::function<void(float)> set, float end, float duration,
                            RotateMode mode) {
    auto c = std::make_shared<detail::AngleCore>();
    c->get = std::move(get);
    c->set = std::move(set);
    c->end = end;
    c->mode = mode;
    c->duration = std::max(0.f, duration);
    return Add(c);
}

Tween TweenManager::Punch(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 punch, float duration,
                          int vibrato, float elasticity) {
    // An example: punch (8, 0), 0.5 s, vibrato 8 and elasticity 0.5 give 4 segments and a decay of
    // 2. The offsets are 8, -3 (6 * 0.5, turned round), 4 and 0. The spans 0.25, 0.5, 0.75 and 1
    // add up to 2.5, so the segments end at 0.1, 0.3, 0.6 and 1.
    auto c = std::make_shared<detail::PunchCore>();
    c->get = std::move(get);
    c->set = std::move(set);
    c->duration = std::max(0.f, duration);
    elasticity = Clamp01(elasticity);
    // More swings for longer punches; each segment a little longer than the last.
    int n = std::max(2, int(float(std::max(0, vibrato)) * c->duration));
    float mag = punch.Length();
    float decay = mag / float(n);
    // Gives the punch direction with length `len`, at most the punch itself; a zero punch gives
    // zero offsets instead of a division by zero.
    auto clampTo = [&punch, mag](float len) { return mag > 0 ? punch * (std::min(len, mag) / mag) : Vec2{}; };
    double total = 0;
    std::vector<double> spans(n);
    for (int i = 0; i < n; ++i) total += spans[i] = double(i + 1) / n;
    double at = 0;
    float m = mag;
    for (int i = 0; i < n; ++i) {
        Vec2 p;
        // The last offset is zero, so the value comes to rest at its start.
        if (i == n - 1) p = {};
        else if (i == 0) p = punch;
        else if (i % 2 == 1) p = -clampTo(m * elasticity);
        else p = clampTo(m);
        m -= decay;
        c->points.push_back(p);
        at += spans[i] / total;
        // The last end is written as 1.0, since the sum may miss it by a rounding.
        c->ends.push_back(i == n - 1 ? 1.0 : at);
    }
    return Add(c);
}

// The sequence is in the manager's lists from the start, so its parts have to be added before an
// Update starts it; after that CanEdit refuses them. Left empty, it completes on its first step.
Sequence TweenManager::NewSequence() {
    auto c = std::make_shared<detail::SequenceCore>();
    Add(c);
    return Sequence(c);
}

// -------------------------------------------------- tweens of the running engine

TweenManager* CurrentTweens() {
    Engine* e = Engine::current();
    if (!e) {
        LogError("Tween: no engine is running; the tween is ignored");
        // Callers turn this into an empty handle, on which the setters do nothing, so chained
        // calls still work.
        return nullptr;
    }
    return &e->tweens();
}

namespace {
// The owner's address serves as the target, which lets KillTweens and IsTweening find the tween by
// its owner. It is compared, not followed.
const void* TargetOf(const TweenLink& l) {
    return l.node ? static_cast<const void*>(l.node) : static_cast<const void*>(l.behaviour);
}
template <class T>
Tween ToOn(TweenLink owner, std::function<T()> get, std::function<void(T)> set, T end, float duration) {
    auto* m = CurrentTweens();
    if (!m) return {};
    // Read before `owner` is moved into the link below.
    const void* target = TargetOf(owner);
    return m->To(std::move(get), std::move(set), end, duration).SetLink(std::move(owner)).SetTarget(target);
}
}  // namespace

Tween To(TweenLink owner, std::function<float()> get, std::function<void(float)> set, float end, float duration) {
    return ToOn<float>(std::move(owner), std::move(get), std::move(set), end, duration);
}
Tween To(TweenLink owner, std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end, float duration) {
    return ToOn<Vec2>(std::move(owner), std::move(get), std::move(set), end, duration);
}
Tween To(TweenLink owner, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, float duration) {
    return ToOn<Vec3>(std::move(owner), std::move(get), std::move(set), end, duration);
}
Tween To(TweenLink owner, std::function<Color()> get, std::function<void(Color)> set, Color end, float duration) {
    return ToOn<Color>(std::move(owner), std::move(get), std::move(set), end, duration);
}

Sequence DOSequence(TweenLink owner) {
    auto* m = CurrentTweens();
    if (!m) return {};
    const void* target = TargetOf(owner);
    return m->NewSequence().SetLink(std::move(owner)).SetTarget(target);
}

int KillTweens(const void* target, bool complete) {
    // Without an engine there are no tweens to kill, so the answer is a quiet 0, where making a
    // tween logs an error.
    Engine* e = Engine::current();
    return e ? e->tweens().Kill(target, complete) : 0;
}

bool IsTweening(const void* target) {
    Engine* e = Engine::current();
    return e && e->tweens().IsTweening(target);
}

int KillTweensById(const std::string& id, bool complete) {
    Engine* e = Engine::current();
    return e ? e->tweens().KillById(id, complete) : 0;
}

namespace DOVirtual {

Tween DelayedCall(TweenLink owner, float delay, std::function<void()> fn, bool unscaled) {
    auto* m = CurrentTweens();
    if (!m) return {};
    const void* target = TargetOf(owner);
    return m->DelayedCall(delay, std::move(fn), unscaled).SetLink(std::move(owner)).SetTarget(target);
}

// Has no owner and no target: it does not end with an object, and KillTweens cannot find it. To
// stop it early, keep the handle or give it an id.
Tween Float(float from, float to, float duration, std::function<void(float)> fn) {
    auto* m = CurrentTweens();
    return m ? m->Virtual(from, to, duration, std::move(fn)) : Tween{};
}

Tween Float(TweenLink owner, float from, float to, float duration, std::function<void(float)> fn) {
    auto* m = CurrentTweens();
    if (!m) return {};
    const void* target = TargetOf(owner);
    return m->Virtual(from, to, duration, std::move(fn)).SetLink(std::move(owner)).SetTarget(target);
}

}  // namespace DOVirtual

}  // namespace engine
