/*
 * Times the way to the first frame and writes it to stderr as lines starting with "startup:". The
 * calls share one State, whose flag is read from the environment once. Mark and Beside print as
 * they go, Span adds up time by kind, and FirstFrame prints those totals and clears the flag,
 * which silences later calls.
 */
#include "engine/StartupTrace.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace engine::startup {
namespace {

using Clock = std::chrono::steady_clock;

struct Kind {
    double ms = 0;
    int count = 0;
    int depth = 0;
};

struct State {
    // Taken while the program's statics are built, before main.
    Clock::time_point origin = Clock::now();
    // The wall-clock twin of origin, so times counted from origin can be matched with clocks
    // outside the process.
    long long originEpochUs =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    std::atomic<bool> on = [] {
        const char* v = std::getenv("QUIBBLY_STARTUP_TRACE");
        return v && *v && std::strcmp(v, "0") != 0;
    }();
    // The thread that builds the statics is taken as the main thread.
    std::thread::id thread = std::this_thread::get_id();
    std::mutex mutex;
    std::map<std::string, Kind> kinds;
};

State& S() {
    static State s;
    return s;
}
// Built with the other statics, so the origin is the start of the program.
[[maybe_unused]] State& kEarly = S();

double Ms() { return std::chrono::duration<double, std::milli>(Clock::now() - S().origin).count(); }

long long EpochUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

bool Enabled() { return S().on; }

void Mark(std::string_view what) {
    if (!S().on) return;
    std::fprintf(stderr, "startup: mark %.2f %.*s\n", Ms(), int(what.size()), what.data());
}

// Spans count on the main thread only: work on other threads overlaps it.
Span::Span(const char* kind) : kind_(kind) {
    auto& s = S();
    if (!s.on || std::this_thread::get_id() != s.thread) return;
    std::lock_guard lock(s.mutex);
    // A nested span finds the depth above 0 and keeps start_ at -1, so only the outermost one adds
    // its time and count.
    if (s.kinds[kind_].depth++ == 0) start_ = Ms();
}

Span::~Span() {
    auto& s = S();
    if (!s.on || std::this_thread::get_id() != s.thread) return;
    std::lock_guard lock(s.mutex);
    Kind& k = s.kinds[kind_];
    if (--k.depth == 0 && start_ >= 0) {
        k.ms += Ms() - start_;
        ++k.count;
    }
}

// On the main thread the work is part of a step.
Beside::Beside(const char* what) : what_(what) {
    if (S().on && std::this_thread::get_id() != S().thread) start_ = Ms();
}

Beside::~Beside() {
    auto& s = S();
    if (!s.on || start_ < 0) return;
    std::lock_guard lock(s.mutex);
    // The flag is read again under the lock: FirstFrame may have ended the trace while this thread
    // waited.
    if (s.on) std::fprintf(stderr, "startup: beside %.2f %s\n", Ms() - start_, what_);
}

void FirstFrame() {
    auto& s = S();
    if (!s.on) return;
    // Both clocks are read before the lock, so waiting for it does not count.
    double at = Ms();
    long long epoch = EpochUs();
    std::lock_guard lock(s.mutex);
    std::fprintf(stderr, "startup: mark %.2f first frame\n", at);
    for (auto& [name, k] : s.kinds) std::fprintf(stderr, "startup: span %s %.2f %d\n", name.c_str(), k.ms, k.count);
    std::fprintf(stderr, "startup: epoch origin %lld\nstartup: epoch first-frame %lld\n", s.originEpochUs, epoch);
    std::fflush(stderr);
    s.on = false;
}

}  // namespace engine::startup
