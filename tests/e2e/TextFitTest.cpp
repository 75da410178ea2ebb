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

// How far a text keeps from the screen's sides, in canvas units.
constexpr float kMargin = 16;

struct Box {
    float x0, y0, x1, y1;
};

Box BoxOf(const json& r) {
    float x = r[0], y = r[1], w = r[2], h = r[3];
    return {x, y, x + w, y + h};
}

// The panel (or bar) a node belongs to: its canvas and first node below it.
std::string Group(const std::string& path) {
    size_t slash = path.find('/');
    return path.substr(0, slash);
}

// What is wrong with one laid-out text, "" when nothing.
std::string Fault(const json& t, const json& dump) {
    std::ostringstream out;
    const std::string path = t["path"];
    int floor = std::min(kFloor, t["fontSize"].get<int>());
    if (t["px"].get<int>() < floor) out << " shrinks to " << t["px"] << " (floor " << floor << ")";
    if (t["width"].get<float>() > t["boxW"].get<float>() + 1 || t["height"].get<float>() > t["boxH"].get<float>() + 1)
        out << " overflows: " << t["width"] << "x" << t["height"] << " in " << t["boxW"] << "x" << t["boxH"];
    if (t["missing"].get<int>() != 0) out << " misses " << t["missing"] << " glyphs";
    // Scrolled out of a masked view, where a text lies does not count.
    if (!t.value("clipped", false)) {
        Box b = BoxOf(t["rect"]);
        const json& screen = dump["textCanvases"][path.substr(0, path.find(':'))];
        if (b.x0 < kMargin - 0.5f || b.x1 > screen[0].get<float>() - kMargin + 0.5f)
            out << " leaves less than " << kMargin << " to the screen's side: x " << b.x0 << " to " << b.x1;
        for (const auto& button : dump["textButtons"]) {
            const std::string bp = button["path"];
            if (Group(bp) != Group(path) || path.rfind(bp + "/", 0) == 0) continue;
            // Buttons that take turns in one place are checked as they show; a
            // panel's close button whether it shows or not.
            bool close = bp.size() >= 6 && bp.compare(bp.size() - 6, 6, "/Close") == 0;
            if (!close && !(button["shown"].get<bool>() && t["shown"].get<bool>())) continue;
            Box o = BoxOf(button["rect"]);
            if (close) o = {o.x0 - kMargin, o.y0 - kMargin, o.x1 + kMargin, o.y1 + kMargin};
            float w = std::min(b.x1, o.x1) - std::max(b.x0, o.x0), h = std::min(b.y1, o.y1) - std::max(b.y0, o.y0);
            if (w > 2 && h > 2) out << " runs under " << bp;
        }
    }
    return out.str();
}

void PrintTo(const Language& l, std::ostream* os) { *os << l.name; }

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
    // A new player starts in play and lets the clock run down to the time-out
    // guide; the next start opens the start screen.
    ASSERT_EQ(run.PlayText("pref TestGuide int 0\npref \"Show Guide First\" int 1\nwait 3\ndump play.json\n"
                           "wait 88\ndump timeout.json\nquit\n",
                           args),
              0)
        << run.Out();
    ASSERT_EQ(run.PlayText("wait 3\ndump start.json\nquit\n", args), 0) << run.Out();
    int checked = 0;
    for (const char* screen : {"play", "timeout", "start"}) {
        json dump = run.Dump(screen);
        ASSERT_TRUE(dump.contains("texts")) << screen << "\n" << run.Out();
        EXPECT_EQ(dump["language"], lang.name) << screen;
        for (const auto& t : dump["texts"]) {
            std::string fault = Fault(t, dump);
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

namespace {

// The how-to-play rows: left to right the icon comes first, right to left the
// description reads from the right edge and its icon sits beyond it.
TEST(TextDirection, RightToLeftHowToPlayRowsHaveTheirIconsOnTheRight) {
    if (!HeadlessGame::ContentBuilt()) GTEST_SKIP() << "no built content (run `make content` first)";
    for (const Language lang : {Language{"English", "en_US"}, Language{"Arabic", "ar_SA"}}) {
        SCOPED_TRACE(lang.name);
        HeadlessGame run(std::string("textdir_") + lang.name);
        ASSERT_EQ(run.PlayText("wait 4\ndump howto.json\nquit\n", {"--set", std::string("locale=") + lang.locale}), 0)
            << run.Out();
        json dump = run.Dump("howto");
        int rows = 0;
        for (const auto& t : dump["texts"]) {
            const std::string key = t.value("key", std::string());
            if (key != "Help_Hint" && key != "Help_Time" && key != "Help_Skip") continue;
            if (!t["shown"].get<bool>()) continue;
            Box b = BoxOf(t["rect"]);
            // The row spans 140 to 940; the icon takes 120 of one end.
            if (std::string(lang.name) == "Arabic") {
                EXPECT_GT(b.x1, 540 + 200) << key;
                EXPECT_LT(b.x1, 940 - 110) << key;
            } else {
                EXPECT_LT(b.x0, 540 - 200) << key;
                EXPECT_GT(b.x0, 140 + 110) << key;
            }
            ++rows;
        }
        EXPECT_EQ(rows, 3);
    }
}

}  // namespace
