// The headless script reader: any text either loads or gives "line N: ...",
// never a crash.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static engine::Engine* engine = [] {
        engine::SetLogQuiet(true);
        return new engine::Engine(std::make_unique<engine::ManualClock>(1.0 / 60.0));
    }();
    std::string text(reinterpret_cast<const char*>(data), size);
    engine::ScriptRunner runner(*engine);
    std::string error;
    if (!runner.Load(text, error) && error.rfind("line ", 0) != 0) __builtin_trap();
    return 0;
}
