// Where the benches find the built content: QUIBBLY_ASSETS, or beside the build.
#pragma once

#include <cstdlib>
#include <filesystem>

namespace bench {

inline std::filesystem::path FindAssets() {
    namespace fs = std::filesystem;
    if (const char* env = std::getenv("QUIBBLY_ASSETS")) return env;
    std::error_code ec;
    fs::path exe = fs::canonical("/proc/self/exe", ec);
    for (fs::path p : {exe.parent_path().parent_path() / "assets", fs::path("build/assets"), fs::path("assets")})
        if (fs::exists(p / "settings.json")) return p;
    return {};
}

}  // namespace bench
