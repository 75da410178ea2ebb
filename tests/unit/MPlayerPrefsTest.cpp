/*
 * Checks the preference wrapper against the engine's store beneath it: which stored values count
 * as true, and that keys and values arrive there unaltered.
 */
#include <gtest/gtest.h>

#include "engine/PreferenceStore.h"
#include "state/MPlayerPrefs.h"
#include "support/StateFixture.h"

using state::MPlayerPrefs;

class MPlayerPrefsTest : public testsupport::StateTest {};

TEST_F(MPlayerPrefsTest, GetBoolIsTrueOnlyForAStoredOne) {
    struct Case { const char* what; int value; bool stored; bool expected; };
    const Case cases[] = {
        {"one", 1, true, true}, {"zero", 0, true, false}, {"two", 2, true, false},
        {"minus one", -1, true, false}, {"missing", 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one key, so without this "missing" would find the -1 of the case before
        // it.
        MPlayerPrefs::DeleteKey("Flag");
        if (c.stored) MPlayerPrefs::SetInt("Flag", c.value);
        EXPECT_EQ(MPlayerPrefs::GetBool("Flag"), c.expected);
    }
}

TEST_F(MPlayerPrefsTest, PassesKeysAndValuesThroughUnchanged) {
    MPlayerPrefs::SetBool("Sound On", true);
    MPlayerPrefs::SetString("PictureComment_a b", "x");
    MPlayerPrefs::SetFloat("F", 2.5f);
    MPlayerPrefs::SetLanguage("Polish");
    // Reading from the store directly shows the wrapper adds nothing to the keys, even those with
    // blanks, and that a bool is kept as the integer 1.
    auto& store = engine::PreferenceStore::Default();
    EXPECT_EQ(store.GetInt("Sound On"), 1);
    EXPECT_EQ(store.GetString("PictureComment_a b"), "x");
    EXPECT_FLOAT_EQ(store.GetFloat("F"), 2.5f);
    EXPECT_EQ(store.GetString("Language"), "Polish");
    EXPECT_EQ(MPlayerPrefs::GetLanguage(), "Polish");
    EXPECT_EQ(MPlayerPrefs::GetInt("missing"), 0);
    EXPECT_EQ(MPlayerPrefs::GetString("missing"), "");
    EXPECT_FALSE(MPlayerPrefs::HasKey("missing"));
}
