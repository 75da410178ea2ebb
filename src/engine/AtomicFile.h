#pragma once
// Writing a file so that it either appears whole or not
// at all: the bytes go to a temporary file in the target folder, are flushed
// and synced, and only then renamed over the final name. A failed write (disk
// full, no permission) leaves neither a partial file nor the temporary one.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace engine {

// Creates `dir` when missing. Returns false with a reason in `error`.
bool WriteFileAtomically(const std::filesystem::path& dir, const std::string& fileName,
                         const std::vector<std::uint8_t>& bytes, std::string& error);

// True for the names WriteFileAtomically uses for its temporary files.
bool IsTemporaryName(const std::string& fileName);
// Deletes temporary files a crash left in `dir`; returns how many.
int RemoveStaleTemporaries(const std::filesystem::path& dir);

// Runs after each write that must outlast the process has reached the file
// system (an atomic file, a preference store change). Where that file system
// is a copy in memory (the browser's), the hook saves it to lasting storage.
void SetDurableWriteHook(std::function<void()> hook);
void NotifyDurableWrite();

}  // namespace engine
