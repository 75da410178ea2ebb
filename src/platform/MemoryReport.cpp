/*
 * Fills the "memory" object of a script dump, for which Platform.cpp registers it as a provider,
 * from the engine's counters, the process's mapped libraries, the open fonts and the current
 * renderer's caches.
 */
#include "platform/MemoryReport.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/MemoryCounters.h"
#include "platform/Fonts.h"
#include "platform/Platform.h"
#include "platform/Renderer.h"

namespace platform {
namespace {

// Integer division drops the remainder: 1535 bytes give 1, and anything under 1024 gives 0.
nlohmann::json Kb(std::int64_t bytes) { return bytes / 1024; }

// The shared libraries mapped into the process, by file name (none where the
// system shows no maps).
std::set<std::string> MappedLibraries() {
    std::set<std::string> names;
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        // Anonymous memory and entries such as [heap] have no path, so no slash.
        auto slash = line.rfind('/');
        if (slash == std::string::npos) continue;
        std::string name = line.substr(slash + 1);
        // Takes both "libz.so" and "libz.so.1"; the set folds a library's several mappings into
        // one name.
        if (name.ends_with(".so") || name.find(".so.") != std::string::npos) names.insert(name);
    }
    return names;
}

}  // namespace

void DescribeMemory(nlohmann::json& j) {
    auto& m = j["memory"];
    // A counter named "x" yields the keys "xKB" and "xBlocks".
    for (auto& [name, c] : engine::memory::All()) {
        m[name + "KB"] = Kb(c->bytes.load());
        m[name + "Blocks"] = c->blocks.load();
    }
    m["libraries"] = MappedLibraries();
    auto& fonts = FontLibrary::Get();
    m["fontFaces"] = fonts.openFaces();
    m["fontFaceFiles"] = fonts.openFaceFiles();
    m["fontSizes"] = fonts.openSizes();
    // With no platform alive these keys are left out rather than written as zero.
    if (Platform* p = Platform::current()) {
        m["textTextures"] = p->renderer().textCacheSize();
        m["keptCopies"] = p->renderer().scaledCopies().copies();
        m["keptKB"] = Kb(p->renderer().scaledCopies().bytes());
        m["spriteTextures"] = p->renderer().textures().spriteTextures();
        m["spriteTexturesKB"] = Kb(p->renderer().textures().spriteBytes());
        auto [pictures, bytes] = p->renderer().textures().pictureTextures();
        m["pictureTextures"] = pictures;
        m["pictureTexturesKB"] = Kb(bytes);
    }
}

}  // namespace platform
