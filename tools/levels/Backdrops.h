#pragma once
namespace tools::pict {
// Backdrop styles (Backdrop::style).
enum BackdropStyle { kOutdoor = 0, kRoom, kStreet, kBeach, kUnderwater, kTabletop, kSpace };
}  // namespace tools::pict
