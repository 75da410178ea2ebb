#include "platform/Host.h"

#include <SDL2/SDL_syswm.h>
#include <dlfcn.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/desktop/Curl.h"
#include "engine/desktop/PlainHttp.h"

extern char** environ;

namespace platform::host {

void RunFrames(std::function<bool()> frame, std::function<bool()> paced, std::function<void()> finish) {
    using clk = std::chrono::steady_clock;
    const auto step = std::chrono::microseconds(16667);
    auto next = clk::now();
    while (frame()) {
        next += step;
        auto now = clk::now();
        if (next > now && (!paced || paced())) std::this_thread::sleep_until(next);
        else next = now;
    }
    if (finish) finish();
}

void PrepareDataFolder(const std::filesystem::path&) {}

// Starts the opener directly (no shell, so the address is one argument).
bool OpenAddress(const std::string& url) {
    std::string opener = engine::Settings::Get().GetString("opener", "xdg-open");
    std::vector<char*> argv = {opener.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, opener.c_str(), nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        engine::LogWarning("open URL failed: cannot run " + opener + ": " + std::strerror(rc));
        return false;
    }
    // Reaped off the main thread: some openers only return once the page is shown.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

// libcurl is needed ahead only when a proxy takes plain http (any host: the
// empty name); https loads it on first need.
void LoadLibrariesAhead() {
    if (engine::desktop::ProxiedHttp("")) engine::desktop::LoadCurlAhead();
}

void HoldLibraries() {
    if (engine::desktop::ProxiedHttp("")) engine::desktop::HoldCurl();
}

void FinishLibrariesAhead() { engine::desktop::FinishCurl(); }

bool DisplayRendersDirectly(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    // libX11 is in the process for SDL, not linked here: the call is looked up.
    void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    using Query = Bool (*)(Display*, const char*, int*, int*, int*);
    auto query = x11 ? reinterpret_cast<Query>(dlsym(x11, "XQueryExtension")) : nullptr;
    if (!query) return true;
    int opcode = 0, event = 0, error = 0;
    for (const char* extension : {"DRI3", "DRI2", "NV-GLX"})
        if (query(info.info.x11.display, extension, &opcode, &event, &error)) return true;
    return false;
}

std::launch BackgroundLaunch() { return std::launch::async; }

}  // namespace platform::host
