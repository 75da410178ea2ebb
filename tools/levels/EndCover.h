#pragma once
// The end-cover pictures shown when the last level is passed: "231a" and "231b".
#include <cstdint>
#include <string>

#include "common/Image.h"

namespace tools {

Image DrawEndCover(const std::string& name, std::uint64_t seed);

}  // namespace tools
