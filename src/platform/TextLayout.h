#pragma once
// Lays text out in lines (wrapping at word breaks, or between characters where a
// script has no spaces) and rasterises it through the slot's font chain.
#include <memory>
#include <string>
#include <vector>

#include "platform/Fonts.h"

struct SDL_Surface;

namespace platform {

enum class HAlign { Left, Center, Right };

struct TextStyle {
    std::string slot = "ARLRDBD";
    int px = 40;              // font size in pixels
    float lineSpacing = 1;
    float maxWidth = 0;       // wrap width in pixels; 0: no wrapping
    bool rtl = false;         // a visual-order right-to-left string: lines fill from its end (shaped Arabic always does)
    HAlign align = HAlign::Left;
};

struct TextLine {
    std::vector<TextRun> runs;
    std::vector<int> runWidths;
    int width = 0;
};

struct TextBlock {
    std::vector<TextLine> lines;
    int width = 0;       // widest line
    int height = 0;
    int lineHeight = 0;
    int ascent = 0;
};

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const;
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

class TextLayout {
public:
    // Splits, wraps and measures; an empty block when the slot has no font.
    static TextBlock Layout(const std::string& utf8, const TextStyle& style);
    // White glyphs with alpha coverage (colour is applied when drawn), padded by
    // `outline` on every side. With outline > 0 the glyphs are stroked instead.
    static SurfacePtr Render(const TextBlock& block, const TextStyle& style, int outline, int pad);
    // Width of the text on one line, in pixels at `px`.
    static int PreferredWidth(const std::string& utf8, const std::string& slot, int px);
    // The largest size in [minPx, maxPx] at which the text fits the box.
    static int BestFit(const std::string& utf8, TextStyle style, float boxW, float boxH, int minPx, int maxPx);
};

}  // namespace platform
