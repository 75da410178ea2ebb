/*
 * Checks how level lists, mark configurations and pictures are found in two places: the downloaded
 * files under data and the built-in ones under assets. The tests write files into one or both
 * folders and compare what AssetsReader and GameData return. Downloaded lists replace built-in
 * ones, while a level is taken whole from one place, so its pictures and marks never come from
 * different sources. Unusable input is reported as an empty list, an empty name or a null picture.
 */
#include <gtest/gtest.h>

#include "state/AssetsReader.h"
#include "state/GameData.h"
#include "support/StateFixture.h"

using state::AssetsReader;
using state::GameData;

class AssetsReaderTest : public testsupport::StateTest {};

// The first line is always dropped as a header, even when it looks like data, as in "1,skipped".
// After that the id is the text between the first and second comma, so "12,abc,extra" gives "abc"
// and a line without a comma gives nothing.
TEST_F(AssetsReaderTest, PictureListParsingRules) {
    struct Case { const char* what; std::string text; std::vector<std::string> ids; };
    const Case cases[] = {
        {"CR LF lines", "Index,Picture\r\n1,aa\r\n2,bb\r\n", {"aa", "bb"}},
        {"no comma skipped", "h\n12\n12,abc,extra\n", {"abc"}},
        {"header only", "1,skipped", {}},
        {"empty last line", "h\n1,a\n\n", {"a"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(data / "PictureList.txt", c.text);
        EXPECT_EQ(AssetsReader::GetMainPicList(), c.ids);
    }
    // Reads the list left by the last row, whose single id is "a".
    EXPECT_EQ(AssetsReader::GetMainPicList_Sub(), (std::vector<std::string>{"a-Modified"}));
}

TEST_F(AssetsReaderTest, DownloadedListsWinOverBuiltInOnes) {
    WriteBuiltIn("PictureList", List({"b1", "b2", "b3"}));
    WriteBuiltIn("Special", List({"s1"}));
    // Level numbers start at 1, so number 2 is "b2" and the count is itself the last valid number.
    EXPECT_EQ(GameData::GetLevelCount(), 3);
    EXPECT_EQ(AssetsReader::GetName(2), "b2");
    EXPECT_EQ(GameData::GetTotalSpecialLevelCount(), 1);

    WriteFile(data / "PictureList.txt", List({"d1", "d2", "d3", "d4"}));
    WriteFile(data / "Special.txt", List({"x1", "x2"}));
    // Four, not seven: the downloaded list replaces the built-in one and is not merged with it.
    // The _Inner getters below still see the built-in list.
    EXPECT_EQ(GameData::GetLevelCount(), 4);
    EXPECT_EQ(AssetsReader::GetName(4), "d4");
    EXPECT_EQ(AssetsReader::GetSpecialName(2), "x2");
    EXPECT_EQ(AssetsReader::GetMainPicList_Inner(), (std::vector<std::string>{"b1", "b2", "b3"}));
    EXPECT_EQ(AssetsReader::GetSpecialPicList_Inner(), (std::vector<std::string>{"s1"}));
    EXPECT_EQ(AssetsReader::GetName(5), "");  // outside the list: logged, nothing
}

TEST_F(AssetsReaderTest, DamagedBuiltInTextCountsAsMissing) {
    WriteFile(assets / "PictureList.txt", "not a cipher text at all!");
    WriteFile(assets / "Special.txt", "QUJD");  // too short once the trailer is gone
    EXPECT_TRUE(AssetsReader::GetMainPicList().empty());
    EXPECT_TRUE(AssetsReader::GetSpecialPicList().empty());
    WriteFile(assets / "LevelData/pos/lvl.txt", "garbage that does not decipher");
    EXPECT_TRUE(AssetsReader::GetRightMarkPos("lvl").empty());
    // No new-picture list was written at all, and that also counts as zero levels.
    EXPECT_EQ(GameData::GetNewLevelCount(), 0);
}

// A row counts when its line feed is there, so cutting the last character off five rows leaves
// four. The tab-separated columns are a name, x, y, width, height, angle and type; a carriage
// return after the type does no harm.
TEST_F(AssetsReaderTest, ConfigurationRowsNeedTheirFinalLineFeed) {
    std::string five = Rows(5);
    WriteBuiltIn("LevelData/pos/five", five);
    WriteBuiltIn("LevelData/pos/four", five.substr(0, five.size() - 1));
    WriteBuiltIn("LevelData/pos/crlf", "a\t0.5\t0.25\t0.1\t0.2\t30\t3\r\n");
    EXPECT_EQ(AssetsReader::GetRightMarkPos("five").size(), 5u);
    EXPECT_EQ(AssetsReader::GetRightMarkType("four").size(), 4u);
    auto pos = AssetsReader::GetRightMarkPos("crlf");
    ASSERT_EQ(pos.size(), 1u);
    EXPECT_FLOAT_EQ(pos[0].x, 0.5f);
    EXPECT_FLOAT_EQ(pos[0].y, 0.25f);
    EXPECT_EQ(AssetsReader::GetRightMarkSize("crlf")[0], engine::Vec2(0.1f, 0.2f));
    EXPECT_FLOAT_EQ(AssetsReader::GetRightMarkAngle("crlf")[0], 30.f);
    EXPECT_EQ(AssetsReader::GetRightMarkType("crlf")[0], 3);
}

// The cache is used if both pictures are there, every configuration row is readable and there are
// at least needRows of them. If one condition fails, everything comes from the built-in level.
TEST_F(AssetsReaderTest, EachLevelReadsEitherAllFromCacheOrAllBuiltIn) {
    struct Case {
        const char* what;
        int cachedRows;
        bool cachedModified;
        std::string configSuffix;  // appended to the cached configuration
        int needRows;
        bool fromCache;
    };
    const Case cases[] = {
        {"complete", 5, true, "", 5, true},
        {"no modified picture", 5, false, "", 5, false},
        {"too few rows", 4, true, "", 5, false},
        {"a bad row", 5, true, "x\t0.1\tnot-a-number\t0.1\t0.1\t0\t1\n", 5, false},
        {"special needs ten", 5, true, "", 10, false},
        {"ten for a special", 10, true, "", 10, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the previous row's download, since a leftover modified picture would make an
        // incomplete level look complete.
        std::filesystem::remove_all(data);
        AddBuiltInLevel("lvl", 10);
        AddCachedLevel("lvl", c.cachedRows, c.cachedModified);
        // Five good rows would be enough by number, yet the unreadable sixth makes the whole
        // cached level unusable.
        if (!c.configSuffix.empty()) WriteFile(data / "levelconfig/lvl.txt", Rows(c.cachedRows, 0.75) + c.configSuffix);

        EXPECT_EQ(AssetsReader::isAssetsExist("lvl", c.needRows), c.fromCache);
        auto level = AssetsReader::ReadLevel("lvl", c.needRows);
        EXPECT_EQ(level.fromCache, c.fromCache);
        ASSERT_TRUE(level.first && level.second);
        // Cached pictures are 4 x 3 and rows sit at x 0.75; built-in ones 8 x 6 at x 0.25.
        EXPECT_EQ(level.first->width, c.fromCache ? 4 : 8);
        EXPECT_EQ(level.second->width, c.fromCache ? 4 : 8);
        ASSERT_FALSE(level.markPosition.empty());
        EXPECT_FLOAT_EQ(level.markPosition[0].x, c.fromCache ? 0.75f : 0.25f);
        // The row count is not cut to needRows: a built-in level returns its ten rows even when
        // five were asked for.
        EXPECT_EQ(level.markPosition.size(), size_t(c.fromCache ? c.cachedRows : 10));
        // The single getters choose the same way.
        EXPECT_EQ(AssetsReader::GetPicture("lvl", c.needRows)->width, level.first->width);
        EXPECT_EQ(AssetsReader::GetPictureSub("lvl", c.needRows)->width, level.second->width);
        EXPECT_FLOAT_EQ(AssetsReader::GetRightMarkPos("lvl", c.needRows)[0].x, level.markPosition[0].x);
    }
}

TEST_F(AssetsReaderTest, PicturesAreDecodedWithTheirPixels) {
    AddBuiltInLevel("lvl");
    auto pic = AssetsReader::GetPicture("lvl");
    ASSERT_TRUE(pic && pic->pixels);
    EXPECT_EQ(pic->width, 8);
    EXPECT_EQ(pic->height, 6);
    // Four bytes for each of the 8 x 6 pixels, 192 in all; (7, 5) below is the last pixel, and its
    // index 3 is alpha.
    ASSERT_EQ(pic->pixels->rgba.size(), 8u * 6u * 4u);
    EXPECT_EQ(pic->pixels->RgbaAt(0, 0)[0], 200);
    EXPECT_EQ(pic->pixels->RgbaAt(7, 5)[3], 255);
    EXPECT_EQ(AssetsReader::GetPictureSub("lvl")->pixels->RgbaAt(0, 0)[2], 20);
    EXPECT_FLOAT_EQ(pic->pivotX, 0);
    EXPECT_FLOAT_EQ(pic->pivotY, 0);
}

// Mind the sense of the result: isLocalAssetsExist is false when a built-in picture can be read,
// and true when it is absent or does not decode.
TEST_F(AssetsReaderTest, LocalAssetsExistMeansNoBuiltInPicture) {
    AddBuiltInLevel("inside");
    WriteFile(assets / "Level/webp/broken.webp", "RIFF....WEBPjunk");
    EXPECT_FALSE(AssetsReader::isLocalAssetsExist("inside"));
    EXPECT_TRUE(AssetsReader::isLocalAssetsExist("outside"));
    EXPECT_TRUE(AssetsReader::isLocalAssetsExist("broken"));
    EXPECT_EQ(AssetsReader::GetPicture("broken"), nullptr);
    EXPECT_EQ(AssetsReader::GetPicture("outside"), nullptr);
}

TEST_F(AssetsReaderTest, UnsafePictureIdsAreTreatedAsMissing) {
    AddBuiltInLevel("ok");
    // These two files lie exactly where "../secret" would lead from the configuration and picture
    // folders. The empty results below therefore come from refusing the id, not from a file being
    // absent.
    WriteFile(data / "secret.txt", Rows(5));
    WriteFile(data / "Webp/../secret.webp", MakeWebp(2, 2, 1, 2, 3));
    WriteFile(data / "PictureList.txt", List({"ok", "../secret", "a/b", "tab\there", "..", "ok.v2 final"}));
    auto ids = AssetsReader::GetMainPicList();
    // Refused ids keep their place in the list. Dropping them would shift the number of each level
    // after them.
    ASSERT_EQ(ids.size(), 6u);  // numbering is kept
    for (const std::string id : {"../secret", "a/b", "tab\there", ".."}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(AssetsReader::isAssetsExist(id));
        EXPECT_TRUE(AssetsReader::isLocalAssetsExist(id));
        EXPECT_EQ(AssetsReader::GetPicture(id), nullptr);
        EXPECT_TRUE(AssetsReader::GetRightMarkPos(id).empty());
    }
    EXPECT_FALSE(AssetsReader::isLocalAssetsExist("ok"));
}

TEST_F(AssetsReaderTest, BuiltInOnlyReadersOfGameData) {
    WriteBuiltIn("PictureList", List({"p1", "p2"}));
    // The last line has no line feed and still counts, unlike a row of a mark configuration.
    WriteBuiltIn("NewPictureList", "h\r\n1,a\r\n2,b\r\n3,c");
    WriteBuiltIn("LevelData/pos/p1", Rows(3, 0.25));
    // A complete download with five rows at x 0.75, so that three rows at 0.25 can only be the
    // built-in ones.
    AddCachedLevel("p1", 5);
    EXPECT_EQ(GameData::GetNewLevelCount(), 3);
    EXPECT_EQ(GameData::GetNameList(), (std::vector<std::string>{"p1", "p2"}));
    EXPECT_EQ(GameData::GetNameListSub(), (std::vector<std::string>{"p1-Modified", "p2-Modified"}));
    EXPECT_EQ(GameData::GetDifferentSpriteName("p1"), (std::vector<std::string>{"d0", "d1", "d2"}));
    // The sprite path is made of the level id and the name in the row's first column.
    EXPECT_EQ(GameData::GetDifferentSprite("p1")[1], "LevelData/Sprite/point/p1/d1");
    // Built in, whatever is downloaded.
    EXPECT_EQ(GameData::GetRightMarkPos("p1").size(), 3u);
    EXPECT_FLOAT_EQ(GameData::GetDifferentPos("p1")[0].x, 0.25f);
}
