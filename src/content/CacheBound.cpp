/*
 * Measures the level cache and trims it to a byte limit. Scan groups the files of both folders by
 * level id, and both public functions start from a new Scan, so nothing is remembered between
 * calls.
 */
#include "content/CacheBound.h"

#include <algorithm>
#include <map>

#include "engine/AtomicFile.h"
#include "engine/Log.h"

namespace content {
namespace fs = std::filesystem;
namespace {

struct Level {
    std::uintmax_t bytes = 0;
    fs::file_time_type used = fs::file_time_type::min();
    std::vector<fs::path> files;
};

// The id a level file belongs to: its stem, less "-Modified" for the changed picture.
std::string IdOf(const fs::path& file) {
    // "12.webp" and "12-Modified.webp" both give "12", so the two pictures are counted and evicted
    // together. A file called just "-Modified.webp" keeps its whole stem, since cutting it would
    // leave an empty id.
    std::string stem = file.stem().string();
    const std::string tail = "-Modified";
    if (file.extension() == ".webp" && stem.size() > tail.size() &&
        stem.compare(stem.size() - tail.size(), tail.size(), tail) == 0)
        stem.resize(stem.size() - tail.size());
    return stem;
}

std::map<std::string, Level> Scan(const fs::path& root) {
    std::map<std::string, Level> levels;
    for (const char* sub : {"Webp", "levelconfig"}) {
        std::error_code ec;
        // A folder that can't be opened sets ec and is skipped, so a missing cache counts as
        // empty.
        for (auto it = fs::directory_iterator(root / sub, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
            std::error_code fe;
            // Files with a temporary name are neither counted nor deleted.
            if (!it->is_regular_file(fe) || engine::IsTemporaryName(it->path().filename().string())) continue;
            Level& l = levels[IdOf(it->path())];
            l.bytes += it->file_size(fe);
            // The newest file time stands for the whole level.
            l.used = std::max(l.used, it->last_write_time(fe));
            l.files.push_back(it->path());
        }
    }
    return levels;
}

}  // namespace

std::uintmax_t LevelCacheBytes(const fs::path& root) {
    std::uintmax_t total = 0;
    for (auto& [id, l] : Scan(root)) total += l.bytes;
    return total;
}

std::vector<std::string> EvictLevelCache(const fs::path& root, std::uintmax_t maxBytes,
                                         const std::set<std::string>& keep) {
    auto levels = Scan(root);
    std::uintmax_t total = 0;
    for (auto& [id, l] : levels) total += l.bytes;
    std::vector<std::string> evicted;
    if (total <= maxBytes) return evicted;
    std::vector<std::pair<fs::file_time_type, std::string>> order;
    // Kept ids still count in total, so the cache can stay above maxBytes when they alone exceed
    // it.
    for (auto& [id, l] : levels)
        if (!keep.count(id)) order.emplace_back(l.used, id);
    // Pairs sort by time first, then by id, so equal times still give a fixed order.
    std::sort(order.begin(), order.end());
    for (auto& [used, id] : order) {
        // With levels of 40, 30 and 50 bytes, oldest first, and a limit of 80, only the first
        // goes: 120 - 40 = 80 fits.
        if (total <= maxBytes) break;
        Level& l = levels[id];
        for (auto& f : l.files) {
            std::error_code ec;
            fs::remove(f, ec);
        }
        total -= l.bytes;
        evicted.push_back(id);
    }
    if (!evicted.empty())
        engine::Log("cache: evicted " + std::to_string(evicted.size()) + " levels to stay within " +
                    std::to_string(maxBytes) + " bytes");
    return evicted;
}

}  // namespace content
