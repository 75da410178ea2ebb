#pragma once
// SVG to pixels with librsvg and cairo.
#include <cairo.h>

#include <string>

namespace tools::art {

// Renders an SVG document onto a new w x h ARGB surface; null (and `error` set) on failure.
cairo_surface_t* RenderSvg(const std::string& svg, int w, int h, std::string& error);

}  // namespace tools::art
