#pragma once
// Size-bounded append-only files (the log, the analytics event files): once a
// file passes its limit it becomes NAME.1, the older NAME.1 becomes NAME.2 and
// so on; the oldest past `keep` is deleted.
#include <cstdint>
#include <filesystem>

namespace engine {

// Shifts path -> path.1 -> ... -> path.keep (the last one dropped). keep 0
// just deletes the file.
void RotateFile(const std::filesystem::path& path, int keep);

// Rotates when the file already holds at least maxBytes; true when it did.
// maxBytes 0 means no limit.
bool RotateIfFull(const std::filesystem::path& path, std::uintmax_t maxBytes, int keep);

}  // namespace engine
