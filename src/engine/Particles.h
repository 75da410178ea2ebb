#pragma once
// A simple 2D particle effect: a burst of particles (and, optionally, a steady
// stream) that fly out in a cone, fall with gravity, and shrink and fade over
// their lifetime. The renderer draws `particles()` with `sprite`.
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Node.h"

namespace engine {

struct Particle {
    Vec2 position;  // in the node's local space (world space when worldSpace)
    Vec2 velocity;  // units per second
    float age = 0, lifetime = 1;
    float size = 0;
    Color color;
    float rotation = 0;  // degrees
    float spin = 0;      // degrees per second
};

class ParticleBurst : public Behaviour {
public:
    ParticleBurst() { roles_ |= kParticles; }
    // Emission.
    int count = 20;             // emitted at once by Play()
    float rate = 0;             // further particles per second while emitting
    float duration = 1;         // how long the stream runs (with rate > 0)
    bool loop = false;          // the stream (and burst) starts again after `duration`
    bool playOnShow = true;     // Play() each time the node becomes visible
    int maxParticles = 1000;
    // Each particle.
    float lifetimeMin = 1, lifetimeMax = 1;
    float speedMin = 100, speedMax = 300;
    float direction = 90;       // cone axis in degrees (0 = +x, 90 = up)
    float spread = 360;         // full cone width in degrees
    Vec2 gravity{0, 0};         // units per second squared (y up)
    float startSize = 20, endSize = 0;
    Color startColor = Color::White(), endColor = {1, 1, 1, 0};
    float spinMin = 0, spinMax = 0;
    bool randomRotation = false;
    std::string sprite;
    // Particles left behind when the node moves (positions in world space).
    bool worldSpace = false;

    // Emits the burst and starts the stream.
    void Play();
    // Stops emitting; with `clear` the live particles go too.
    void Stop(bool clear = false);
    void Clear() { particles_.clear(); }
    // Emitting, or particles still alive.
    bool isPlaying() const { return emitting_ || !particles_.empty(); }
    bool isEmitting() const { return emitting_; }
    const std::vector<Particle>& particles() const { return particles_; }
    size_t aliveCount() const { return particles_.size(); }
    // Where a particle sits in the node's local space, whatever the simulation space.
    Vec2 LocalPosition(const Particle& p) const;

    void OnStart() override;
    void OnShow() override;
    void OnHide() override;
    void OnUpdate(float dt) override;

private:
    void Emit(int n);
    std::vector<Particle> particles_;
    bool emitting_ = false;
    bool begun_ = false;
    float emitClock_ = 0;  // seconds into the stream
    float emitDebt_ = 0;   // fractional particles owed by the rate
};

}  // namespace engine
