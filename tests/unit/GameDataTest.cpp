/*
 * Checks how GameData settles a player's first language, experiments and country, and what a first
 * start leaves behind. The inputs go in through engine::Settings or straight into the static
 * GameData calls, and the results are read back from MPlayerPrefs, which carries the state between
 * the two. The last test steps a whole engine with GameData and FlurryNetwork on one node, then
 * looks at the stored keys, the waiting message queue and the lines already sent.
 */
#include <gtest/gtest.h>

#include "analytics/TestGroups.h"
#include "engine/Engine.h"
#include "engine/Settings.h"
#include "analytics/FlurryMsg.h"
#include "analytics/FlurryNetwork.h"
#include "state/DeviceInfo.h"
#include "state/GameData.h"
#include "state/MPlayerPrefs.h"
#include "support/StateFixture.h"

using state::GameData;
using state::MPlayerPrefs;

class GameDataTest : public testsupport::StateTest {};

TEST_F(GameDataTest, FirstLanguageIsTheSystemOneWhenTheGameHasIt) {
    struct Case { const char* locale; const char* language; };
    const Case cases[] = {
        {"Polish", "Polish"}, {"pl_PL.UTF-8", "Polish"}, {"de", "German"}, {"pt-BR", "Portuguese"},
        {"Chinese", "English"}, {"zh_CN.UTF-8", "English"}, {"C", "English"}, {"nb_NO", "Norwegian"},
    };
    engine::Engine engine;
    auto* gd = engine.sceneRoot().AddChild("gd")->AddComponent<GameData>();
    // One component serves all the cases, so InitLanguage has to replace the language stored by
    // the case before: after two Polish rows, "de" must give German for both keys.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        engine::Settings::Get().Set("locale", c.locale);
        gd->InitLanguage();
        EXPECT_EQ(MPlayerPrefs::GetLanguage(), c.language);
        EXPECT_EQ(MPlayerPrefs::GetString("Install Language"), c.language);
    }
}

TEST_F(GameDataTest, NewPlayerDrawPicksTheExperiments) {
    struct Case { int r; bool testMode; bool music; bool guide; };
    // The draw falls into bands whose edges are tested: 0 and 20 give the music test, 21 and 40
    // the guide test, 41 and 99 neither. In test mode both are on, whatever the number.
    const Case cases[] = {
        {0, false, true, false},  {20, false, true, false}, {21, false, false, true}, {40, false, false, true},
        {41, false, false, false}, {99, false, false, false}, {99, true, true, true},  {20, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.r) + (c.testMode ? " test mode" : ""));
        // Drop the keys so that no case starts with the experiments stored by the previous one.
        MPlayerPrefs::DeleteKey("TestDefaultMusic");
        MPlayerPrefs::DeleteKey("TestGuide");
        GameData::TestMode = c.testMode;
        GameData::AssignNewPlayerTests(c.r);
        EXPECT_EQ(analytics::TestBGM::hasTest(), c.music);
        EXPECT_EQ(analytics::TestGuide::hasTest(), c.guide);
    }
}

TEST_F(GameDataTest, CountryComesFromTheSettingInLowerCase) {
    EXPECT_EQ(GameData::CountryCode(), "");
    engine::Settings::Get().Set("country", "BR");
    EXPECT_EQ(GameData::CountryCode(), "br");
    // The setting is "BR" and the question is "Br", so the comparison must ignore case on both
    // sides.
    EXPECT_TRUE(GameData::isTestArea("Br"));
    EXPECT_FALSE(GameData::isTestArea("us"));
}

TEST_F(GameDataTest, StartUpOfANewPlayer) {
    engine::Settings::Get().Set("locale", "fr_FR");
    engine::Settings::Get().Set("country", "fr");
    engine::Engine engine;
    engine::Node* n = engine.sceneRoot().AddChild("data");
    n->AddComponent<GameData>();
    n->AddComponent<analytics::FlurryNetwork>();
    ASSERT_TRUE(GameData::isNewPlayer());
    for (int i = 0; i < 20; ++i) engine.Step();  // past the 0.1 s calls

    EXPECT_FALSE(GameData::isNewPlayer());
    EXPECT_EQ(MPlayerPrefs::GetString("Install Version"), state::DeviceInfo::kAppVersion);
    EXPECT_EQ(MPlayerPrefs::GetLanguage(), "French");
    EXPECT_TRUE(MPlayerPrefs::GetBool("Sound On"));
    // This test does not fix the experiment draw, so music may be either on or off; what must hold
    // is that it is on only for a player in the music test.
    EXPECT_FALSE(MPlayerPrefs::GetBool("Music On") && !analytics::TestBGM::hasTest());
    EXPECT_EQ(MPlayerPrefs::GetInt("Vibrate_Switch"), 0);
    EXPECT_EQ(MPlayerPrefs::GetInt("CountOpenGame"), 2);

    auto& q = analytics::FlurryMsg::waitingList1;
    // Searches the whole queue, so the order of the messages and any others among them do not
    // matter here.
    auto has = [&](const analytics::FlurryMsg::Keyed& e) { return std::find(q.begin(), q.end(), e) != q.end(); };
    EXPECT_TRUE(has({"BasicInformation", "Country", "fr"}));
    EXPECT_TRUE(has({"NetworkConnect", "state", "off"}));
    EXPECT_TRUE(has({"NetworkConnectFirstOpen", "state", "off"}));
    EXPECT_TRUE(has({"NewUserNetworkConnect", "state", "off"}));
    EXPECT_EQ(MPlayerPrefs::GetString("LastStateOfNetworkConnect"), "off");
    // The full list is compared: this one line has gone out, while the messages above are still
    // waiting.
    EXPECT_EQ(testsupport::SentLines("flurry"), (std::vector<std::string>{"NetworkUseable state=off"}));
}
