// Font chains and text layout: every language's sentence (and every text of the
// localisation files) draws without a .notdef glyph in its font slot; wrapping,
// right-to-left line order, missing fonts and unknown slots.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "platform/Fonts.h"
#include "platform/TextLayout.h"
#include "platform/Utf8.h"
#include "presentation/ArabicShaping.h"
#include "presentation/TextFont.h"
#include "scenes/DemoScene.h"

namespace fs = std::filesystem;
using platform::FontLibrary;
using platform::TextLayout;
using platform::TextStyle;

namespace {

const fs::path kManifest = fs::path(QUIBBLY_SOURCE_DIR) / "config" / "fonts.json";

class TextRender : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(FontLibrary::Get().LoadManifest(kManifest.string())); }
};

std::string ForDisplay(const std::string& language, const std::string& text) {
    return language == "Arabic" ? presentation::ShapeArabic(text, {true, true, false}) : text;
}

TEST_F(TextRender, EverySampleSentenceDrawsInEverySlot) {
    // The language panel shows every language's name in the current font, so
    // each slot's chain must cover every script, not only its own languages'.
    for (const char* slot : presentation::TextFont::kFonts) {
        for (const auto& [language, sentence] : scenes::DemoSentences()) {
            SCOPED_TRACE(std::string(slot) + " / " + language);
            std::string text = ForDisplay(language, sentence);
            for (char32_t cp : platform::DecodeUtf8(text))
                EXPECT_GE(FontLibrary::Get().FaceFor(slot, cp), 0) << "U+" << std::hex << unsigned(cp);
            EXPECT_EQ(FontLibrary::Get().MissingGlyphs(slot, text), 0);
        }
    }
}

TEST_F(TextRender, EveryLocalisedTextDrawsInItsLanguagesSlot) {
    const fs::path root = fs::path(QUIBBLY_SOURCE_DIR) / "tools" / "text" / "Localization";
    if (!fs::is_directory(root)) GTEST_SKIP() << "no localisation sources";
    int checked = 0;
    for (const auto& dir : fs::directory_iterator(root)) {
        std::string language = dir.path().filename().string();
        std::string slot = presentation::TextFont::FontFor(language);
        for (const auto& file : fs::directory_iterator(dir.path())) {
            std::ifstream in(file.path());
            std::stringstream ss;
            ss << in.rdbuf();
            auto json = nlohmann::json::parse(ss.str(), nullptr, false);
            ASSERT_TRUE(json.is_object()) << file.path();
            for (auto& [key, value] : json.items()) {
                if (!value.is_string()) continue;
                std::string text = ForDisplay(language, value.get<std::string>());
                EXPECT_EQ(FontLibrary::Get().MissingGlyphs(slot, text), 0) << language << " " << key << ": " << text;
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 23 * 50);
}

TEST_F(TextRender, AGlyphNoFaceHasCountsAsMissing) {
    // U+E000 is a private-use character: no font of the chain draws it.
    EXPECT_EQ(FontLibrary::Get().FaceFor("ARLRDBD", 0xE000), -1);
    EXPECT_EQ(FontLibrary::Get().MissingGlyphs("ARLRDBD", "a\xEE\x80\x80" "b"), 1);
}

TEST_F(TextRender, RunsPickTheFirstFaceWithTheGlyphsAndKeepMarksWithTheirLetter) {
    // Latin, then Japanese: the Japanese run falls through to the CJK face.
    auto runs = FontLibrary::Get().Segment("ARLRDBD", U"Go 日本");
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].face, 0);
    EXPECT_EQ(runs[0].text, U"Go ");
    EXPECT_GT(runs[1].face, 0);
    EXPECT_EQ(runs[1].text, U"日本");
    // A Devanagari cluster stays in one run with its vowel sign and virama.
    auto hindi = FontLibrary::Get().Segment("Avenir Next Bold", U"खोजें");
    ASSERT_EQ(hindi.size(), 1u);
    EXPECT_STREQ(hindi[0].script, "Deva");
}

TEST_F(TextRender, WrapsWithinTheWidth) {
    TextStyle style;
    style.px = 40;
    style.maxWidth = 300;
    const std::string text = "Spot all five differences before the time runs out, then try the next level!";
    auto block = TextLayout::Layout(text, style);
    ASSERT_GT(block.lines.size(), 2u);
    for (auto& line : block.lines) EXPECT_LE(line.width, 300);
    // Unwrapped, the same text is one long line.
    style.maxWidth = 0;
    auto one = TextLayout::Layout(text, style);
    ASSERT_EQ(one.lines.size(), 1u);
    EXPECT_GT(one.width, 300);
    EXPECT_EQ(TextLayout::PreferredWidth(text, "ARLRDBD", 40), one.width);
}

TEST_F(TextRender, ScriptsWithoutSpacesBreakBetweenCharacters) {
    TextStyle style;
    style.slot = "Arial-Unicode-Bold";
    style.px = 40;
    style.maxWidth = 200;
    auto block = TextLayout::Layout("ค้นหาความแตกต่างทั้งห้าจุด!", style);
    ASSERT_GT(block.lines.size(), 1u);
    for (auto& line : block.lines) {
        EXPECT_LE(line.width, 200);
        // No line starts with a tone mark or vowel sign.
        ASSERT_FALSE(line.runs.empty());
        EXPECT_FALSE(platform::IsCombiningMark(line.runs.front().text.front()));
    }
}

TEST_F(TextRender, RightToLeftLinesTakeTheEndOfTheDisplayStringFirst) {
    // A visual-order string reads from its right end, so the first line holds
    // its last words.
    TextStyle style;
    style.px = 40;
    style.rtl = true;
    style.maxWidth = float(TextLayout::PreferredWidth("three four", "ARLRDBD", 40)) + 2;
    auto block = TextLayout::Layout("one two three four", style);
    ASSERT_EQ(block.lines.size(), 2u);
    auto lineText = [](const platform::TextLine& l) {
        std::u32string s;
        for (auto& r : l.runs) s += r.text;
        return platform::EncodeUtf8(s);
    };
    EXPECT_EQ(lineText(block.lines[0]), "three four");
    EXPECT_EQ(lineText(block.lines[1]), "one two");
}

TEST_F(TextRender, ShapedArabicWrapsRightToLeftWithoutBeingTold) {
    // Texts set from code carry no right-to-left flag: the shaped string itself
    // says it is in visual order, so its first line holds the sentence's start.
    const std::string words[] = {"واحد", "اثنان", "ثلاثة", "أربعة"};
    std::string sentence;
    for (auto& w : words) sentence += (sentence.empty() ? "" : " ") + w;
    TextStyle style;
    style.slot = "Avenir Next Bold";
    style.px = 40;
    const std::string firstTwo = presentation::ShapeArabic(words[0] + " " + words[1]);
    style.maxWidth = float(TextLayout::PreferredWidth(firstTwo, style.slot, 40)) + 2;
    auto block = TextLayout::Layout(presentation::ShapeArabic(sentence), style);
    ASSERT_EQ(block.lines.size(), 2u);
    auto lineText = [](const platform::TextLine& l) {
        std::u32string s;
        for (auto& r : l.runs) s += r.text;
        return platform::EncodeUtf8(s);
    };
    EXPECT_EQ(lineText(block.lines[0]), firstTwo);
    EXPECT_EQ(lineText(block.lines[1]), presentation::ShapeArabic(words[2] + " " + words[3]));
}

TEST_F(TextRender, ArabicMarksTakeNoRoomOfTheirOwn) {
    // Each word drawn with its marks is exactly as wide as without them: the
    // marks sit on their letters instead of between them.
    for (const char* word : {"مجانًا", "ثوانٍ", "كَتَبَ"}) {
        SCOPED_TRACE(word);
        std::string marked = presentation::ShapeArabic(word, {true, true, false});
        std::string bare = presentation::ShapeArabic(word, {false, false, false});
        ASSERT_NE(marked, bare);
        EXPECT_EQ(TextLayout::PreferredWidth(marked, "Avenir Next Bold", 60),
                  TextLayout::PreferredWidth(bare, "Avenir Next Bold", 60));
        EXPECT_EQ(FontLibrary::Get().MissingGlyphs("Avenir Next Bold", marked), 0);
    }
}

TEST_F(TextRender, BestFitShrinksUntilTheTextFits) {
    TextStyle style;
    style.maxWidth = 400;
    const std::string text = "Find all the differences in the two pictures";
    int px = TextLayout::BestFit(text, style, 400, 60, 10, 80);
    EXPECT_LT(px, 80);
    EXPECT_GE(px, 10);
    style.px = px;
    auto block = TextLayout::Layout(text, style);
    EXPECT_LE(block.height, 60);
    style.px = px + 1;
    auto bigger = TextLayout::Layout(text, style);
    EXPECT_TRUE(bigger.height > 60 || bigger.width > 400);
}

TEST_F(TextRender, RenderedGlyphsAreWhiteCoverage) {
    TextStyle style;
    style.px = 32;
    auto block = TextLayout::Layout("Hi", style);
    auto surf = TextLayout::Render(block, style, 0, 2);
    ASSERT_TRUE(surf);
    EXPECT_EQ(surf->w, block.width + 4);
    int covered = 0;
    ASSERT_EQ(SDL_LockSurface(surf.get()), 0);
    for (int y = 0; y < surf->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surf->pixels) + y * surf->pitch);
        for (int x = 0; x < surf->w; ++x) {
            EXPECT_EQ(row[x] & 0xFFFFFFu, 0xFFFFFFu);
            if ((row[x] >> 24) > 128) ++covered;
        }
    }
    SDL_UnlockSurface(surf.get());
    EXPECT_GT(covered, 50);
}

// One open font serves every size of a face: a text drawn after other sizes
// (outlined too) has the pixels it has in a font freshly opened at its size.
TEST_F(TextRender, AFontResizedDrawsAsOneOpenedAtThatSize) {
    auto pixels = [](int px, int outline) {
        TextStyle style;
        style.px = px;
        auto block = TextLayout::Layout("Quibbly 123 \u00e9", style);
        auto surf = TextLayout::Render(block, style, outline, outline);
        std::vector<Uint32> out;
        if (!surf || SDL_LockSurface(surf.get()) != 0) return out;
        for (int y = 0; y < surf->h; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surf->pixels) + y * surf->pitch);
            out.insert(out.end(), row, row + surf->w);
        }
        out.push_back(Uint32(surf->w));
        SDL_UnlockSurface(surf.get());
        return out;
    };
    const std::pair<int, int> sizes[] = {{31, 0}, {31, 3}, {12, 0}, {64, 2}};
    std::vector<std::vector<Uint32>> fresh;
    for (auto [px, outline] : sizes) {
        FontLibrary::Get().CloseAll();
        fresh.push_back(pixels(px, outline));
        ASSERT_GT(fresh.back().size(), 1u);
    }
    FontLibrary::Get().CloseAll();
    for (int round = 0; round < 2; ++round)
        for (size_t i = 0; i < std::size(sizes); ++i)
            EXPECT_EQ(pixels(sizes[i].first, sizes[i].second), fresh[i]) << sizes[i].first << " px, outline " << sizes[i].second;
    EXPECT_LE(FontLibrary::Get().openSizes(), 3);  // one font for each outline width
}

TEST_F(TextRender, AMissingFontFileFallsToTheNextInTheChain) {
    std::vector<std::string> warnings;
    int hook = engine::AddLogHook([&](engine::LogType t, const std::string& m) {
        if (t == engine::LogType::Warning) warnings.push_back(m);
    });
    nlohmann::json manifest = {
        {"search", {"/usr/share/fonts"}},
        {"slots", {{"Test", {"NoSuchFont-Bold.ttf", "DejaVuSans-Bold.ttf"}}}},
    };
    ASSERT_TRUE(FontLibrary::Get().LoadManifestJson(manifest));
    ASSERT_TRUE(FontLibrary::Get().LoadSlot("Test"));
    auto files = FontLibrary::Get().ChainFiles("Test");
    ASSERT_EQ(files.size(), 1u);
    EXPECT_NE(files[0].find("DejaVuSans-Bold.ttf"), std::string::npos);
    EXPECT_EQ(FontLibrary::Get().FaceFor("Test", U'A'), 0);
    engine::RemoveLogHook(hook);
    bool reported = false;
    for (auto& w : warnings) reported |= w.find("NoSuchFont-Bold.ttf") != std::string::npos;
    EXPECT_TRUE(reported);
    // A glyph no face has is reported, and the text still lays out.
    TextStyle style;
    style.slot = "Test";
    auto block = TextLayout::Layout("A\xEE\x80\x80" "B", style);  // a private-use character
    EXPECT_EQ(block.lines.size(), 1u);
}

TEST_F(TextRender, ASlotOpensTheFacesOfItsChainAsCharactersNeedThem) {
    // A fresh manifest closes every face.
    ASSERT_EQ(FontLibrary::Get().openFaces(), 0);
    EXPECT_EQ(FontLibrary::Get().FaceFor("ARLRDBD", U'A'), 0);
    EXPECT_EQ(FontLibrary::Get().openFaces(), 1);
    // Korean is further down the chain: the faces before it open, no more.
    int hangul = FontLibrary::Get().FaceFor("ARLRDBD", U'\uD55C');
    EXPECT_GT(hangul, 0);
    EXPECT_EQ(FontLibrary::Get().openFaces(), hangul + 1);
    auto files = FontLibrary::Get().ChainFiles("ARLRDBD");
    EXPECT_GT(int(files.size()), hangul + 1);
    // The faces opened first keep their places in the chain.
    EXPECT_EQ(FontLibrary::Get().FaceFor("ARLRDBD", U'A'), 0);
    EXPECT_EQ(FontLibrary::Get().FaceFor("ARLRDBD", U'\uD55C'), hangul);
}

// Faces past a slot's first that drew nothing (for a while) close, and open
// again in their places in the chain when a character needs them.
TEST_F(TextRender, IdleFacesPastTheFirstCloseAndOpenAgainInTheirPlaces) {
    auto& lib = FontLibrary::Get();
    ASSERT_EQ(lib.openFaces(), 0);
    lib.SetFrame(1);
    ASSERT_TRUE(lib.Font("ARLRDBD", 0, 20));
    // Only searched for a glyph (as a dump counting missing ones does).
    const int hangul = lib.FaceFor("ARLRDBD", U'\uD55C');
    ASSERT_GT(hangul, 0);
    lib.ReleaseUndrawn();
    EXPECT_EQ(lib.openFaces(), 1);
    ASSERT_EQ(lib.FaceFor("ARLRDBD", U'\uD55C'), hangul);
    ASSERT_TRUE(lib.Font("ARLRDBD", hangul, 20));
    lib.ReleaseUndrawn();
    EXPECT_EQ(lib.openFaces(), hangul + 1);
    const int open = lib.openFaces();
    ASSERT_GT(open, 1);
    lib.SetFrame(100);
    lib.ReleaseIdle(100);
    EXPECT_EQ(lib.openFaces(), open);  // not idle long enough
    lib.SetFrame(200);
    lib.ReleaseIdle(100);
    EXPECT_EQ(lib.openFaces(), 1);  // the first face stays
    EXPECT_EQ(lib.FaceFor("ARLRDBD", U'A'), 0);
    EXPECT_EQ(lib.FaceFor("ARLRDBD", U'\uD55C'), hangul);
    EXPECT_EQ(lib.openFaces(), open);
    EXPECT_TRUE(lib.Font("ARLRDBD", hangul, 20));
    lib.SetFrame(0);
}

// Counting missing glyphs shapes with font files mapped whole; once let go,
// none of them stays mapped (a CJK face's pages were 7 MB of the resident set).
TEST_F(TextRender, ShapersLetGoOfTheirFontFiles) {
    auto mappedFonts = [] {
        std::ifstream maps("/proc/self/maps");
        int n = 0;
        for (std::string line; std::getline(maps, line);)
            n += line.find(".ttf") != std::string::npos || line.find(".ttc") != std::string::npos ||
                 line.find(".otf") != std::string::npos;
        return n;
    };
    auto& lib = FontLibrary::Get();
    ASSERT_EQ(lib.MissingGlyphs("GenJyuuGothic-Bold", "Go \u65E5\u672C\u8A9E"), 0);
    EXPECT_GT(mappedFonts(), 0);
    lib.ReleaseShapers();
    EXPECT_EQ(mappedFonts(), 0);
    EXPECT_EQ(lib.MissingGlyphs("GenJyuuGothic-Bold", "Go \u65E5\u672C\u8A9E"), 0);
    lib.ReleaseShapers();
}

TEST_F(TextRender, AnUnknownSlotDrawsWithTheDefaultSlot) {
    EXPECT_FALSE(FontLibrary::Get().HasSlot("NoSuchSlot"));
    EXPECT_EQ(FontLibrary::Get().ChainFiles("NoSuchSlot"), FontLibrary::Get().ChainFiles("ARLRDBD"));
    EXPECT_EQ(FontLibrary::Get().MissingGlyphs("NoSuchSlot", "Hello"), 0);
}

TEST_F(TextRender, AManifestThatIsNotJsonKeepsThePreviousOne) {
    auto before = FontLibrary::Get().ChainFiles("GenJyuuGothic-Bold");
    fs::path bad = fs::temp_directory_path() / ("fonts-bad-" + std::to_string(::getpid()) + ".json");
    std::ofstream(bad) << "{ not json";
    EXPECT_FALSE(FontLibrary::Get().LoadManifest(bad.string()));
    EXPECT_EQ(FontLibrary::Get().ChainFiles("GenJyuuGothic-Bold"), before);
    fs::remove(bad);
}

}  // namespace
