#pragma once
// What the game holds in memory by kind (decoded pictures, textures, ...),
// counted where it is allocated and freed, for the dump's "memory" part.
#include <atomic>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace engine::memory {

struct Counter {
    std::atomic<std::int64_t> bytes{0}, blocks{0};
    void Add(std::int64_t n) {
        bytes.fetch_add(n, std::memory_order_relaxed);
        blocks.fetch_add(1, std::memory_order_relaxed);
    }
    void Remove(std::int64_t n) {
        bytes.fetch_sub(n, std::memory_order_relaxed);
        blocks.fetch_sub(1, std::memory_order_relaxed);
    }
};

// The counter of a kind, made on first use; the reference stays valid.
Counter& Get(const std::string& kind);
// Every counter so far, by name.
std::vector<std::pair<std::string, const Counter*>> All();

// The pixels of decoded pictures (engine::ImagePixels).
inline Counter& DecodedPixels() {
    static Counter& c = Get("decodedPixels");
    return c;
}

}  // namespace engine::memory
