// What the page and its tests may ask the running game.
#include <emscripten/emscripten.h>

#include <string>

#include "engine/Engine.h"
#include "engine/PreferenceStore.h"
#include "engine/Script.h"
#include "engine/Settings.h"
#include "platform/Platform.h"

namespace {

engine::Engine* TheEngine() {
    platform::Platform* p = platform::Platform::current();
    return p ? &p->engine() : nullptr;
}

}  // namespace

extern "C" {

// The headless runner's `dump` JSON of this moment.
EMSCRIPTEN_KEEPALIVE const char* quibbly_dump() {
    static std::string out;
    engine::Engine* e = TheEngine();
    if (!e) return "{}";
    engine::ScriptRunner runner(*e);
    out = runner.Dump().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return out.c_str();
}

// The active scene's name ("" before the first one).
EMSCRIPTEN_KEEPALIVE const char* quibbly_scene() {
    engine::Engine* e = TheEngine();
    return e ? e->activeSceneName().c_str() : "";
}

// 1 once the active scene has run and drawn a few frames since it came up.
EMSCRIPTEN_KEEPALIVE int quibbly_ready() {
    static std::string scene;
    static std::uint64_t since = 0;
    engine::Engine* e = TheEngine();
    if (!e || e->activeSceneName().empty()) return 0;
    if (e->activeSceneName() != scene) {
        scene = e->activeSceneName();
        since = e->time.frameCount;
    }
    return e->time.frameCount >= since + 3 ? 1 : 0;
}

// Stores a whole number as the headless runner's `pref KEY int VALUE` does,
// for test pages only (the "test_mode" setting, ?set=test_mode=1); 0 when refused.
EMSCRIPTEN_KEEPALIVE int quibbly_pref_int(const char* key, int value) {
    if (!key || !engine::Settings::Get().GetBool("test_mode")) return 0;
    engine::PreferenceStore::Default().SetInt(key, value);
    return 1;
}

}  // extern "C"
