#pragma once
// Frame time sources: the real clock for play, the manual clock for tests and
// headless runs (a fixed step per frame, so every run is reproducible).
#include <chrono>

namespace engine {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since the clock started.
    virtual double Now() = 0;
    // Called once per frame before Now(); a manual clock advances here.
    virtual void Tick() {}
    virtual bool manual() const { return false; }
};

class RealClock : public Clock {
public:
    double Now() override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

class ManualClock : public Clock {
public:
    explicit ManualClock(double step = 1.0 / 60.0) : step_(step) {}
    double Now() override { return now_; }
    void Tick() override { now_ += step_; }
    bool manual() const override { return true; }
    void Advance(double seconds) { now_ += seconds; }
    double step() const { return step_; }

private:
    double step_;
    double now_ = 0;
};

}  // namespace engine
