#pragma once
// Arabic display shaping: contextual letter forms (presentation forms
// U+FB50-U+FEFF, with the lam-alef ligatures) and right-to-left reordering to a
// string that draws correctly from left to right. Each line is shaped on its own.
#include <string>

namespace presentation {

struct ArabicShapingOptions {
    bool keepDiacritics = true;     // false drops the harakat
    bool combineDiacritics = false; // true keeps each mark right after its letter, to draw on it
    bool hinduDigits = false;       // true writes 0-9 as Arabic-Indic digits
};

std::string ShapeArabic(const std::string& utf8, const ArabicShapingOptions& options = {});

}  // namespace presentation
