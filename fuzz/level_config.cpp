// Level configurations as a server may send them: the reader never fails, the
// download check agrees with it and well-formed rows survive a write and read.
#include <cstdint>
#include <string>
#include <string_view>

#include "state/ContentCheck.h"
#include "state/LevelFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    state::LevelConfig cfg = state::ParseLevelConfig(text);
    std::string why;
    bool ok = state::CheckLevelConfig(text, 5, why);
    if (ok != (cfg.errors.empty() && cfg.rows.size() >= 5)) __builtin_trap();
    if (cfg.errors.empty()) {
        state::LevelConfig again = state::ParseLevelConfig(state::WriteLevelConfig(cfg.rows));
        if (!again.errors.empty() || again.rows.size() != cfg.rows.size()) __builtin_trap();
    }
    double d;
    int w;
    (void)state::ParseDecimal(text, d);
    (void)state::ParseWhole(text, w);
    return 0;
}
