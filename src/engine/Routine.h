#pragma once
// Routines: C++20 coroutines resumed by the engine's scheduler once per frame.
// A routine belongs to a behaviour; when that behaviour is hidden or destroyed
// the routine is destroyed without being resumed again.
//
// Write routines as member functions or free functions taking arguments by
// value; a coroutine lambda's captures die at its first suspension.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

struct RoutineWait {
    enum class Kind { None, NextFrame, EndOfFrame, Seconds, Realtime, Until, Child };
    Kind kind = Kind::None;
    double until = 0;                 // Seconds: game time; Realtime: real time
    std::function<bool()> predicate;  // Until
    std::uint64_t child = 0;          // Child: routine id
    std::uint64_t frame = 0;          // frame in which the wait began
    static RoutineWait Of(Kind k) {
        RoutineWait w;
        w.kind = k;
        return w;
    }
};

struct Routine {
    struct promise_type {
        RoutineWait wait;
        bool done = false;
        Routine get_return_object() {
            return Routine{std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept {
            done = true;
            return {};
        }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle(h) {}
    Routine(Routine&& o) noexcept : handle(o.handle) { o.handle = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle) handle.destroy();
            handle = o.handle;
            o.handle = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (handle) handle.destroy();
    }
    Handle Release() {
        Handle h = handle;
        handle = {};
        return h;
    }

    // Awaiting a routine runs it as a child of the awaiting routine's owner and
    // resumes the parent once it has finished.
    bool await_ready() const noexcept { return !handle; }
    void await_suspend(Handle parent);
    void await_resume() const noexcept {}

    Handle handle;
};

namespace detail {
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
}  // namespace detail

// Resume on the next frame.
detail::WaitAwaiter NextFrame();
// Resume at the end of this frame, after drawing.
detail::WaitAwaiter EndOfFrame();
// Resume after this many seconds of scaled game time.
detail::WaitAwaiter Seconds(double seconds);
// Resume after this many seconds of real time (ignores the time scale).
detail::WaitAwaiter Realtime(double seconds);
// Resume on the first frame on which pred() is true (checked each frame).
detail::WaitAwaiter Until(std::function<bool()> pred);
// Resume once the request (anything with done()) has completed.
template <class Request>
detail::WaitAwaiter Await(std::shared_ptr<Request> request) {
    return Until([request] { return request->done(); });
}

}  // namespace engine
