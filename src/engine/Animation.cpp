/*
 * Plays keyframed clips on a node tree. Each update, Advance moves a state's play head, poses the
 * nodes through the clip's curves, and then hands the events crossed in that step to FirePass.
 * Handlers may stop, restart or remove clips in the middle of this, so every such change raises
 * the state's generation_, and FirePass gives up as soon as the number differs from the one
 * Advance noted.
 */
#include "engine/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/UI.h"

namespace engine {

// ------------------------------------------------------------------- curves

float AnimationCurve::Evaluate(float t) const {
    if (keys.empty()) return 0;
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // The two tests above leave t strictly between the first and last key, so hi is neither begin
    // nor end and lo exists.
    auto hi = std::upper_bound(keys.begin(), keys.end(), t, [](float x, const Keyframe& k) { return x < k.time; });
    auto lo = hi - 1;
    if (stepped || property == AnimProperty::Active) return lo->value;
    float span = hi->time - lo->time;
    if (span <= 0) return hi->value;
    // Keys (0, 0) and (2, 10) at t = 0.5 give a quarter of the way, 2.5.
    return Lerp(lo->value, hi->value, (t - lo->time) / span);
}

// -------------------------------------------------------------------- clips

float AnimationClip::Length() const {
    // A set length wins over the keys: a shorter one cuts them off, a longer one holds the last
    // values. Events do not lengthen a clip.
    if (length > 0) return length;
    float end = 0;
    for (auto& c : curves)
        if (!c.keys.empty()) end = std::max(end, c.keys.back().time);
    return end;
}

AnimationCurve& AnimationClip::AddCurve(std::string path, AnimProperty property, std::vector<Keyframe> keys,
                                        bool stepped) {
    // Evaluate searches by time and needs sorted keys; the stable sort keeps keys of equal time in
    // the order given.
    std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    curves.push_back({std::move(path), property, std::move(keys), stepped});
    // The reference lasts until curves next grows or is otherwise reallocated.
    return curves.back();
}

void AnimationClip::AddEvent(AnimationEvent e) {
    // Inserting after events of equal time keeps them in the order they were added.
    auto it = std::upper_bound(events_.begin(), events_.end(), e.time,
                               [](float t, const AnimationEvent& x) { return t < x.time; });
    events_.insert(it, std::move(e));
}

namespace {
void Apply(Node* n, AnimProperty p, float v) {
    switch (p) {
        case AnimProperty::PositionX: n->localPosition.x = v; return;
        case AnimProperty::PositionY: n->localPosition.y = v; return;
        case AnimProperty::ScaleX: n->localScale.x = v; return;
        case AnimProperty::ScaleY: n->localScale.y = v; return;
        case AnimProperty::Rotation: n->localRotation = v; return;
        case AnimProperty::SizeX: n->sizeDelta.x = v; return;
        case AnimProperty::SizeY: n->sizeDelta.y = v; return;
        case AnimProperty::Active:
            // SetActive is called just when the flag really changes, not on each sampled frame.
            if (n->activeSelf() != (v > 0.5f)) n->SetActive(v > 0.5f);
            return;
        case AnimProperty::GroupAlpha:
            if (auto* g = n->GetComponent<CanvasGroup>()) g->alpha = v;
            return;
        case AnimProperty::FillAmount:
            if (auto* img = n->GetComponent<Image>()) img->fillAmount = Clamp01(v);
            return;
        default: break;
    }
    // What remains are the colour channels, which need a Graphic; a node without one is passed
    // over.
    auto* g = n->GetComponent<Graphic>();
    if (!g) return;
    switch (p) {
        case AnimProperty::ColorR: g->color.r = v; break;
        case AnimProperty::ColorG: g->color.g = v; break;
        case AnimProperty::ColorB: g->color.b = v; break;
        case AnimProperty::Alpha: g->color.a = v; break;
        default: break;
    }
}
}  // namespace

void AnimationClip::SampleAnimation(Node* root, float time) const {
    if (!root) return;
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires.
    time = std::clamp(time, 0.f, std::max(0.f, Length()));
    for (auto& c : curves) {
        // Looked up each time: a child may have been added, renamed or destroyed.
        Node* n = c.path.empty() ? root : root->Find(c.path);
        if (!n || n->destroyed()) continue;
        Apply(n, c.property, c.Evaluate(time));
    }
}

// ------------------------------------------------------------------- states

void AnimationState::SetTime(float t) {
    time_ = std::max(0.f, t);
    // At time 0 the events placed exactly at the start are due again; a jump to a later time drops
    // them.
    startPending_ = time_ <= 0;
    ++generation_;
}

float AnimationState::normalizedTime() const {
    float l = length();
    return l > 0 ? float(time_ / l) : 0;
}

// ---------------------------------------------------------------- animation

AnimationState* Animation::AddClip(std::shared_ptr<AnimationClip> c, const std::string& name) {
    if (!c) return nullptr;
    std::string key = name.empty() ? c->name : name;
    AnimationState* s = GetState(key);
    if (!s) {
        states_.push_back(std::make_unique<AnimationState>());
        s = states_.back().get();
        s->name = key;
    }
    s->clip = std::move(c);
    // The state takes its own copy of the wrap mode, so a later change on the clip does not reach
    // it.
    s->wrapMode = s->clip->wrapMode;
    s->enabled = false;
    // Besides rewinding, this raises the generation, so a replaced clip's remaining events are
    // dropped.
    s->SetTime(0);
    return s;
}

void Animation::RemoveClip(const std::string& name) {
    for (auto& s : states_)
        if (s && s->name == name) {
            // Left in place and emptied: an event handler may be running on it.
            s->clip = nullptr;
            s->enabled = false;
            s->name.clear();
            ++s->generation_;
        }
}

AnimationState* Animation::GetState(const std::string& name) {
    // Removed states keep their slot with an empty name, so an empty name must not match them.
    if (name.empty()) return nullptr;
    for (auto& s : states_)
        if (s->name == name) return s.get();
    return nullptr;
}

AnimationState* Animation::defaultState() {
    if (!clip) return nullptr;
    for (auto& s : states_)
        if (s->clip == clip) return s.get();
    return AddClip(clip);
}

bool Animation::Play() {
    AnimationState* s = defaultState();
    return s && Play(s->name);
}

bool Animation::Play(const std::string& name) {
    AnimationState* target = GetState(name);
    if (!target || !target->clip) return false;
    for (auto& s : states_)
        if (s.get() != target && s->enabled) {
            // Other states are switched off and rewound, but the pose they left on the nodes
            // stays.
            s->enabled = false;
            s->SetTime(0);
        }
    // A state that is already playing is left untouched, so repeated calls do not restart it or
    // fire its start events again.
    if (!target->enabled) {
        target->enabled = true;
        ++target->generation_;
        if (target->time_ <= 0) target->startPending_ = true;
    }
    return true;
}

void Animation::Stop() {
    for (auto& s : states_) {
        s->enabled = false;
        s->SetTime(0);
    }
}

void Animation::Stop(const std::string& name) {
    if (AnimationState* s = GetState(name)) {
        s->enabled = false;
        s->SetTime(0);
    }
}

bool Animation::isPlaying() const {
    return std::any_of(states_.begin(), states_.end(), [](auto& s) { return s->enabled && s->clip; });
}

bool Animation::IsPlaying(const std::string& name) const {
    for (auto& s : states_)
        if (s->name == name) return s->enabled && s->clip;
    return false;
}

namespace {
// Where in the clip a play time falls, for each wrap mode.
float LocalTime(WrapMode w, double t, float len) {
    if (len <= 0) return 0;
    switch (w) {
        case WrapMode::Once:
        case WrapMode::ClampForever: return float(std::min<double>(t, len));
        case WrapMode::Loop: {
            if (t <= 0) return 0;
            double u = std::fmod(t, double(len));
            // With a length of 2, time 5 shows 1, while time 4 shows 2 rather than 0.
            return float(u == 0 ? len : u);  // the end of a pass shows the last pose
        }
        case WrapMode::PingPong: {
            if (t <= 0) return 0;
            // Odd passes run backwards. With a length of 2, time 3.5 is in pass 1 with u = 1.5,
            // which shows the pose at 0.5.
            long long k = (long long)std::ceil(t / len) - 1;
            double u = t - double(k) * len;
            return float((k & 1) ? len - u : u);
        }
    }
    return 0;
}
}  // namespace

void Animation::Sample() {
    for (auto& s : states_)
        if (s->enabled && s->clip) s->clip->SampleAnimation(node(), LocalTime(s->wrapMode, s->time_, s->clip->Length()));
}

void Animation::OnCreate() {
    if (clip) defaultState();
}

void Animation::OnShow() {
    // The first show comes before the fields are set; OnStart plays then.
    if (begun_ && playAutomatically && clip) Play();
}

void Animation::OnStart() {
    begun_ = true;
    if (playAutomatically && clip) Play();
}

void Animation::OnUpdate(float dt) {
    // Walked by index, because an event handler may add a clip and make states_ reallocate, which
    // would invalidate iterators.
    for (size_t i = 0; i < states_.size(); ++i) {
        AnimationState* s = states_[i].get();
        if (!s->enabled || !s->clip) continue;
        Advance(*s, dt);
        if (destroyed() || !node() || node()->destroyed()) return;
    }
}

bool Animation::FirePass(AnimationState& s, const AnimationClip& c, float lo, float hi, bool includeLo,
                         bool includeHi, bool backward, unsigned gen) {
    // Copied: a handler may add or clear the clip's events.
    std::vector<std::string> due;
    const float len = c.Length();
    for (auto& e : c.events()) {
        // In a backward pass of length 2, an event at 0.5 is met after 1.5 seconds.
        float t = backward ? len - e.time : e.time;  // where in this pass the event sits
        bool afterLo = includeLo ? t >= lo : t > lo;
        bool beforeHi = includeHi ? t <= hi : t < hi;
        if (afterLo && beforeHi) due.push_back(e.functionName);
    }
    // The events are stored by rising clip time, but a backward pass meets the latest one first.
    if (backward) std::reverse(due.begin(), due.end());
    for (auto& name : due) {
        if (eventHandler) {
            auto handler = eventHandler;  // may replace itself
            handler(name);
        }
        // The handler may have stopped, restarted, moved or destroyed what is playing; the events
        // still waiting belong to the old run and are dropped.
        if (s.generation_ != gen || !s.enabled || destroyed() || !node() || node()->destroyed()) return false;
    }
    return true;
}

void Animation::Advance(AnimationState& s, float dt) {
    std::shared_ptr<AnimationClip> c = s.clip;  // kept alive while handlers run
    const float len = c->Length();
    const unsigned gen = s.generation_;
    const double prev = s.time_;
    // Negative speeds add nothing, so the play head never runs backwards here.
    const double cur = prev + double(std::max(0.f, dt * s.speed * speed));
    const bool start = s.startPending_;
    // Cleared before any handler runs, so a handler that rewinds the state can set it again.
    s.startPending_ = false;
    s.time_ = cur;
    const WrapMode w = s.wrapMode;

    auto stopAtEnd = [&] {
        if (s.generation_ != gen) return;
        s.enabled = false;
        s.SetTime(0);
    };

    // Clips without length also come here whatever their wrap mode, since the pass arithmetic
    // below divides by the length.
    if (w == WrapMode::Once || w == WrapMode::ClampForever || len <= 0) {
        double end = std::min(cur, double(std::max(0.f, len)));
        c->SampleAnimation(node(), float(end));
        // Both bounds are held to the clip's end. A step from 1.9 to 2.1 with length 2 fires
        // events in (1.9, 2]; under ClampForever the next step covers (2, 2], which is empty, so
        // the end event does not repeat.
        if (!FirePass(s, *c, float(std::min(prev, end)), float(end), start, true, false, gen)) return;
        if (w != WrapMode::ClampForever && cur >= len) stopAtEnd();
        return;
    }

    // The nodes are posed before events fire, so handlers see the pose of the new time.
    c->SampleAnimation(node(), LocalTime(w, cur, len));
    // Passes are end-inclusive: (k*len, (k+1)*len] is pass k; time 0 is pass 0.
    auto pass = [len](double t) { return t <= 0 ? 0LL : (long long)std::ceil(t / len) - 1; };
    long long p0 = pass(prev), p1 = pass(cur);
    if (p1 - p0 > 1000) p0 = p1 - 1000;  // a huge step: the skipped passes fire nothing
    // A loop of length 2 stepping from 1.9 to 2.1 fires (1.9, 2] in pass 0, then from 0 to 0.1 in
    // pass 1, with an event at 0 included.
    for (long long k = p0; k <= p1; ++k) {
        double base = double(k) * len;
        float lo = k == p0 ? float(std::max(0.0, prev - base)) : 0.f;
        float hi = k == p1 ? float(cur - base) : len;
        // A new loop's start is a new moment; a ping-pong turn already fired.
        bool includeLo = k == p0 ? start : w == WrapMode::Loop;
        bool backward = w == WrapMode::PingPong && (k & 1);
        if (!FirePass(s, *c, lo, hi, includeLo, true, backward, gen)) return;
    }
}

}  // namespace engine
