// The localised texts: load order, the duplicate and missing rules, Arabic
// answers shaped, scene texts keeping their words, and the font per language.
#include "presentation/LanguageService.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/UI.h"
#include "presentation/ArabicShaping.h"
#include "presentation/LanguageText.h"
#include "presentation/TextFont.h"
#include "state/MPlayerPrefs.h"
#include "support/StateFixture.h"

namespace fs = std::filesystem;
using Language::LanguageService;

namespace {

// LanguageService keeps its tables in static storage, so they are unloaded before and after each
// test. Warnings and errors are collected through a log hook, because the fallbacks are meant to
// be noticed as well as to work.
class LanguageServiceTest : public testsupport::StateTest {
protected:
    void SetUp() override {
        StateTest::SetUp();
        LanguageService::Unload();
        hook_ = engine::AddLogHook([this](engine::LogType t, const std::string& m) {
            // Ordinary log lines are dropped; what remains are the complaints the tests look for.
            if (t != engine::LogType::Log) logged.push_back(m);
        });
    }
    void TearDown() override {
        // The hook captures this fixture, so it has to go before the fixture is destroyed, or
        // later log lines would call into a dead object.
        engine::RemoveLogHook(hook_);
        LanguageService::Unload();
        StateTest::TearDown();
    }
    // Writes one text file where the service looks for the language. The stream is a temporary,
    // closed at the end of its statement, so the file is complete when the service reads it. The
    // name without ".json" is what Files lists and GetFromFile expects.
    void Texts(const std::string& language, const std::string& file, const std::string& json) {
        fs::path dir = assets / "Localization" / language;
        fs::create_directories(dir);
        std::ofstream(dir / (file + ".json")) << json;
    }
    // Matches a whole line exactly, including trailing blanks such as the one after "NOPE " in the
    // missing-key message.
    bool Logged(const std::string& line) const {
        for (auto& l : logged)
            if (l == line) return true;
        return false;
    }
    std::vector<std::string> logged;
    int hook_ = 0;
};

TEST_F(LanguageServiceTest, TheFirstFileLoadedWinsADuplicateKey) {
    Texts("English", "Alpha", R"({"Shared": "from alpha", "OnlyA": "a"})");
    // Both files define "Shared". The lookup by key alone uses one joint table, where Alpha came
    // first and wins; each file also keeps its own table, so Beta's value can still be reached by
    // naming the file.
    Texts("English", "Beta", R"({"Shared": "from beta", "OnlyB": "b"})");
    state::MPlayerPrefs::SetLanguage("English");
    LanguageService::ReadJsonFiles();
    EXPECT_EQ(LanguageService::Files, (std::vector<std::string>{"Alpha", "Beta"}));
    EXPECT_EQ(LanguageService::GetStringByKey("Shared"), "from alpha");
    EXPECT_EQ(LanguageService::GetFromFile("Beta", "Shared"), "from beta");
    EXPECT_EQ(LanguageService::GetStringByKey("OnlyB"), "b");
    // The warning names the file whose value lost, not the one that won.
    EXPECT_TRUE(Logged("Duplicate string : Beta : Shared"));
}

TEST_F(LanguageServiceTest, MembersAreReadInFileOrderWithFreeTextKeys) {
    // The raw string needs the delimiter j, because the key "Guild10(Level1)" contains a bracket
    // followed by a quote, which would end a plain raw string.
    Texts("English", "Guide", R"j({"Guild10(Level1)": "first", "Level XXX": "Level {0}", "a": "x", "a": "y"})j");
    state::MPlayerPrefs::SetLanguage("English");
    // No ReadJsonFiles here: after Unload, the first lookup has to load the texts by itself.
    EXPECT_EQ(LanguageService::GetStringByKey("Guild10(Level1)"), "first");
    EXPECT_EQ(LanguageService::GetStringByKey("Level XXX"), "Level {0}");
    // The later member of a file replaces the earlier one in the file's table.
    EXPECT_EQ(LanguageService::GetFromFile("Guide", "a"), "y");
}

TEST_F(LanguageServiceTest, MissingKeysAndFilesFallBackWithAWarning) {
    Texts("English", "Common", R"({"FREE": "Free"})");
    state::MPlayerPrefs::SetLanguage("English");
    // Without a fallback argument the answer is empty text; GetFromFile below returns the words it
    // was given.
    EXPECT_EQ(LanguageService::GetStringByKey("NOPE"), "");
    EXPECT_TRUE(Logged("Localization Key Not Found English : NOPE "));
    EXPECT_EQ(LanguageService::GetFromFile("Common", "NOPE", "scene words"), "scene words");
    EXPECT_TRUE(Logged("Localization Key Not Found : NOPE"));
    // "FREE" does exist in Common, but a lookup by file does not search the others, so the
    // fallback is used and the missing file is what gets logged.
    EXPECT_EQ(LanguageService::GetFromFile("Shop", "FREE", "scene words"), "scene words");
    EXPECT_TRUE(Logged("Localization File Not Found : Shop"));
}

TEST_F(LanguageServiceTest, NoFilesForTheLanguageLogsAnErrorAndEveryLookupFallsBack) {
    Texts("English", "Common", R"({"FREE": "Free"})");
    // English texts are present, yet they must not be used for a chosen language that has no files
    // of its own.
    state::MPlayerPrefs::SetLanguage("Klingon");
    LanguageService::ReadJsonFiles();
    EXPECT_TRUE(Logged("Localization Files Not Found : Klingon"));
    EXPECT_TRUE(LanguageService::Files.empty());
    EXPECT_EQ(LanguageService::GetStringByKey("FREE"), "");
}

TEST_F(LanguageServiceTest, BeforeALanguageIsChosenTheTextsAreEnglish) {
    Texts("English", "Common", R"({"FREE": "Free"})");
    // Neither a language nor a load has been requested, so this one call must both settle on
    // English and read its files.
    EXPECT_EQ(LanguageService::GetStringByKey("FREE"), "Free");
    EXPECT_EQ(LanguageService::GetFromFile("Common", "FREE"), "Free");
}

TEST_F(LanguageServiceTest, AFileThatIsNotAJsonObjectIsSkipped) {
    Texts("English", "Broken", R"({"FREE": )");
    // Valid JSON but an array, while Broken ends in the middle of a member. Neither may appear in
    // Files or keep Good from loading.
    Texts("English", "List", R"(["FREE", "Free"])");
    Texts("English", "Good", R"({"FREE": "Free", "Count": 3})");
    state::MPlayerPrefs::SetLanguage("English");
    LanguageService::ReadJsonFiles();
    EXPECT_EQ(LanguageService::Files, (std::vector<std::string>{"Good"}));
    EXPECT_EQ(LanguageService::GetStringByKey("FREE"), "Free");
    // A skipped file counts as missing, so the caller's fallback comes back.
    EXPECT_EQ(LanguageService::GetFromFile("Broken", "FREE", "-"), "-");
    // A member whose value is not text is left out.
    EXPECT_EQ(LanguageService::GetFromFile("Good", "Count", "-"), "-");
}

TEST_F(LanguageServiceTest, ArabicAnswersAreShapedOtherLanguagesUnchanged) {
    // The word carries vowel marks, so the test also covers how shaping treats them, not just the
    // letter forms.
    Texts("Arabic", "Common", R"({"Book": "كَتَبَ"})");
    Texts("English", "Common", R"({"Book": "Book"})");
    state::MPlayerPrefs::SetLanguage("Arabic");
    LanguageService::ReadJsonFiles();
    // Both keep the marks as combining marks after their letters.
    EXPECT_EQ(LanguageService::GetStringByKey("Book"), presentation::ShapeArabic("كَتَبَ", {true, true, false}));
    EXPECT_EQ(LanguageService::GetFromFile("Common", "Book"), presentation::ShapeArabic("كَتَبَ", {true, true, false}));
    // Guards the two comparisons above: they would also hold if ShapeArabic returned its input
    // unchanged.
    EXPECT_NE(LanguageService::GetStringByKey("Book"), "كَتَبَ");
    state::MPlayerPrefs::SetLanguage("English");
    // The tables belong to the language that was read, so they are read again after the change;
    // the Arabic entry must then be gone and English come back as written.
    LanguageService::ReadJsonFiles();
    EXPECT_EQ(LanguageService::GetStringByKey("Book"), "Book");
    EXPECT_EQ(LanguageService::GetFromFile("Common", "Book"), "Book");
}

TEST_F(LanguageServiceTest, ASceneTextTakesItsWordsOrKeepsTheScenesOwn) {
    Texts("English", "Start", R"({"Play": "Play now"})");
    state::MPlayerPrefs::SetLanguage("English");
    engine::Engine e;
    engine::Node* n = e.sceneRoot().AddChild("Label");
    auto* text = n->AddComponent<engine::Text>();
    // The label's own words differ from the file's "Play now", so the check below can tell whether
    // they were replaced.
    text->text = "Play";
    auto* lt = n->AddComponent<presentation::LanguageText>();
    lt->File = "Start";
    lt->Key = "Play";
    engine::Node* m = e.sceneRoot().AddChild("Other");
    auto* other = m->AddComponent<engine::Text>();
    other->text = "Keep me";
    auto* missing = m->AddComponent<presentation::LanguageText>();
    // Its key exists in Start, but not in this file, so the scene's "Keep me" has to stay rather
    // than turn empty.
    missing->File = "NoSuchFile";
    missing->Key = "Play";
    // File and Key are set after the components are added, so the texts are judged only after a
    // frame has run.
    e.Step();
    EXPECT_EQ(text->text, "Play now");
    EXPECT_EQ(other->text, "Keep me");
    EXPECT_FALSE(text->rightToLeft);
}

TEST_F(LanguageServiceTest, EachLanguageGetsItsFont) {
    // Three groups of languages have a font of their own; Finnish and Vietnamese stand for those
    // without an entry, which get the same font as English.
    const std::pair<const char*, const char*> table[] = {
        {"Russian", "GenJyuuGothic-Bold"},   {"Japanese", "GenJyuuGothic-Bold"}, {"Polish", "GenJyuuGothic-Bold"},
        {"Czech", "AvenirNextLTPro-Demi"},   {"Hungarian", "AvenirNextLTPro-Demi"},
        {"Swedish", "AvenirNextLTPro-Demi"}, {"Korean", "Arial-Unicode-Bold"},   {"Thai", "Arial-Unicode-Bold"},
        {"Hindi", "Avenir Next Bold"},       {"Arabic", "Avenir Next Bold"},     {"English", "ARLRDBD"},
        {"Finnish", "ARLRDBD"},              {"Vietnamese", "ARLRDBD"},          {"", "ARLRDBD"},
    };
    for (auto& [language, font] : table) EXPECT_EQ(presentation::TextFont::FontFor(language), font) << language;

    // Stored before the frame runs, because TextFont is given no language here and has to take the
    // current one from the preferences.
    state::MPlayerPrefs::SetLanguage("Korean");
    engine::Engine e;
    engine::Node* n = e.sceneRoot().AddChild("Label");
    auto* text = n->AddComponent<engine::Text>();
    n->AddComponent<presentation::TextFont>();
    e.Step();
    EXPECT_EQ(text->font, "Arial-Unicode-Bold");
    EXPECT_TRUE(presentation::TextFont::fontsLoaded());
}

}  // namespace
