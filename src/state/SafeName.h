#pragma once
// Picture ids and file names come from downloadable lists and manifests and
// end up in file paths, so only plain names pass: letters, digits, '-', '_',
// '.' and space, not empty, never "..".
#include <string_view>

namespace state {

bool IsSafePictureName(std::string_view name);

// The same test, logging a refused name once per run.
bool CheckPictureName(std::string_view name);

}  // namespace state
