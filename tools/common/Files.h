#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace tools {

// Writes the whole file, creating parent folders; throws on failure.
void WriteFile(const std::filesystem::path& path, std::string_view bytes);
// Reads the whole file; throws when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);
bool ReadFileIfExists(const std::filesystem::path& path, std::string& out);

}  // namespace tools
