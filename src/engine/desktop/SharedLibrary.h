#pragma once
// A library the desktop build opens by its soname at run time instead of
// linking it: its loading (and that of everything it pulls in) stays off the
// process start, and a library that cannot be loaded turns off the service it
// backs instead of stopping the program. Handles are never closed: threads of
// the library may outlive any owner.
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace engine::desktop {

class SharedLibrary {
public:
    // False, with the loader's reason in error(), when it cannot be opened.
    bool Open(const char* soname);
    // Resolves `name` into `fn`; false (the reason in error()) when missing.
    template <class F>
    bool Bind(F*& fn, const char* name) {
        fn = reinterpret_cast<F*>(Symbol(name));
        return fn != nullptr;
    }
    const std::string& error() const { return error_; }

private:
    void* Symbol(const char* name);
    void* handle_ = nullptr;
    std::string error_;
};

// Opening a library and binding its functions, done once: by the first
// caller, or ahead of need on a thread of its own (callers then wait for it).
class LibraryLoad {
public:
    // `load` fills its table and returns true, or sets the reason it failed;
    // `what` names it in the start-up trace.
    LibraryLoad(const char* what, std::function<bool(std::string& why)> load)
        : what_(what), load_(std::move(load)) {}
    // A load still running at exit ends before the statics go.
    ~LibraryLoad();
    LibraryLoad(const LibraryLoad&) = delete;
    LibraryLoad& operator=(const LibraryLoad&) = delete;

    // True once loaded; the reason in `why` (when given) otherwise.
    bool Ready(std::string* why = nullptr);
    // Starts the load on its own thread; Loading() holds until it is done.
    // Main thread only.
    void LoadAhead();
    // Waits for a load LoadAhead started. Main thread only.
    void Finish() {
        if (ahead_.joinable()) ahead_.join();
    }
    // Loading() holds from now until LoadAhead has started and finished, so
    // that callers wait for the load rather than make it themselves.
    void Hold() { held_ = !done_; }
    bool Loading() const { return held_ || (ahead_.joinable() && !done_); }

private:
    const char* what_;
    std::function<bool(std::string&)> load_;
    std::once_flag once_;
    bool ok_ = false;
    std::string why_;
    std::atomic<bool> done_ = false;
    bool held_ = false;  // main thread only
    std::thread ahead_;
};

}  // namespace engine::desktop
