#pragma once
// A trace of the start-up, for scripts/startup.sh: with QUIBBLY_STARTUP_TRACE=1
// in the environment each step of the way to the first drawn frame is written
// to stderr, timed from the process start, followed by the time spent in each
// kind of work (fonts, textures, ...) and the wall-clock moment of the first
// frame. After the first frame, or without the variable, every call returns at
// once.
#include <string_view>

namespace engine::startup {

bool Enabled();
// "startup: mark MS WHAT": a step reached.
void Mark(std::string_view what);
// Adds its lifetime to a kind of work ("fonts", "textures"); kinds nest (a
// span inside another of the same kind counts once).
class Span {
public:
    explicit Span(const char* kind);
    ~Span();
    Span(const Span&) = delete;
    Span& operator=(const Span&) = delete;

private:
    const char* kind_;
    double start_ = -1;
};
// Work on another thread beside the steps: on destruction writes "startup:
// beside MS WHAT", its own duration (the steps show only what the main
// thread waited for it). Nothing on the main thread.
class Beside {
public:
    explicit Beside(const char* what);
    ~Beside();
    Beside(const Beside&) = delete;
    Beside& operator=(const Beside&) = delete;

private:
    const char* what_;
    double start_ = -1;
};
// The first frame is on screen: writes the totals and ends the trace.
void FirstFrame();

}  // namespace engine::startup
