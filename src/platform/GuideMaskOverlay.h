#pragma once
// The spotlight masks' overlay: a dark layer over the mask's rect with a soft
// round ("GuideMask") or rounded-rectangle ("RectGuideMask") hole, and the
// corner-moved quad of "ShapeImage". Registering twice is harmless.
namespace platform {

void RegisterGuideMaskOverlays();

}  // namespace platform
