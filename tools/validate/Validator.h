#pragma once
// Proves a built content tree (OUT/assets and OUT/server): every list, every
// level, every built-in copy. Faults come back one line each.
#include <filesystem>
#include <string>
#include <vector>

namespace tools {

struct ValidateResult {
    std::vector<std::string> faults;  // sorted, one line each
    int levels = 0;                   // level pairs checked
    int closest = 64;                 // least perceptual hash distance of two first pictures
    std::string closestPair;          // "a, b"
};

// `out` holds assets/ and server/. The cipher key must already be in the
// engine settings.
ValidateResult ValidateTree(const std::filesystem::path& out);

}  // namespace tools
