// Arabic display shaping: contextual forms, lam-alef ligatures, right-to-left
// order, diacritics and digits.
#include "presentation/ArabicShaping.h"

#include <gtest/gtest.h>

#include "platform/Utf8.h"

using presentation::ArabicShapingOptions;
using presentation::ShapeArabic;

namespace {

std::u32string Shaped(const std::string& s, ArabicShapingOptions o = {}) {
    return platform::DecodeUtf8(ShapeArabic(s, o));
}

TEST(ArabicShaping, KnownWordsGiveTheirPresentationFormsInVisualOrder) {
    struct Case {
        const char* word;
        std::u32string visual;
    };
    const Case cases[] = {
        // kitab: kaf initial, teh medial, alef final, beh isolated; read right to left.
        {"كتاب", {0xFE8F, 0xFE8E, 0xFE98, 0xFEDB}},
        // salam: seen initial, lam-alef final ligature, meem isolated.
        {"سلام", {0xFEE1, 0xFEFC, 0xFEB3}},
        // la alone: the isolated lam-alef ligature.
        {"لا", {0xFEFB}},
        // a lone letter keeps its isolated form.
        {"ب", {0xFE8F}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(Shaped(c.word), c.visual);
    }
}

TEST(ArabicShaping, LatinAndDigitsKeepTheirOwnOrderInsideTheLine) {
    // "marhaba 123 abc": the left-to-right runs stay readable, the Arabic word
    // ends on the right.
    std::u32string out = Shaped("مرحبا 123 abc");
    std::u32string expected = U"abc 123 ";
    expected += std::u32string{0xFE8E, 0xFE92, 0xFEA3, 0xFEAE, 0xFEE3};
    EXPECT_EQ(out, expected);
}

TEST(ArabicShaping, DiacriticsKeptCombinedSpacedOrDropped) {
    const std::string kataba = "كَتَبَ";  // kaf fatha teh fatha beh fatha
    // Combined: each mark right after its letter, to draw on it.
    EXPECT_EQ(Shaped(kataba, {true, true, false}),
              (std::u32string{0xFE90, 0x64E, 0xFE98, 0x64E, 0xFEDB, 0x64E}));
    // Kept, not combined: the spacing form of the mark beside its letter.
    EXPECT_EQ(Shaped(kataba, {true, false, false}),
              (std::u32string{0xFE76, 0xFE90, 0xFE76, 0xFE98, 0xFE76, 0xFEDB}));
    // Dropped.
    EXPECT_EQ(Shaped(kataba, {false, false, false}), (std::u32string{0xFE90, 0xFE98, 0xFEDB}));
}

TEST(ArabicShaping, DigitsAreWesternUnlessAskedOtherwise) {
    EXPECT_EQ(Shaped("5 ب"), (std::u32string{0xFE8F, ' ', '5'}));
    EXPECT_EQ(Shaped("5 ب", {true, false, true}), (std::u32string{0xFE8F, ' ', 0x665}));
}

TEST(ArabicShaping, EachLineShapedOnItsOwn) {
    EXPECT_EQ(Shaped("كتاب\nسلام"),
              (std::u32string{0xFE8F, 0xFE8E, 0xFE98, 0xFEDB, '\n', 0xFEE1, 0xFEFC, 0xFEB3}));
}

TEST(ArabicShaping, TextWithoutArabicIsUnchanged) {
    EXPECT_EQ(ShapeArabic("Level 12"), "Level 12");
    EXPECT_EQ(ShapeArabic(""), "");
}

}  // namespace
