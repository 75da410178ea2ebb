/*
 * Forwards the package query and the store page request to the device layer, keeping no state.
 */
#include "promo/AndroidUtil.h"

#include "platform/Device.h"

namespace promo {

bool AndroidUtil::IsPackageInstalled(const std::string& package) { return platform::Device::IsPackageInstalled(package); }

void AndroidUtil::JumpToGoolge(const std::string& packName) { platform::Device::OpenStorePage(packName); }

}  // namespace promo
