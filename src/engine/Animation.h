#pragma once
// Legacy animation clips: keyframed tracks on a node and its children, with
// timed events, played by an Animation behaviour on the node's own frame time.
//
// Events fire exactly once each time playback crosses their time: an event at
// 0 fires on the first update after Play, one at the clip's length fires when
// the end is reached, and a frame that crosses several events (or several
// loops) fires all of them in order. In ping-pong the turning points fire once.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"

namespace engine {

enum class WrapMode {
    Once,          // stops at the end (the last pose stays) and rewinds its time
    Loop,          // starts over
    PingPong,      // runs back and forth
    ClampForever,  // holds the last pose and keeps playing
};

// What a track drives on the node found at its path.
enum class AnimProperty {
    PositionX, PositionY,    // localPosition (anchored position)
    ScaleX, ScaleY,
    Rotation,                // localRotation, degrees
    SizeX, SizeY,            // sizeDelta
    ColorR, ColorG, ColorB,  // the Graphic's colour
    Alpha,                   // the Graphic's colour alpha
    GroupAlpha,              // CanvasGroup alpha
    FillAmount,              // Image fill amount
    Active,                  // the node's active flag (above 0.5 = active); always stepped
};

struct Keyframe {
    float time = 0;
    float value = 0;
};

struct AnimationCurve {
    std::string path;  // "" = the animated node, else "child/grandchild"
    AnimProperty property = AnimProperty::PositionX;
    std::vector<Keyframe> keys;  // sorted by time
    bool stepped = false;        // hold each key until the next instead of blending
    // Value at time t; before the first key the first value, after the last the last.
    float Evaluate(float t) const;
};

struct AnimationEvent {
    float time = 0;
    std::string functionName;
};

class AnimationClip {
public:
    AnimationClip() = default;
    explicit AnimationClip(std::string clipName) : name(std::move(clipName)) {}

    std::string name;
    // Seconds; 0 means "the time of the last key".
    float length = 0;
    WrapMode wrapMode = WrapMode::Once;
    std::vector<AnimationCurve> curves;

    float Length() const;
    AnimationCurve& AddCurve(std::string path, AnimProperty property, std::vector<Keyframe> keys,
                             bool stepped = false);
    void AddEvent(AnimationEvent e);  // kept in time order (stable)
    void ClearEvents() { events_.clear(); }
    const std::vector<AnimationEvent>& events() const { return events_; }
    // Poses `root` and its children as at `time` (clamped to the clip). No events.
    void SampleAnimation(Node* root, float time) const;

private:
    std::vector<AnimationEvent> events_;
};

class Animation;

// The play state of one clip on one Animation.
class AnimationState {
public:
    std::string name;
    std::shared_ptr<AnimationClip> clip;
    float speed = 1;  // negative counts as 0
    WrapMode wrapMode = WrapMode::Once;
    bool enabled = false;  // playing

    float time() const { return float(time_); }
    // Moves the play head; events are not fired for the jump. Time 0 makes an
    // event at 0 fire again on the next update.
    void SetTime(float t);
    float length() const { return clip ? clip->Length() : 0; }
    float normalizedTime() const;
    void SetNormalizedTime(float n) { SetTime(n * length()); }

private:
    friend class Animation;
    double time_ = 0;  // double: frame steps add up without drift
    bool startPending_ = true;  // events at the very start still due
    unsigned generation_ = 0;   // bumped by Play, Stop and SetTime
};

class Animation : public Behaviour {
public:
    // The default clip, played by Play() and on show when playAutomatically.
    std::shared_ptr<AnimationClip> clip;
    bool playAutomatically = true;
    // Multiplies every state's speed.
    float speed = 1;
    // Receives each timed event's function name.
    std::function<void(const std::string&)> eventHandler;

    // Adds (or replaces) a clip under `name` (the clip's own name when empty).
    AnimationState* AddClip(std::shared_ptr<AnimationClip> c, const std::string& name = "");
    void RemoveClip(const std::string& name);
    AnimationState* GetState(const std::string& name);
    AnimationState* operator[](const std::string& name) { return GetState(name); }
    // The default clip's state (added when missing).
    AnimationState* defaultState();
    size_t clipCount() const { return states_.size(); }

    // Plays the default clip / the named one, stopping every other. A clip
    // already playing goes on from where it is; a stopped one starts at its time.
    bool Play();
    bool Play(const std::string& name);
    // Stops (and rewinds) every state / the named one.
    void Stop();
    void Stop(const std::string& name);
    bool isPlaying() const;
    bool IsPlaying(const std::string& name) const;
    // Poses the node from every enabled state at its current time. No events.
    void Sample();

    void OnCreate() override;
    void OnStart() override;
    void OnShow() override;
    void OnUpdate(float dt) override;

private:
    void Advance(AnimationState& s, float dt);
    // Fires the events of one pass of the clip between local times lo and hi.
    bool FirePass(AnimationState& s, const AnimationClip& c, float lo, float hi, bool includeLo, bool includeHi,
                  bool backward, unsigned gen);
    std::vector<std::unique_ptr<AnimationState>> states_;
    bool begun_ = false;
};

}  // namespace engine
