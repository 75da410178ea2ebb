/*
 * Turns a UTF-8 string into measured lines of font runs, then paints those lines as white glyphs
 * on an ARGB surface. Layout cuts the text at newlines, cuts paragraphs into tokens and fills
 * lines greedily, measuring a trial line before accepting each part. Render places runs at the
 * widths stored in the block instead of measuring again, so it needs the slot and px that Layout
 * was given. PreferredWidth and BestFit run Layout just for its dimensions.
 */
#include "platform/TextLayout.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/TextLibraries.h"
#include "platform/Utf8.h"

namespace platform {

void SurfaceDeleter::operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }

namespace {

// The no-break space U+00A0 is not in the list, so it neither allows a wrap nor gets trimmed.
bool IsSpace(char32_t c) { return c == ' ' || c == 0x3000 || c == '\t'; }

// Hangul is outside these ranges, so Korean text wraps at its spaces like Latin text.
bool IsCjk(char32_t c) {
    return (c >= 0x3040 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x3000 && c <= 0x303F) || (c >= 0xFF00 && c <= 0xFFEF);
}

// Characters a line may not start with.
bool NoBreakBefore(char32_t c) {
    static const std::u32string closers = U"、。，．！？）」』】〉》ー…・：；!?,.)]}%:;";
    if (closers.find(c) != std::u32string::npos) return true;
    if (IsCombiningMark(c)) return true;
    if ((c >= 0xE30 && c <= 0xE3A) || c == 0xE45 || (c >= 0xE47 && c <= 0xE4E)) return true;  // Thai vowels, tones
    return false;
}

// Characters a line may not end with.
bool NoBreakAfter(char32_t c) {
    static const std::u32string openers = U"（「『【〈《([{¡¿";
    if (openers.find(c) != std::u32string::npos) return true;
    if (c >= 0xE40 && c <= 0xE44) return true;  // Thai leading vowels
    if (c == 0x94D || c == 0x200D) return true;  // virama, joiner: the cluster goes on
    return false;
}

// Words: a break is allowed after a space and around ideographs and kana.
std::vector<std::u32string> Tokens(const std::u32string& para) {
    std::vector<std::u32string> tokens;
    std::u32string cur;
    for (size_t i = 0; i < para.size(); ++i) {
        char32_t c = para[i];
        // Zero stands for the end of the paragraph and forces the last token out.
        char32_t next = i + 1 < para.size() ? para[i + 1] : 0;
        cur.push_back(c);
        bool brk = false;
        // Spaces stay at the end of the token before them, so the tokens joined together give the
        // paragraph back unchanged: "ab cd" becomes "ab " and "cd". Closing marks stay with their
        // ideograph: "日本。" becomes "日" and "本。".
        if (next == 0) brk = true;
        else if (IsSpace(c) && !IsSpace(next)) brk = true;
        else if ((IsCjk(c) || IsCjk(next)) && !IsSpace(next) && !NoBreakBefore(next) && !NoBreakAfter(c)) brk = true;
        if (brk) {
            tokens.push_back(std::move(cur));
            // A moved-from string has an unspecified value; clearing it makes the next token start
            // empty.
            cur.clear();
        }
    }
    return tokens;
}

// Shaped Arabic (presentation forms) is a visual-order string whatever set it.
bool IsVisualRightToLeft(const std::u32string& s) {
    // One such character makes the whole text right-to-left. The second range stops before U+FEFF,
    // so a byte order mark does not trigger it.
    for (char32_t c : s)
        if ((c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFC)) return true;
    return false;
}

// Script and direction stay set on the font, so they are set again before each run is measured or
// drawn; otherwise the run would be shaped with the previous run's settings.
void SetShaping(TTF_Font* font, const TextRun& run) {
    Text().ttf.SetFontScriptName(font, run.script);
    Text().ttf.SetFontDirection(font, run.rtl ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
}

class Measurer {
public:
    // Keeps a reference, so the style must outlive the measurer.
    Measurer(const TextStyle& style) : style_(style) {}
    int Width(const std::u32string& s, std::vector<TextRun>* runs = nullptr, std::vector<int>* widths = nullptr) {
        auto segs = FontLibrary::Get().Segment(style_.slot, s);
        int total = 0;
        for (auto& run : segs) {
            int w = 0;
            // A run without a usable font, or whose measuring fails, counts as 0 wide but still
            // gets an entry, which keeps widths and runs matched index by index for Render.
            if (TTF_Font* f = FontLibrary::Get().Font(style_.slot, run.face, style_.px)) {
                SetShaping(f, run);
                int h = 0;
                if (Text().ttf.SizeUTF8(f, EncodeUtf8(run.text).c_str(), &w, &h) != 0) w = 0;
            }
            total += w;
            if (widths) widths->push_back(w);
        }
        if (runs) *runs = std::move(segs);
        return total;
    }

private:
    const TextStyle& style_;
};

std::u32string TrimEnd(std::u32string s) {
    while (!s.empty() && IsSpace(s.back())) s.pop_back();
    return s;
}

// Splits a token that is wider than the line at character boundaries.
std::vector<std::u32string> SplitLongToken(const std::u32string& tok, Measurer& m, float maxWidth) {
    std::vector<std::u32string> parts;
    std::u32string cur;
    for (size_t i = 0; i < tok.size(); ++i) {
        std::u32string trial = cur + tok[i];
        // A part takes at least one character, so a glyph wider than the line still gets placed.
        // With 10 px glyphs and a limit of 25, "abcde" splits into "ab", "cd" and "e".
        bool canBreak = !cur.empty() && !NoBreakBefore(tok[i]) && !NoBreakAfter(cur.back());
        if (canBreak && m.Width(TrimEnd(trial)) > maxWidth) {
            parts.push_back(cur);
            cur = std::u32string(1, tok[i]);
        } else {
            cur = std::move(trial);
        }
    }
    if (!cur.empty()) parts.push_back(cur);
    return parts;
}

}  // namespace

TextBlock TextLayout::Layout(const std::string& utf8, const TextStyle& style) {
    TextBlock block;
    auto& lib = FontLibrary::Get();
    TTF_Font* primary = lib.Font(style.slot, 0, style.px);
    // Leaves before the first Text() call, which dereferences a table that is null when the
    // libraries did not load.
    if (!primary) return block;
    std::u32string all = DecodeUtf8(utf8);
    const bool rtl = style.rtl || IsVisualRightToLeft(all);
    Measurer m(style);

    std::vector<std::u32string> lines;
    size_t start = 0;
    // With <=, an empty string still yields one empty line, and a trailing newline yields an empty
    // last line.
    while (start <= all.size()) {
        size_t end = all.find(U'\n', start);
        if (end == std::u32string::npos) end = all.size();
        std::u32string para = all.substr(start, end - start);
        if (!para.empty() && para.back() == U'\r') para.pop_back();
        if (style.maxWidth <= 0 || para.empty()) {
            lines.push_back(para);
        } else {
            auto tokens = Tokens(para);
            // A right-to-left display string reads from its end: fill the first
            // line with its last words, and keep each line in visual order.
            if (rtl) std::reverse(tokens.begin(), tokens.end());
            std::vector<std::u32string> parts;
            for (auto& t : tokens) {
                // Trailing spaces are left out of the measure, so a space at the line's end cannot
                // cause a wrap.
                if (m.Width(TrimEnd(t)) > style.maxWidth) {
                    auto split = SplitLongToken(t, m, style.maxWidth);
                    // Pieces come back in string order, while the tokens now run from the end;
                    // reversing keeps both in filling order.
                    if (rtl) std::reverse(split.begin(), split.end());
                    parts.insert(parts.end(), split.begin(), split.end());
                } else {
                    parts.push_back(t);
                }
            }
            std::vector<std::u32string> cur;
            // Puts parts back in string order. If two words fit, right-to-left "AB CD EF" fills
            // with "EF", then "CD ", giving the line "CD EF" and then "AB ".
            auto joined = [&](const std::vector<std::u32string>& ts) {
                std::u32string s;
                if (rtl)
                    for (auto it = ts.rbegin(); it != ts.rend(); ++it) s += *it;
                else
                    for (auto& t : ts) s += t;
                return s;
            };
            for (auto& p : parts) {
                auto trial = cur;
                trial.push_back(p);
                // The check for an empty line lets an unsplittable, too wide part stand alone
                // instead of pushing out a blank line first.
                if (!cur.empty() && m.Width(TrimEnd(joined(trial))) > style.maxWidth) {
                    lines.push_back(joined(cur));
                    cur = {p};
                } else {
                    cur = std::move(trial);
                }
            }
            lines.push_back(joined(cur));
        }
        start = end + 1;
    }

    // Metrics come from face 0 for all lines, even those drawn with other faces, so line spacing
    // stays even.
    block.lineHeight = std::max(1, int(std::lround(Text().ttf.FontLineSkip(primary) * style.lineSpacing)));
    block.ascent = Text().ttf.FontAscent(primary);
    for (auto& l : lines) {
        TextLine line;
        std::u32string text = TrimEnd(l);
        // Leading spaces of a right-to-left line are its logical end.
        if (rtl)
            while (!text.empty() && IsSpace(text.front())) text.erase(text.begin());
        line.width = m.Width(text, &line.runs, &line.runWidths);
        block.width = std::max(block.width, line.width);
        block.lines.push_back(std::move(line));
    }
    int n = int(block.lines.size());
    const int fontHeight = Text().ttf.FontHeight(primary);
    // The last line counts at full font height: 3 lines with a step of 30 and a font height of 35
    // make 95.
    block.height = std::max(fontHeight, block.lineHeight * (n - 1) + fontHeight);
    return block;
}

SurfacePtr TextLayout::Render(const TextBlock& block, const TextStyle& style, int outline, int pad) {
    if (block.lines.empty() || block.width <= 0) return nullptr;
    int W = block.width + 2 * pad, H = block.height + 2 * pad;
    SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!out) return nullptr;
    SDL_FillRect(out.get(), nullptr, 0);
    auto& lib = FontLibrary::Get();
    const SDL_Color white{255, 255, 255, 255};
    for (size_t li = 0; li < block.lines.size(); ++li) {
        const TextLine& line = block.lines[li];
        int x = 0;
        // The block is as wide as its widest line, so the offset is not negative: a 60 px line
        // centred in 100 starts at 20.
        if (style.align == HAlign::Center) x = (block.width - line.width) / 2;
        else if (style.align == HAlign::Right) x = block.width - line.width;
        int baseline = int(li) * block.lineHeight + block.ascent;
        for (size_t r = 0; r < line.runs.size(); ++r) {
            const TextRun& run = line.runs[r];
            // The unstroked font is fetched even when stroking, because its ascent puts the run on
            // the shared baseline.
            TTF_Font* fill = lib.Font(style.slot, run.face, style.px);
            TTF_Font* font = outline > 0 ? lib.Font(style.slot, run.face, style.px, outline) : fill;
            if (!font || !fill || run.text.empty()) {
                // Skipped runs still advance x, so later runs keep their measured places.
                x += line.runWidths[r];
                continue;
            }
            SetShaping(font, run);
            SurfacePtr glyphs(Text().ttf.RenderUTF8_Blended(font, EncodeUtf8(run.text).c_str(), white));
            if (glyphs) {
                // Blending keeps a run's transparent margin from erasing neighbouring glyphs it
                // overlaps.
                SDL_SetSurfaceBlendMode(glyphs.get(), SDL_BLENDMODE_BLEND);
                // The stroked glyphs come padded by the outline width.
                SDL_Rect dst{pad + x - outline, pad + baseline - Text().ttf.FontAscent(fill) - outline, glyphs->w,
                             glyphs->h};
                SDL_BlitSurface(glyphs.get(), nullptr, out.get(), &dst);
            }
            x += line.runWidths[r];
        }
    }
    // Blending onto transparent pixels darkens the edges; the glyphs are white
    // and tinted when drawn, so only coverage matters.
    if (SDL_LockSurface(out.get()) == 0) {
        for (int y = 0; y < H; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + y * out->pitch);
            // Sets the colour bits and leaves alpha in the top byte: 0x80808080 becomes
            // 0x80FFFFFF.
            for (int i = 0; i < W; ++i) row[i] |= 0x00FFFFFFu;
        }
        SDL_UnlockSurface(out.get());
    }
    return out;
}

// The default style does not wrap, so only newlines split the text and the widest line is
// returned; without a font the result is 0.
int TextLayout::PreferredWidth(const std::string& utf8, const std::string& slot, int px) {
    TextStyle style;
    style.slot = slot;
    style.px = px;
    return Layout(utf8, style).width;
}

// The style is a copy, so trying sizes leaves the caller's alone. Wrapping follows style.maxWidth,
// not boxW.
int TextLayout::BestFit(const std::string& utf8, TextStyle style, float boxW, float boxH, int minPx, int maxPx) {
    minPx = std::max(1, minPx);
    maxPx = std::max(minPx, maxPx);
    auto fits = [&](int px) {
        style.px = px;
        TextBlock b = Layout(utf8, style);
        return b.width <= boxW + 0.5f && b.height <= boxH + 0.5f;
    };
    if (fits(maxPx)) return maxPx;
    int lo = minPx, hi = maxPx;  // answer in [lo, hi)
    // Halving assumes that a size fits whenever a larger one does. From 10 to 20 with 14 the
    // largest fit, it tries 15, 12, 13 and 14. minPx itself is not tested, so it is returned even
    // when the text overflows the box.
    while (hi - lo > 1) {
        int mid = (lo + hi) / 2;
        if (fits(mid)) lo = mid;
        else hi = mid;
    }
    return lo;
}

}  // namespace platform
