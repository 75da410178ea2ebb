#include "platform/Host.h"

#include <emscripten/emscripten.h>

#include "engine/AtomicFile.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"

namespace platform::host {
namespace {

struct Loop {
    std::function<bool()> frame;
    std::function<void()> finish;
    double spentMs = 0;  // in the game's own frames, over the last `frames`
    int frames = 0;
};

Loop& TheLoop() {
    static Loop loop;
    return loop;
}

void OneFrame() {
    Loop& loop = TheLoop();
    double start = emscripten_get_now();
    bool more = loop.frame && loop.frame();
    // A running mean over about two seconds of frames.
    if (loop.frames == 120) {
        loop.spentMs *= 0.5;
        loop.frames = 60;
    }
    loop.spentMs += emscripten_get_now() - start;
    ++loop.frames;
    if (more) return;
    emscripten_cancel_main_loop();
    auto finish = std::move(loop.finish);
    loop = {};
    if (finish) finish();
}

// Copies the data folder to IndexedDB; the page queues a sync asked for while
// one runs (see pre.js).
EM_JS(void, SaveDataFolder, (), { if (Module.quibblySaveData) Module.quibblySaveData(); });

EM_JS(void, OpenInBrowser, (const char* url), {
    const address = UTF8ToString(url);
    // Mail goes to the mail program through the page itself; a page opens in
    // a new tab, cut off from this one.
    if (address.toLowerCase().startsWith('mailto:')) window.location.href = address;
    else window.open(address, '_blank', 'noopener');
});

}  // namespace

void RunFrames(std::function<bool()> frame, std::function<bool()>, std::function<void()> finish) {
    TheLoop() = {std::move(frame), std::move(finish)};
    // 0: the browser's animation frames; true: main is not left, so its
    // locals stay alive for the loop.
    emscripten_set_main_loop(OneFrame, 0, true);
}

void PrepareDataFolder(const std::filesystem::path& data) {
    engine::PreferenceStore::Default().SetJournalMode(engine::PreferenceStore::JournalMode::Rollback);
    engine::SetDurableWriteHook(SaveDataFolder);
    engine::Log("web: data folder " + data.string() + " kept in IndexedDB");
}

bool OpenAddress(const std::string& url) {
    OpenInBrowser(url.c_str());
    return true;
}

// Linked in: nothing to open.
void LoadLibrariesAhead() {}
void HoldLibraries() {}
void FinishLibrariesAhead() {}

bool DisplayRendersDirectly(SDL_Window*) { return true; }

std::launch BackgroundLaunch() { return std::launch::deferred; }

}  // namespace platform::host

// The time the game spends in a frame (input, step, drawing), in ms, averaged
// over the last second or two: what the browser adds to a frame's budget.
extern "C" EMSCRIPTEN_KEEPALIVE double quibbly_frame_ms() {
    auto& loop = platform::host::TheLoop();
    return loop.frames > 0 ? loop.spentMs / loop.frames : 0;
}
