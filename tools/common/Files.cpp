/*
 * Writes and reads whole files as raw bytes; the throwing read wraps the one that returns false.
 */
#include "common/Files.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tools {

void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
    // A bare file name has no parent folder to create.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open also sets the stream's fail state, so this covers both opening and writing.
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::string ReadFile(const std::filesystem::path& path) {
    std::string s;
    if (!ReadFileIfExists(path, s)) throw std::runtime_error("cannot read " + path.string());
    return s;
}

bool ReadFileIfExists(const std::filesystem::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

}  // namespace tools
