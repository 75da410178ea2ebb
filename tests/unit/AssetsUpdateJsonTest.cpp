// The level-update manifest record and its member-by-member reading.
#include <gtest/gtest.h>

#include "content/AssetsUpdateJson.h"

using content::AssetsUpdateJson;

// The special entry also starts with "Main.txt", so a manifest that leaves out its FileName names
// the same file for both entries.
TEST(AssetsUpdateJson, DefaultsAreMainTxtAndTenForBothEntries) {
    AssetsUpdateJson r;
    EXPECT_EQ(r.LevelUpdate.Main.FileName, "Main.txt");
    EXPECT_EQ(r.LevelUpdate.Main.LevelDownload, 10);
    EXPECT_EQ(r.LevelUpdate.Special.FileName, "Main.txt");
    EXPECT_EQ(r.LevelUpdate.Special.LevelDownload, 10);
}

// Members fall back one by one, so a bad FileName does not cost the LevelDownload beside it.
// Numbers are not converted: "12" and 3.5 are refused, and so is 4294967296, which does not fit an
// int and would become 0 if cut to 32 bits. A real 0 is kept. Names are case-sensitive, and
// unknown members are ignored.
TEST(AssetsUpdateJson, MembersMissingOrMistypedKeepTheirDefaults) {
    struct Case {
        const char* text;
        const char* mainName;
        int mainWindow;
        const char* specialName;
        int specialWindow;
    } cases[] = {
        {R"({"LevelUpdate":{"Main":{"FileName":"Main2.txt","LevelDownload":4}}})", "Main2.txt", 4, "Main.txt", 10},
        {R"({"LevelUpdate":{"Main":{"LevelDownload":0},"Special":{"FileName":"Special.txt","LevelDownload":3}}})",
         "Main.txt", 0, "Special.txt", 3},
        {R"({"LevelUpdate":{"Main":{"FileName":7,"LevelDownload":"12"}}})", "Main.txt", 10, "Main.txt", 10},
        {R"({"LevelUpdate":{"Main":{"LevelDownload":3.5}}})", "Main.txt", 10, "Main.txt", 10},
        {R"({"LevelUpdate":{"Main":{"LevelDownload":4294967296}}})", "Main.txt", 10, "Main.txt", 10},
        {R"({"LevelUpdate":{"main":{"FileName":"x.txt"}},"Other":1})", "Main.txt", 10, "Main.txt", 10},
        {R"({"LevelUpdate":[]})", "Main.txt", 10, "Main.txt", 10},
        {"{}", "Main.txt", 10, "Main.txt", 10},
    };
    for (const auto& c : cases) {
        AssetsUpdateJson r;
        // Success means that the text is a JSON object, not that a known member was found: "{}"
        // succeeds too.
        ASSERT_TRUE(AssetsUpdateJson::Parse(c.text, r)) << c.text;
        EXPECT_EQ(r.LevelUpdate.Main.FileName, c.mainName) << c.text;
        EXPECT_EQ(r.LevelUpdate.Main.LevelDownload, c.mainWindow) << c.text;
        EXPECT_EQ(r.LevelUpdate.Special.FileName, c.specialName) << c.text;
        EXPECT_EQ(r.LevelUpdate.Special.LevelDownload, c.specialWindow) << c.text;
    }
}

TEST(AssetsUpdateJson, TextThatIsNoObjectLeavesTheRecordAlone) {
    for (const char* text : {"", "not json", "[1,2]", "\"LevelUpdate\"", "{\"LevelUpdate\":"}) {
        AssetsUpdateJson r;
        // Set to 3 instead of the default 10, so that a failed Parse which reset the record would
        // show.
        r.LevelUpdate.Main.LevelDownload = 3;
        EXPECT_FALSE(AssetsUpdateJson::Parse(text, r)) << text;
        EXPECT_EQ(r.LevelUpdate.Main.LevelDownload, 3) << text;
    }
}
