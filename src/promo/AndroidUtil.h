#pragma once
// The installed-package query and the store page, on the device layer.
#include <string>

namespace promo {

class AndroidUtil {
public:
    static bool IsPackageInstalled(const std::string& package);
    // Opens the store page of the package (the "store_url" setting + id).
    static void JumpToGoolge(const std::string& packName);
};

}  // namespace promo
