/*
 * Tests a picture name against a fixed ASCII set before it becomes part of a path.
 */
#include "state/SafeName.h"

#include <set>
#include <string>

#include "engine/Log.h"
#include "state/LogOnce.h"

namespace state {

bool IsSafePictureName(std::string_view name) {
    // The search covers the whole name, so "a..b" is refused too, while "a.b" passes.
    if (name.empty() || name.find("..") != std::string_view::npos) return false;
    for (char ch : name) {
        auto c = static_cast<unsigned char>(ch);
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
                  c == '.' || c == ' ';
        if (!ok) return false;
    }
    return true;
}

bool CheckPictureName(std::string_view name) {
    if (IsSafePictureName(name)) return true;
    LogErrorOnce("picture name", "refused picture name \"" + std::string(name) + "\"");
    return false;
}

}  // namespace state
