/*
 * Wraps dlopen and dlsym, keeping the loader's message for error(), and runs a load exactly once
 * whichever thread asks first. A caller that comes while another thread is loading blocks in
 * Ready, then reads the same stored result.
 */
#include "engine/desktop/SharedLibrary.h"

#include <dlfcn.h>

#include <system_error>

#include "engine/StartupTrace.h"

namespace engine::desktop {

bool SharedLibrary::Open(const char* soname) {
    // Clears any older message, so that the one read after a failure belongs to this call.
    dlerror();
    handle_ = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* why = dlerror();
        error_ = why ? why : std::string("cannot open ") + soname;
    }
    return handle_ != nullptr;
}

void* SharedLibrary::Symbol(const char* name) {
    if (!handle_) return nullptr;
    dlerror();
    void* p = dlsym(handle_, name);
    if (!p) {
        const char* why = dlerror();
        error_ = why ? why : std::string("no symbol ") + name;
    }
    return p;
}

LibraryLoad::~LibraryLoad() {
    if (ahead_.joinable()) ahead_.join();
}

bool LibraryLoad::Ready(std::string* why) {
    std::call_once(once_, [this] {
        startup::Beside traced(what_);
        ok_ = load_(why_);
        // Stored last: a thread that sees done_ set also sees ok_ and why_.
        done_ = true;
    });
    if (!ok_ && why) *why = why_;
    return ok_;
}

void LibraryLoad::LoadAhead() {
    // Dropped before the early return too, or Loading() would hold for good after a load already
    // done.
    held_ = false;
    if (ahead_.joinable() || done_) return;
    try {
        ahead_ = std::thread([this] { Ready(); });
    } catch (const std::system_error&) {
        // No thread to be had: the first caller loads it.
    }
}

}  // namespace engine::desktop
