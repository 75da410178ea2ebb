#include "platform/MemoryReport.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <nlohmann/json.hpp>

#include "engine/MemoryCounters.h"
#include "platform/Fonts.h"
#include "platform/Platform.h"
#include "platform/Renderer.h"

namespace platform {
namespace {

nlohmann::json Kb(std::int64_t bytes) { return bytes / 1024; }

}  // namespace

void KeepLargeBlocksApart() {
#if defined(__GLIBC__)
    // Large blocks (decoded pictures and sprites, their scaled copies, file
    // bytes, the driver's textures) come and go with every level and screen.
    // glibc raises its mmap threshold to the size of each large block freed,
    // after which such blocks come from the heap and the holes they leave
    // stay resident. A fixed threshold keeps them in mappings of their own,
    // returned to the system when freed. The top of the heap is given back
    // only past a few MB, or small blocks of every frame would shrink and
    // grow it each time.
    mallopt(M_MMAP_THRESHOLD, 256 << 10);
    mallopt(M_TRIM_THRESHOLD, 4 << 20);
#endif
}

void DescribeMemory(nlohmann::json& j) {
    auto& m = j["memory"];
    for (auto& [name, c] : engine::memory::All()) {
        m[name + "KB"] = Kb(c->bytes.load());
        m[name + "Blocks"] = c->blocks.load();
    }
    auto& fonts = FontLibrary::Get();
    m["fontFaces"] = fonts.openFaces();
    m["fontSizes"] = fonts.openSizes();
    if (Platform* p = Platform::current()) {
        m["textTextures"] = p->renderer().textCacheSize();
        m["keptCopies"] = p->renderer().scaledCopies().copies();
    }
}

}  // namespace platform
