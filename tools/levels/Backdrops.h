#pragma once
namespace tools::art {
// Backdrop styles (Backdrop::style).
enum BackdropStyle { kOutdoor = 0, kRoom, kStreet, kBeach, kUnderwater, kTabletop, kSpace };
}  // namespace tools::art
