/*
 * Simulates short-lived particles in a flat list. Play restarts the stream clocks and emits a
 * burst without clearing older particles; OnUpdate then moves and culls the live ones before
 * adding new ones, so a fresh particle starts its first frame at age 0. Hiding clears everything.
 */
#include "engine/Particles.h"

#include <algorithm>
#include <cmath>

#include "engine/Random.h"

namespace engine {

void ParticleBurst::Play() {
    emitting_ = true;
    emitClock_ = 0;
    emitDebt_ = 0;
    Emit(count);
}

void ParticleBurst::Stop(bool clear) {
    emitting_ = false;
    if (clear) particles_.clear();
}

Vec2 ParticleBurst::LocalPosition(const Particle& p) const {
    return worldSpace && node() ? node()->WorldToLocal(p.position) : p.position;
}

void ParticleBurst::OnStart() {
    // The first show comes before the fields are set, so the first play waits for start.
    begun_ = true;
    if (playOnShow) Play();
}

void ParticleBurst::OnShow() {
    if (begun_ && playOnShow) Play();
}

void ParticleBurst::OnHide() { Stop(true); }

void ParticleBurst::Emit(int n) {
    Random& rnd = Random::Get();
    Vec2 origin = worldSpace && node() ? node()->worldPosition() : Vec2{};
    // At or above the cap this is zero or negative, and the loop emits nothing.
    n = std::min(n, maxParticles - int(particles_.size()));
    for (int i = 0; i < n; ++i) {
        Particle p;
        float angle = (direction + rnd.Range(-spread / 2, spread / 2)) * kPi / 180.f;
        float speed = rnd.Range(speedMin, speedMax);
        p.position = origin;
        p.velocity = Vec2{std::cos(angle), std::sin(angle)} * speed;
        // The floor keeps the division by lifetime in OnUpdate away from zero.
        p.lifetime = std::max(0.001f, rnd.Range(lifetimeMin, lifetimeMax));
        p.size = startSize;
        p.color = startColor;
        p.rotation = randomRotation ? rnd.Range(0.f, 360.f) : 0.f;
        p.spin = rnd.Range(spinMin, spinMax);
        particles_.push_back(p);
    }
}

void ParticleBurst::OnUpdate(float dt) {
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
        float t = Clamp01(p.age / p.lifetime);
        p.size = Lerp(startSize, endSize, t);
        p.color = Color::Lerp(startColor, endColor, t);
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (!emitting_) return;
    emitClock_ += dt;
    if (rate > 0) {
        // Carries the fraction over: at rate 30 and dt 0.05 the debt is 1.5, so one is emitted and
        // 0.5 kept; the next frame owes 2.
        emitDebt_ += rate * dt;
        int n = int(emitDebt_);
        emitDebt_ -= float(n);
        if (n > 0) Emit(n);
    }
    if (emitClock_ >= duration) {
        if (loop) {
            // Subtracting keeps the overshoot, so loops do not drift. With a duration of 0 there
            // is one burst per update.
            emitClock_ -= std::max(duration, 0.001f);
            Emit(count);
        } else {
            emitting_ = false;
        }
    }
}

}  // namespace engine
