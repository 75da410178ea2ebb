#pragma once
// The bound on the level cache: downloaded level files (both pictures and the
// configuration of an id) beyond a size cap are evicted whole, least recently
// played first. A level's files carry the time it was last played (or, before
// that, downloaded) as their modification time.
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace content {

// Bytes held by the level files under `root` ("Webp/", "levelconfig/").
std::uintmax_t LevelCacheBytes(const std::filesystem::path& root);

// Evicts ids until the level files fit in maxBytes; ids in `keep` are never
// evicted. Returns the evicted ids, oldest first.
std::vector<std::string> EvictLevelCache(const std::filesystem::path& root, std::uintmax_t maxBytes,
                                         const std::set<std::string>& keep);

}  // namespace content
