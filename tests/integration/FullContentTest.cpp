// The full content of the build folder (made by `make content` before the
// tests): the validator passes, and the content server answers for every
// file the lists name.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>

#include "engine/Settings.h"
#include "state/LevelFormat.h"
#include "state/TextJiami.h"
#include "support/ContentTestKit.h"

namespace fs = std::filesystem;
using namespace testkit;

namespace {

fs::path Built() { return fs::path(QUIBBLY_BINARY_DIR); }

class FullContentTest : public ::testing::Test {
protected:
    // Without built content the tests are skipped, not failed. GoogleTest leaves out the test body
    // after a skip in SetUp, so the tests can rely on both folders being there.
    void SetUp() override {
        if (!fs::is_directory(Built() / "assets") || !fs::is_directory(Built() / "server"))
            GTEST_SKIP() << "no built content in " << Built() << " (run `make content` first)";
    }
};

TEST_F(FullContentTest, ValidatorPasses) {
    RunResult v = RunContentTool({"validate", Built().string()});
    EXPECT_EQ(v.exitCode, 0) << v.out;
    EXPECT_EQ(v.out, "");
}

// The build report's difficulty figure: a gentle start, a climb without steps
// across the main levels, special levels where the main levels around them
// stand, and every album climbing from its first picture to its last.
TEST_F(FullContentTest, DifficultyClimbsAsDesigned) {
    std::istringstream csv(ReadAll(Built() / "report/levels.csv"));
    std::string line;
    std::getline(csv, line);
    // The code below picks its columns by number, so the header is compared in full first. A moved
    // or added column stops the test here and cannot feed wrong figures into it.
    ASSERT_EQ(line, "list,position,id,ramp,difficulty,items,short_side_px,changes");
    std::vector<double> main, mainRamp;
    std::map<int, double> special;
    std::map<std::string, std::vector<double>> albums;
    std::vector<double> things;
    std::map<std::string, std::vector<double>> lateThings;  // theme: things of main levels 201 to 300
    while (std::getline(csv, line)) {
        std::vector<std::string> f;
        std::stringstream ss(line);
        std::string cell;
        while (std::getline(ss, cell, ',')) f.push_back(cell);
        // getline yields no cell after a closing comma, so a row whose last field is empty has 7
        // cells and is refused too.
        ASSERT_EQ(f.size(), 8u) << line;
        double figure = std::stod(f[4]);
        // The smallest side is 921 * 6 / 70 = 78.943 pixels. The allowance of 0.05 covers rounding
        // to one decimal, so a reported 78.9 passes.
        EXPECT_GE(std::stod(f[6]), 921 * 6.0 / 70 - 0.05) << line;
        // The rows must come in level order, because main[i] is taken as level i + 1 from here on.
        // The level is added before the size is tested, so "over 200" begins with level 201. Its
        // theme is whatever follows the last underscore of the id. Rows of main2 are left out, so
        // that they are not taken for an album.
        if (f[0] == "main") {
            main.push_back(figure);
            mainRamp.push_back(std::stod(f[3]));
            things.push_back(std::stod(f[5]));
            if (main.size() > 200) lateThings[f[2].substr(f[2].rfind('_') + 1)].push_back(things.back());
        } else if (f[0] == "special") special[std::stoi(f[1])] = figure;
        else if (f[0] != "main2") albums[f[0]].push_back(figure);
    }
    // The ranges below index up to 300, so the counts have to be certain before any mean is taken.
    ASSERT_EQ(main.size(), 300u);
    ASSERT_EQ(special.size(), 12u);
    ASSERT_EQ(albums.size(), 5u);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(mainRamp[static_cast<std::size_t>(i)], 0) << "level " << i + 1;
    // Averages the half-open range from "from" up to, but not including, "to". The range must not
    // be empty, as the sum is divided by its length.
    auto mean = [&](const std::vector<double>& v, std::size_t from, std::size_t to) {
        double sum = 0;
        for (std::size_t i = from; i < to; ++i) sum += v[i];
        return sum / static_cast<double>(to - from);
    };
    // Running means over 30 levels: no fall and no leap from one to the next.
    double first = mean(main, 0, 30), last = mean(main, 270, 300);
    EXPECT_GT(last, first + 20);
    // Compares neighbouring blocks that do not overlap: levels 1 to 30 with 31 to 60, and so on up
    // to 271 to 300. A block may lie less than 3 below the one before it and less than 12 above
    // it.
    for (std::size_t b = 30; b < 300; b += 30) {
        double before = mean(main, b - 30, b), here = mean(main, b, b + 30);
        EXPECT_GT(here, before - 3) << "levels " << b + 1 << " on";
        EXPECT_LT(here, before + 12) << "levels " << b + 1 << " on";
    }
    // Late scenes carry several times the start's detail, indoors, in space
    // and under the sea as in open country.
    double early = mean(things, 0, 10);
    EXPECT_LT(early, 25);
    for (const char* theme : {"room", "toys", "pets", "kitchen", "space", "sea", "meadow", "forest"}) {
        // operator[] makes an empty entry for a theme that never occurred, and this check stops it
        // before mean would divide by zero.
        ASSERT_FALSE(lateThings[theme].empty()) << theme;
        // With an average of 20 things in the first ten levels, each theme would have to average
        // more than 80 in the last hundred.
        EXPECT_GT(mean(lateThings[theme], 0, lateThings[theme].size()), 4 * early) << theme;
    }
    // Special level k is measured against the twenty main levels around level 10 * k: levels 1 to
    // 20 for k = 1, levels 111 to 130 for k = 12. Positions must start at 1, since at - 10 is
    // unsigned and would wrap round for 0.
    for (const auto& [k, figure] : special) {
        std::size_t at = static_cast<std::size_t>(10 * k);
        double around = mean(main, at - 10, std::min<std::size_t>(300, at + 10));
        EXPECT_NEAR(figure, around, 18) << "special level " << k;
    }
    for (const auto& [album, figures] : albums) {
        ASSERT_EQ(figures.size(), 12u) << album;
        // Compares the last four pictures with the first four, so single pictures within an album
        // may still go down.
        EXPECT_GT(mean(figures, 8, 12), mean(figures, 0, 4) + 8) << album;
    }
}

TEST_F(FullContentTest, ServerAnswersForEveryListedFile) {
    fs::path server = Built() / "server";
    fs::path game = server / "WordServer/Quibbly";
    ASSERT_TRUE(engine::Settings::Get().LoadFile((Built() / "assets/settings.json").string()));
    std::vector<std::string> ids;
    // Only the .txt files are lists; LevelUpdate.json lies in the same folder and must not be
    // parsed as one. The album lists have to be added from assets/, where they are stored
    // ciphered.
    for (auto& e : fs::directory_iterator(game / "levelUpdate"))
        if (e.path().extension() == ".txt")
            for (auto& id : state::ParsePictureList(ReadAll(e.path()))) ids.push_back(id);
    for (const char* album : {"Pet", "Birthday", "Nature", "Vector", "Sweets"})
        for (auto& id : state::ParsePictureList(
                 state::TextJiami::Decrypt(ReadAll(Built() / "assets" / (std::string(album) + ".txt")))))
            ids.push_back(id);
    // A level can be named by more than one list, as Main and Main2 share levels. unique removes
    // only neighbouring duplicates, so the sort has to come first.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    ASSERT_GT(ids.size(), 300u);

    std::vector<std::string> paths = {"/WordServer/Quibbly.json", "/WordServer/Quibbly/levelUpdate/LevelUpdate.json"};
    for (auto& e : fs::directory_iterator(game / "levelUpdate"))
        paths.push_back("/WordServer/Quibbly/levelUpdate/" + e.path().filename().string());
    for (const auto& id : ids) {
        paths.push_back("/WordServer/Quibbly/webp/" + id + ".webp");
        paths.push_back("/WordServer/Quibbly/webp/" + id + "-Modified.webp");
        paths.push_back("/WordServer/Quibbly/levelConfig/" + id + ".txt");
    }
    ContentServer srv(server);
    int bad = 0;
    for (const auto& p : paths) {
        HttpResponse r = HttpGet(srv.port(), p);
        std::error_code ec;
        // The leading slash is cut off because joining an absolute path with "/" would discard the
        // server folder. The overload with an error code makes a listed file that is missing on
        // disk count as a bad answer and not end the test with an exception.
        std::uintmax_t size = fs::file_size(server / p.substr(1), ec);
        bool ok = !ec && r.status == 200 && r.body.size() == size && r.headers["content-length"] == std::to_string(size);
        // bad goes up for each failure, but only the first ten are printed, so that a broken
        // server does not flood the output with hundreds of lines.
        if (!ok && ++bad <= 10) ADD_FAILURE() << p << " answered " << r.status;
    }
    EXPECT_EQ(bad, 0);
}

}  // namespace
