// The update-prompt record, the version code and the remind decision.
#include <gtest/gtest.h>

#include "content/UpdateJson.h"

using namespace content;

TEST(UpdateJson, ReadsRulesInOrderWithDefaults) {
    UpdateJson r;
    // The last entry of Type is a number, not an object. It still takes its place in the list, as
    // a rule with default values, so the order and the count are kept.
    ASSERT_TRUE(UpdateJson::Parse(
        R"({"Update":{"NewAppID":"com.other","Type":[{"RemindTimes":3,"Country":"us,gb","RemindVersion":"24,25"},{"RemindVersion":"9"},7]}})",
        r));
    EXPECT_EQ(r.Update.NewAppID, "com.other");
    ASSERT_EQ(r.Update.Type.size(), 3u);
    EXPECT_EQ(r.Update.Type[0].RemindTimes, 3);
    EXPECT_EQ(r.Update.Type[0].Country, "us,gb");
    EXPECT_EQ(r.Update.Type[0].RemindVersion, "24,25");
    EXPECT_EQ(r.Update.Type[1].RemindTimes, 0);
    EXPECT_EQ(r.Update.Type[1].Country, "");
    EXPECT_EQ(r.Update.Type[2].RemindVersion, "");

    UpdateJson empty;
    // An empty object is a valid record with defaults; text that is not JSON makes Parse return
    // false.
    ASSERT_TRUE(UpdateJson::Parse("{}", empty));
    EXPECT_TRUE(empty.Update.Type.empty());
    EXPECT_EQ(empty.Update.NewAppID, "");
    EXPECT_FALSE(UpdateJson::Parse("oops", empty));
}

TEST(UpdateJson, DeeplyNestedDocumentReadsWithoutRecursingOnIt) {
    // The deep part sits under a key the record does not use. A reader that called itself for each
    // bracket would need 300000 nested calls and could run out of stack.
    std::string deep = "{\"Update\":{\"NewAppID\":\"x\"},\"junk\":" + std::string(300000, '[') +
                       std::string(300000, ']') + "}";
    UpdateJson r;
    ASSERT_TRUE(UpdateJson::Parse(deep, r));
    EXPECT_EQ(r.Update.NewAppID, "x");
}

TEST(UpdateJson, VersionCode) {
    // The code is the major number times ten plus the first digit of the minor one: "10.4" gives
    // 104, "2.55" gives 25 and "3" gives 30. A third part does not change the code, but a part
    // that is empty or not made of digits leaves no code at all.
    struct Case {
        const char* version;
        std::optional<int> code;
    } cases[] = {
        {"2.5", 25}, {"1.1", 11}, {"1.0", 10}, {"2.55", 25}, {"3", 30}, {"10.4", 104},
        {"1.0.0", 10}, {"2.5.1", 25}, {"1.12.3", 11},
        {"", std::nullopt}, {"beta", std::nullopt}, {"2.5-rc1", std::nullopt}, {"1..2", std::nullopt},
        {"1.0.", std::nullopt}, {"1e40", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(VersionCode(c.version), c.code) << c.version;
}

TEST(UpdateJson, SplitKeepsEveryPieceAsWritten) {
    EXPECT_EQ(SplitCommas("us,gb"), (std::vector<std::string>{"us", "gb"}));
    // The space stays part of the piece, so " gb" would not match "gb".
    EXPECT_EQ(SplitCommas("us, gb"), (std::vector<std::string>{"us", " gb"}));
    EXPECT_EQ(SplitCommas(""), (std::vector<std::string>{""}));
    // Empty pieces are kept, also after a trailing comma, and an empty string gives one empty
    // piece, not none.
    EXPECT_EQ(SplitCommas("a,,b,"), (std::vector<std::string>{"a", "", "b", ""}));
}

TEST(UpdateJson, RemindDecision) {
    auto rule = [](int times, const char* country, const char* versions) {
        UpdateItem i;
        i.RemindTimes = times;
        i.Country = country;
        i.RemindVersion = versions;
        return i;
    };
    Update us_gb;
    us_gb.NewAppID = "com.self";
    us_gb.Type = {rule(3, "us,gb", "24,25")};
    Update anyCountry;
    anyCountry.NewAppID = "com.self";
    anyCountry.Type = {rule(2, "", "25")};
    Update firstUsedUp;
    firstUsedUp.NewAppID = "com.self";
    // Both rules match, but the first has a limit of 1. With one reminder already counted the
    // answer is no, and the 9 of the second is not looked at.
    firstUsedUp.Type = {rule(1, "", "25"), rule(9, "", "25")};
    Update other;
    // Differs from the running app's "com.self", so here it matters whether that other app is
    // installed.
    other.NewAppID = "com.other";
    other.Type = {rule(5, "", "25")};

    struct Case {
        const char* what;
        const Update* update;
        const char* country;
        const char* code;
        bool installed;
        // Compared with the rule's limit of 3: a count of 2 still reminds, a count of 3 does not.
        int count;
        // They differ when a rule fits but its limit is used up: matched stays true while remind
        // is false.
        bool remind, matched;
        int times;
    } cases[] = {
        {"gb, code 25, first run", &us_gb, "gb", "25", false, 0, true, true, 3},
        {"gb, code 25, third run", &us_gb, "gb", "25", false, 2, true, true, 3},
        {"gb, code 25, limit used up", &us_gb, "gb", "25", false, 3, false, true, 3},
        {"country not listed", &us_gb, "de", "25", false, 0, false, false, 0},
        {"country matching is exact", &us_gb, "GB", "25", false, 0, false, false, 0},
        {"version not listed", &us_gb, "us", "26", false, 0, false, false, 0},
        {"no version code", &us_gb, "us", "", false, 0, false, false, 0},
        {"empty country: any country", &anyCountry, "unknown", "25", false, 1, true, true, 2},
        {"first matching rule decides", &firstUsedUp, "us", "25", false, 1, false, true, 1},
        {"other app installed", &other, "us", "25", true, 0, false, false, 0},
        {"other app not installed", &other, "us", "25", false, 0, true, true, 5},
    };
    for (const auto& c : cases) {
        RemindDecision d = DecideRemind(*c.update, c.country, c.code, "com.self", c.installed, c.count);
        EXPECT_EQ(d.remind, c.remind) << c.what;
        EXPECT_EQ(d.matched, c.matched) << c.what;
        // The limit is checked just where a rule matched, since it is that rule's RemindTimes.
        if (c.matched) {
            EXPECT_EQ(d.remindTimes, c.times) << c.what;
        }
    }
}
