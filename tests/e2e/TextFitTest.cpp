// The real binary, headless, in each of the 23 languages: every text of the
// play screen (with all its panels) and of the start screen, as the game lays
// it out, fits its label at a readable size and has every glyph.
#include <gtest/gtest.h>

#include <sstream>

#include "support/HeadlessGame.h"

using nlohmann::json;
using testsupport::HeadlessGame;

namespace {

// The smallest size a text may shrink to, in canvas units (12 px on the
// 540 × 960 window); a text designed smaller keeps its own size.
constexpr int kFloor = 24;

struct Language {
    const char* name;
    const char* locale;
};

const Language kLanguages[] = {
    {"English", "en_US"},   {"German", "de_DE"},    {"French", "fr_FR"},    {"Spanish", "es_ES"},
    {"Portuguese", "pt_BR"}, {"Italian", "it_IT"},  {"Dutch", "nl_NL"},     {"Danish", "da_DK"},
    {"Norwegian", "nb_NO"}, {"Swedish", "sv_SE"},   {"Finnish", "fi_FI"},   {"Hungarian", "hu_HU"},
    {"Czech", "cs_CZ"},     {"Arabic", "ar_SA"},    {"Indonesian", "id_ID"}, {"Turkish", "tr_TR"},
    {"Japanese", "ja_JP"},  {"Korean", "ko_KR"},    {"Hindi", "hi_IN"},     {"Polish", "pl_PL"},
    {"Russian", "ru_RU"},   {"Thai", "th_TH"},      {"Vietnamese", "vi_VN"},
};

// What is wrong with one laid-out text, "" when nothing.
std::string Fault(const json& t) {
    std::ostringstream out;
    int floor = std::min(kFloor, t["fontSize"].get<int>());
    if (t["px"].get<int>() < floor) out << " shrinks to " << t["px"] << " (floor " << floor << ")";
    if (t["width"].get<float>() > t["boxW"].get<float>() + 1 || t["height"].get<float>() > t["boxH"].get<float>() + 1)
        out << " overflows: " << t["width"] << "x" << t["height"] << " in " << t["boxW"] << "x" << t["boxH"];
    if (t["missing"].get<int>() != 0) out << " misses " << t["missing"] << " glyphs";
    return out.str();
}

class TextFit : public ::testing::TestWithParam<Language> {
protected:
    void SetUp() override {
        if (!HeadlessGame::ContentBuilt()) GTEST_SKIP() << "no built content (run `make content` first)";
    }
};

TEST_P(TextFit, EveryLabelFitsAtAReadableSizeWithEveryGlyph) {
    const Language& lang = GetParam();
    HeadlessGame run(std::string("textfit_") + lang.name);
    const std::vector<std::string> args = {"--set", std::string("locale=") + lang.locale};
    // A new player starts in play (the how-to-play panel over it), the next
    // start opens the start screen.
    ASSERT_EQ(run.PlayText("wait 4\ndump play\nquit\n", args), 0) << run.Out();
    ASSERT_EQ(run.PlayText("wait 3\ndump start\nquit\n", args), 0) << run.Out();
    int checked = 0;
    for (const char* screen : {"play", "start"}) {
        json dump = run.Dump(screen);
        ASSERT_TRUE(dump.contains("texts")) << screen << "\n" << run.Out();
        EXPECT_EQ(dump["language"], lang.name) << screen;
        for (const auto& t : dump["texts"]) {
            std::string fault = Fault(t);
            EXPECT_EQ(fault, "") << screen << " " << t["path"].get<std::string>() << " "
                                 << t.value("key", std::string()) << " \"" << t["text"].get<std::string>() << "\"";
            ++checked;
        }
    }
    EXPECT_GT(checked, 100);
}

INSTANTIATE_TEST_SUITE_P(AllLanguages, TextFit, ::testing::ValuesIn(kLanguages),
                         [](const ::testing::TestParamInfo<Language>& info) { return std::string(info.param.name); });

}  // namespace
