#include "engine/Rotate.h"

#include <string>

namespace engine {
namespace fs = std::filesystem;

void RotateFile(const fs::path& path, int keep) {
    std::error_code ec;
    auto numbered = [&](int n) { return fs::path(path.string() + "." + std::to_string(n)); };
    if (keep <= 0) {
        fs::remove(path, ec);
        return;
    }
    fs::remove(numbered(keep), ec);
    for (int n = keep - 1; n >= 1; --n)
        if (fs::exists(numbered(n), ec)) fs::rename(numbered(n), numbered(n + 1), ec);
    fs::rename(path, numbered(1), ec);
}

bool RotateIfFull(const fs::path& path, std::uintmax_t maxBytes, int keep) {
    if (maxBytes == 0) return false;
    std::error_code ec;
    auto size = fs::file_size(path, ec);
    if (ec || size < maxBytes) return false;
    RotateFile(path, keep);
    return true;
}

}  // namespace engine
