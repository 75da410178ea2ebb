/*
 * Turns UTF-8 text into presentation forms in visual order with FriBidi functions reached through
 * a table fetched at run time. ShapeArabic decodes the text, cuts it at line feeds and hands each
 * piece to ShapeLine, which filters it, finds its levels, joins and shapes the letters and
 * reorders them. The pieces are put together again with their line feeds and encoded. Without the
 * table the input comes back unchanged.
 */
#include "presentation/ArabicShaping.h"

#include <vector>

#include "engine/Log.h"
#include "platform/TextLibraries.h"
#include "platform/Utf8.h"

namespace presentation {

namespace {

bool IsHaraka(char32_t c) { return (c >= 0x64B && c <= 0x65F) || c == 0x670; }

// The spacing (isolated) forms of the harakat, for marks drawn beside their letter.
char32_t SpacingForm(char32_t c) {
    // U+064B to U+0652 have an entry here; other marks, such as U+0670, pass through unchanged.
    switch (c) {
        case 0x64B: return 0xFE70;
        case 0x64C: return 0xFE72;
        case 0x64D: return 0xFE74;
        case 0x64E: return 0xFE76;
        case 0x64F: return 0xFE78;
        case 0x650: return 0xFE7A;
        case 0x651: return 0xFE7C;
        case 0x652: return 0xFE7E;
        default: return c;
    }
}

std::u32string ShapeLine(std::u32string line, const ArabicShapingOptions& o, const platform::TextApi& text) {
    auto& bidi = text.bidi;
    // Marks are dropped before the arrays below are sized, because each array holds one entry per
    // character.
    if (!o.keepDiacritics) std::erase_if(line, IsHaraka);
    if (o.hinduDigits)
        for (auto& c : line)
            if (c >= '0' && c <= '9') c = 0x660 + (c - '0');
    if (line.empty()) return line;
    auto len = FriBidiStrIndex(line.size());
    std::vector<FriBidiChar> str(line.begin(), line.end());
    std::vector<FriBidiCharType> types(line.size());
    std::vector<FriBidiBracketType> brackets(line.size());
    std::vector<FriBidiLevel> levels(line.size());
    std::vector<FriBidiJoiningType> joining(line.size());
    std::vector<FriBidiArabicProp> props(line.size());
    bidi.get_bidi_types(str.data(), len, types.data());
    bidi.get_bracket_types(str.data(), len, types.data(), brackets.data());
    // The base direction is right-to-left for each line, even one that holds only Latin text.
    FriBidiParType base = FRIBIDI_PAR_RTL;
    if (!bidi.get_par_embedding_levels_ex(types.data(), brackets.data(), len, &base, levels.data())) {
        engine::LogWarning("arabic shaping: bidi analysis failed; text left as is");
        return line;
    }
    bidi.get_joining_types(str.data(), len, joining.data());
    // join_arabic reads the joining types from props and overwrites them with the form of each
    // letter, so props starts as a copy.
    for (size_t i = 0; i < line.size(); ++i) props[i] = joining[i];
    bidi.join_arabic(types.data(), len, levels.data(), props.data());
    // Mirroring turns brackets round inside right-to-left runs.
    bidi.shape(FRIBIDI_FLAG_SHAPE_MIRRORING | FRIBIDI_FLAGS_ARABIC, levels.data(), len, props.data(), str.data());
    // Reversing a right-to-left run puts a mark before its letter; this flag moves it back after
    // it.
    FriBidiFlags reorder = o.combineDiacritics ? FRIBIDI_FLAG_REORDER_NSM : 0;
    if (!bidi.reorder_line(reorder, types.data(), len, 0, base, levels.data(), str.data(), nullptr)) {
        engine::LogWarning("arabic shaping: reordering failed; text left in logical order");
    }
    std::u32string out;
    out.reserve(str.size());
    for (FriBidiChar c : str) {
        if (c == 0xFEFF) continue;  // the slot a ligature's second letter leaves
        char32_t ch = char32_t(c);
        if (o.keepDiacritics && !o.combineDiacritics) ch = SpacingForm(ch);
        out.push_back(ch);
    }
    return out;
}

}  // namespace

std::string ShapeArabic(const std::string& utf8, const ArabicShapingOptions& options) {
    const platform::TextApi* text = platform::TextLibraries();
    if (!text) return utf8;  // left as it is, the reason logged
    std::u32string all = platform::DecodeUtf8(utf8);
    std::u32string out;
    size_t start = 0;
    while (true) {
        size_t end = all.find(U'\n', start);
        out += ShapeLine(all.substr(start, end == std::u32string::npos ? std::u32string::npos : end - start), options,
                         *text);
        // The piece after the last line feed is shaped too, so a text that ends in one keeps it.
        if (end == std::u32string::npos) break;
        out.push_back(U'\n');
        start = end + 1;
    }
    return platform::EncodeUtf8(out);
}

}  // namespace presentation
