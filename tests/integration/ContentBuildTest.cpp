// The content build (--small) and the validator: a clean tree passes, the same
// seed gives the same bytes, and a damaged tree is refused line by line.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/Settings.h"
#include "state/LevelFormat.h"
#include "state/TextJiami.h"
#include "support/ContentTestKit.h"

namespace fs = std::filesystem;
using namespace testkit;

namespace {

// Drops empty lines, so a trailing newline or a blank line adds nothing to the counts that the
// report test compares.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty()) out.push_back(line);
    return out;
}

// The tests share one small tree, which comes from SharedSmallTree and is not deleted here. A test
// that needs a changed tree must work on a copy or a fresh build under tmp_, because a write into
// Tree() would reach the tests that run after it.
class ContentBuildTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        tmp_ = new TempDir("content");
        // An exception is turned into a failed RunResult here, so that SetUp can report its text
        // as an ordinary test failure in each test of the suite.
        try {
            tree_ = SharedSmallTree();
            built_.exitCode = 0;
        } catch (const std::exception& e) {
            built_.exitCode = 1;
            built_.err = e.what();
        }
        engine::Settings::Get().LoadFile((SourceDir() / "config/settings.json").string());
    }
    static void TearDownTestSuite() {
        delete tmp_;
        tmp_ = nullptr;
    }
    // A fatal failure in SetUp makes GoogleTest leave out the test body, so no test runs on a tree
    // that was not built.
    void SetUp() override { ASSERT_EQ(built_.exitCode, 0) << built_.err; }

    static fs::path Tree() { return tree_; }
    static fs::path Game(const fs::path& t) { return t / "server/WordServer/Quibbly"; }
    // Reads a server-side list, which is plain text. The built-in lists under assets/ are ciphered
    // and have to go through TextJiami::Decrypt first.
    static std::vector<std::string> List(const fs::path& t, const std::string& file) {
        return state::ParsePictureList(ReadAll(Game(t) / "levelUpdate" / file));
    }

    // Created and deleted once for the suite. Tests put their own trees under it with different
    // names (b, c, damaged), so that they don't meet.
    static TempDir* tmp_;
    static RunResult built_;
    static fs::path tree_;
};

TempDir* ContentBuildTest::tmp_ = nullptr;
RunResult ContentBuildTest::built_;
fs::path ContentBuildTest::tree_;

TEST_F(ContentBuildTest, BuiltTreeValidates) {
    // The validator's contract on a good tree is exit code 0 and no output at all. Both are
    // checked, since a stray line with a zero exit code would also be wrong.
    RunResult v = RunContentTool({"validate", Tree().string()});
    EXPECT_EQ(v.exitCode, 0) << v.out;
    EXPECT_EQ(v.out, "");
}

TEST_F(ContentBuildTest, TreeHoldsEveryPartInItsPlace) {
    fs::path t = Tree();
    for (const char* f : {"assets/PictureList.txt", "assets/Special.txt", "assets/NewPictureList.txt", "assets/Pet.txt",
                          "assets/Birthday.txt", "assets/Nature.txt", "assets/Vector.txt", "assets/Sweets.txt",
                          "assets/Level/webp/231a.webp", "assets/Level/webp/231b.webp", "assets/settings.json",
                          "server/WordServer/Quibbly.json", "server/WordServer/Quibbly/levelUpdate/LevelUpdate.json",
                          "server/WordServer/Quibbly/levelUpdate/Main.txt", "server/WordServer/Quibbly/levelUpdate/Main2.txt",
                          "server/WordServer/Quibbly/levelUpdate/Special.txt"})
        EXPECT_TRUE(fs::is_regular_file(t / f)) << f;
    EXPECT_TRUE(fs::is_directory(t / "server/WordServer/CrossPromote_Quibbly"));
    EXPECT_EQ(ReadAll(t / "assets/settings.json"), ReadAll(SourceDir() / "config/settings.json"));

    // Main and Main2 must have the same length, because they are compared position by position.
    // The bool result adds 0 or 1, so changed is the number of positions at which Main2 names
    // another level, and the report count below uses it again.
    auto main = List(t, "Main.txt"), main2 = List(t, "Main2.txt"), special = List(t, "Special.txt");
    ASSERT_EQ(main.size(), main2.size());
    int changed = 0;
    for (std::size_t i = 0; i < main.size(); ++i) changed += main[i] != main2[i];
    EXPECT_GE(changed, 1);
    // Built in: main levels (all of the small set lie below 150) and special level 1 only.
    for (const auto& id : main) {
        EXPECT_TRUE(fs::exists(t / "assets/Level/webp" / (id + "-Modified.webp"))) << id;
        EXPECT_TRUE(fs::exists(t / "assets/LevelData/pos" / (id + ".txt"))) << id;
    }
    // Lists count from 0 and levels from 1: special[0] is special level 1, which is built in, and
    // special[1] is level 2, whose pictures lie only in the server folder.
    EXPECT_TRUE(fs::exists(t / "assets/Level/webp" / (special[0] + ".webp")));
    EXPECT_FALSE(fs::exists(t / "assets/Level/webp" / (special[1] + ".webp")));
    EXPECT_TRUE(fs::exists(Game(t) / "webp" / (special[1] + "-Modified.webp")));

    // Built-in lists are the server lists, ciphered.
    EXPECT_EQ(state::TextJiami::Decrypt(ReadAll(t / "assets/PictureList.txt")), ReadAll(Game(t) / "levelUpdate/Main.txt"));
    // The strict parser returns false for text it does not accept, so a wrong decryption stops the
    // test here before petIds is used.
    std::string pet = state::TextJiami::Decrypt(ReadAll(t / "assets/Pet.txt"));
    std::vector<std::string> petIds;
    ASSERT_TRUE(state::ParsePictureListStrict(pet, petIds));
    ASSERT_FALSE(petIds.empty());
    for (const auto& id : petIds) EXPECT_TRUE(fs::exists(t / "assets/Level/webp" / (id + "-Thumbnail.webp"))) << id;

    // The build report: a line for every level, album pictures climbing the ramp.
    auto report = Lines(ReadAll(t / "report/levels.csv"));
    ASSERT_FALSE(report.empty());
    // One header line, one row for each main level, one for each position where Main2 differs, one
    // for each special level, and five albums that are each taken to be as long as Pet. With 10
    // main levels, 1 changed, 2 special and 2 pictures an album that makes 1 + 10 + 1 + 2 + 10 =
    // 24.
    EXPECT_EQ(report.size(), 1 + main.size() + changed + special.size() + 5 * petIds.size());
    // The leading newline ties the match to the start of a row. The fields are list, position, id
    // and ramp, so the second Pet picture must stand at 0.750 on the ramp.
    EXPECT_NE(ReadAll(t / "report/levels.csv").find("\nPet,2," + petIds[1] + ",0.750,"), std::string::npos);
    EXPECT_NE(ReadAll(t / "report/summary.txt").find("under 64 px 0"), std::string::npos);

    // On a json value that is not const, operator[] adds a null for a missing key. A missing entry
    // therefore shows up as a failed comparison and not as an exception.
    auto manifest = nlohmann::json::parse(ReadAll(Game(t) / "levelUpdate/LevelUpdate.json"));
    EXPECT_EQ(manifest["LevelUpdate"]["Main"]["FileName"], "Main.txt");
    EXPECT_EQ(manifest["LevelUpdate"]["Special"]["FileName"], "Special.txt");
    EXPECT_EQ(manifest["LevelUpdate"]["Main"]["LevelDownload"], 10);
    auto prompt = nlohmann::json::parse(ReadAll(t / "server/WordServer/Quibbly.json"));
    ASSERT_TRUE(prompt["Update"]["Type"].is_array());
    for (auto& rule : prompt["Update"]["Type"]) EXPECT_EQ(rule["RemindVersion"], "");
}

// Run from a folder without config/: help prints the commands, and a build
// still finds the settings from the tool's own place.
TEST_F(ContentBuildTest, ToolWorksFromAnyFolder) {
    // The second argument of RunContentTool is the folder the tool is run from. This one is new
    // and empty, so nothing can be found by a path relative to it.
    TempDir elsewhere("content-cwd");
    for (const char* help : {"help", "--help"}) {
        RunResult r = RunContentTool({help}, elsewhere.path());
        EXPECT_EQ(r.exitCode, 0) << help;
        for (const char* part : {"usage: quibbly-content", "build --out DIR", "validate DIR", "serve", "contact-sheet"})
            EXPECT_NE(r.out.find(part), std::string::npos) << help << " lacks " << part << ":\n" << r.out;
    }
    // Exit code 2 stands for a wrong command line. It differs from 1, which validate gives for a
    // tree with faults.
    EXPECT_EQ(RunContentTool({"no-such-command"}, elsewhere.path()).exitCode, 2);
    fs::path out = elsewhere.path() / "tree";
    // With --only settings the build is limited to that part. Its output must be a byte-for-byte
    // copy of the source settings, which shows that the tool found them without help from the
    // current folder.
    RunResult b = RunContentTool({"build", "--out", out.string(), "--only", "settings"}, elsewhere.path());
    ASSERT_EQ(b.exitCode, 0) << b.err;
    EXPECT_EQ(ReadAll(out / "assets/settings.json"), ReadAll(SourceDir() / "config/settings.json"));
}

// Compares a fresh build with the shared tree, so the seed and the --small option here have to
// agree with the ones the shared tree was made with.
TEST_F(ContentBuildTest, SameSeedGivesTheSameBytes) {
    fs::path b = tmp_->path() / "b";
    ASSERT_EQ(RunContentTool({"build", "--out", b.string(), "--seed", "1", "--small"}).exitCode, 0);
    std::vector<std::string> files;
    // The file "complete" is left out because it belongs to the shared tree only; the fresh build
    // is counted below without such an exception. Paths are stored relative to the tree so that
    // they can be looked up in both.
    for (auto& e : fs::recursive_directory_iterator(Tree()))
        if (e.is_regular_file() && e.path().filename() != "complete") files.push_back(fs::relative(e.path(), Tree()).string());
    std::size_t other = 0;
    for (auto& e : fs::recursive_directory_iterator(b)) other += e.is_regular_file();
    // Equal counts close the gap that the loop below leaves: it walks only the shared tree's
    // files, so an extra file in b would go unnoticed there.
    EXPECT_EQ(files.size(), other);
    for (const auto& f : files) EXPECT_EQ(ReadAll(Tree() / f), ReadAll(b / f)) << f;
    fs::remove_all(b);
}

TEST_F(ContentBuildTest, OtherSeedGivesOtherPictures) {
    fs::path c = tmp_->path() / "c";
    ASSERT_EQ(RunContentTool({"build", "--out", c.string(), "--seed", "2", "--small", "--only", "levels"}).exitCode, 0);
    auto a = List(Tree(), "Main.txt"), b = List(c, "Main.txt");
    ASSERT_EQ(a.size(), b.size());
    // Counts positions where both seeds give the same level id and also the same picture bytes.
    // Positions with different ids are passed over, as their pictures belong to different levels.
    int same = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] == b[i]) same += ReadAll(Game(Tree()) / "webp" / (a[i] + ".webp")) == ReadAll(Game(c) / "webp" / (b[i] + ".webp"));
    EXPECT_EQ(same, 0);
    fs::remove_all(c);
}

// Each damage goes to a different level so that the expected lines are exact.
TEST_F(ContentBuildTest, DamagedTreeIsRefusedWithOneLinePerFault) {
    // The damage is done to a full copy, since the other tests still need the shared tree whole.
    fs::path d = tmp_->path() / "damaged";
    fs::copy(Tree(), d, fs::copy_options::recursive);
    fs::remove(d / "complete");
    // Both lists are read before any damage. Step 9 overwrites Special.txt, but special keeps the
    // original ids for the checks below.
    auto main = List(d, "Main.txt"), special = List(d, "Special.txt");
    // Steps 2 to 5 use main[0] to main[3], and steps 1 and 9 use special[0] and special[1].
    ASSERT_GE(main.size(), 4u);
    ASSERT_GE(special.size(), 2u);
    auto cfgPath = [&](const std::string& id) { return Game(d) / "levelConfig" / (id + ".txt"); };
    // Parses a level's server configuration, lets the caller change the rows in place and writes
    // it back. The built-in copy under assets/ stays as it was, so for a built-in level each such
    // edit also brings a second line, saying that the two copies differ.
    auto rewrite = [&](const std::string& id, auto edit) {
        auto cfg = state::ParseLevelConfig(ReadAll(cfgPath(id)));
        edit(cfg.rows);
        WriteAll(cfgPath(id), state::WriteLevelConfig(cfg.rows));
    };
    // 1. a missing second picture of a server-only special level
    fs::remove(Game(d) / "webp" / (special[1] + "-Modified.webp"));
    // 2. a row too few
    rewrite(main[0], [](auto& rows) { rows.pop_back(); });
    // 3. a region moved away from its change
    rewrite(main[1], [](auto& rows) { rows[0].x = rows[0].x < 0.5 ? rows[0].x + 0.3 : rows[0].x - 0.3; });
    // 4. two regions on top of each other
    rewrite(main[2], [](auto& rows) { rows[1] = rows[0]; });
    // 5. a region too small (and so too tight for its change)
    rewrite(main[3], [](auto& rows) { rows[0].w = 0.02; });
    // 6. a damaged built-in list
    WriteAll(d / "assets/PictureList.txt", "this is not a ciphered text");
    // 7. a missing thumbnail
    fs::remove(d / "assets/Level/webp/vector_02-Thumbnail.webp");
    // 8. a second picture without its changes
    fs::copy_file(Game(d) / "webp/pet_02.webp", Game(d) / "webp/pet_02-Modified.webp", fs::copy_options::overwrite_existing);
    // 9. a server special list that no longer matches the built-in one, naming a missing level
    WriteAll(Game(d) / "levelUpdate/Special.txt", state::WritePictureList({special[0], special[1], "ghost"}));
    // 10. a region at the edge
    rewrite("nature_02", [](auto& rows) { rows[0].x = 0.01; });
    // 11. a rectangle sized by its change slid sideways by half its margin: the
    //     change still inside it, but close to its edge
    std::string slid;
    std::size_t slidRow = 0;
    // These levels are not damaged by the other steps; sweets_01 serves only as the source of the
    // copy in step 12. The first row that fits is taken: an unrotated rectangle more than one
    // pixel wider than the smallest allowed side, 921 * 6 / 70 = 78.9 pixels. Such a width comes
    // from the change and not from the minimum, so the margin around the change is the tight one.
    for (const char* id : {"birthday_02", "birthday_01", "nature_01", "sweets_01", "pet_01"}) {
        auto rows = state::ParseLevelConfig(ReadAll(cfgPath(id))).rows;
        for (std::size_t i = 0; i < rows.size() && slid.empty(); ++i)
            if (rows[i].type == 0 && rows[i].angle == 0 && rows[i].w * 921 > 921 * 6.0 / 70 + 1) {
                slid = id;
                slidRow = i;
            }
        if (!slid.empty()) break;
    }
    // Without a level to slide, the next step would rewrite a configuration with an empty id.
    ASSERT_FALSE(slid.empty());
    // x is a fraction of the 921-pixel width, so this moves the region 7 pixels to the right. Of a
    // margin of about 13.2 pixels some 6.2 remain on one side: the change is still covered, but
    // too close to the edge.
    rewrite(slid, [&](auto& rows) { rows[slidRow].x += 7.0 / 921; });
    // 12. a level that repeats another's composition (here, all of it)
    for (const char* suffix : {".webp", "-Modified.webp"})
        fs::copy_file(Game(d) / "webp" / ("sweets_01" + std::string(suffix)), Game(d) / "webp" / ("sweets_02" + std::string(suffix)),
                      fs::copy_options::overwrite_existing);
    // The configuration goes along with the two pictures, so that the regions of sweets_02 fit its
    // new changes and the repeated composition is the fault left to report.
    fs::copy_file(cfgPath("sweets_01"), cfgPath("sweets_02"), fs::copy_options::overwrite_existing);

    RunResult v = RunContentTool({"validate", d.string()});
    EXPECT_EQ(v.exitCode, 1);
    auto lines = Lines(v.out);
    // rfind with position 0 can match only at the start of the line, so prefix must open the line,
    // while part may stand anywhere in it. The default empty part is found in every line.
    auto has = [&](const std::string& prefix, const std::string& part = "") {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.rfind(prefix, 0) == 0 && l.find(part) != std::string::npos;
        });
    };
    EXPECT_TRUE(has(special[1] + ": missing server/WordServer/Quibbly/webp/" + special[1] + "-Modified.webp")) << v.out;
    EXPECT_TRUE(has(main[0] + ": 4 difference rows, expected 5")) << v.out;
    // Comes from the same edit as the line before: only the server copy lost its row.
    EXPECT_TRUE(has("built-in " + main[0] + ": configuration deciphers to a different text than the server copy")) << v.out;
    // The region was moved by 0.3 of the width towards the other half, for example from 0.2 to 0.5
    // or from 0.8 to 0.5, so x stays between 0 and 1 while the change is left uncovered.
    EXPECT_TRUE(has(main[1] + ": ", "pixels differ outside every region")) << v.out;
    // Messages count regions from 1, so rows[0] and rows[1] appear as 1 and 2.
    EXPECT_TRUE(has(main[2] + ": region 1 overlaps region 2")) << v.out;
    // A width of 0.02 is about 18 pixels of 921, far below the 78.9-pixel minimum. Only the end of
    // the message is matched, as its middle may vary.
    EXPECT_TRUE(has(main[3] + ": region 1: ", "-pixel minimum")) << v.out;
    EXPECT_TRUE(has("built-in PictureList: does not decipher")) << v.out;
    EXPECT_TRUE(has("built-in vector_02: missing assets/Level/webp/vector_02-Thumbnail.webp")) << v.out;
    // The second picture of pet_02 is now a copy of the first, so all five regions must be
    // reported with 0 changed pixels.
    for (int i = 1; i <= 5; ++i)
        EXPECT_TRUE(has("pet_02: region " + std::to_string(i) + " holds no plainly visible change (0 pixels")) << v.out;
    // The rewritten Special.txt causes two kinds of line: this one for the mismatch with the
    // built-in list, and the next for "ghost", a level that has no files.
    EXPECT_TRUE(has("built-in Special: deciphers to a different text than levelUpdate/Special.txt")) << v.out;
    EXPECT_TRUE(has("ghost: missing server/WordServer/Quibbly/webp/ghost.webp")) << v.out;
    // An x of 0.01 is about 9 pixels of 921, under the 16 that are asked for.
    EXPECT_TRUE(has("nature_02: region 1: closer than 16 pixels to the picture's edge")) << v.out;
    // slidRow counts from 0 and the message from 1. The margin is 921 / 70 = 13.157, shown as
    // 13.2.
    EXPECT_TRUE(has(slid + ": region " + std::to_string(slidRow + 1) + ": a changed pixel lies ", "under the 13.2-pixel margin"))
        << v.out;
    EXPECT_TRUE(has("sweets_02: first picture looks like sweets_01's (perceptual hash distance 0, under 8)")) << v.out;
    // Nothing else is blamed: every line names one of the damaged parts.
    std::vector<std::string> damaged = {special[1], main[0], main[1], main[2], main[3], "built-in PictureList",
                                        "built-in vector_02", "pet_02", "built-in Special", "ghost", "nature_02", slid, "built-in " + slid, "sweets_02",
                                        "built-in " + main[0], "built-in " + main[1], "built-in " + main[2],
                                        "built-in " + main[3]};
    // The colon is part of the match, so that an id does not also cover a longer one: "pet_02:"
    // does not match a line about "pet_021". There is no built-in entry for nature_02 or
    // sweets_02, so a built-in line about either would fail here.
    for (const auto& l : lines) {
        bool known = std::any_of(damaged.begin(), damaged.end(), [&](const std::string& p) { return l.rfind(p + ":", 0) == 0; });
        EXPECT_TRUE(known) << l;
    }
}

// The touch-area sizes are settings: a tree made for 6 mm fails a rule of 9 mm
// (its regions are too short and their changes too near their edges).
TEST_F(ContentBuildTest, TouchAreaRulesComeFromTheSettings) {
    auto settings = nlohmann::json::parse(ReadAll(SourceDir() / "config/settings.json"));
    // The pixel figures below only prove something if the normal rule differs from the strict one,
    // so the usual 6 mm is pinned first.
    EXPECT_EQ(settings["touch_min_side_mm"], 6.0);
    settings["touch_min_side_mm"] = 9.0;
    settings["touch_margin_mm"] = 3.0;
    fs::path file = tmp_->path() / "strict.json";
    // The strict settings go to a file of their own and reach the tool through --settings; the
    // shared tree and the source settings are not touched.
    WriteAll(file, settings.dump());
    RunResult v = RunContentTool({"validate", Tree().string(), "--settings", file.string()});
    EXPECT_EQ(v.exitCode, 1);
    // 921 / 70 gives 13.157 pixels for a millimetre, so 9 mm become 118.4 pixels and the 3 mm
    // margin below becomes 39.5.
    EXPECT_NE(v.out.find("a side shorter than the 118.4-pixel minimum"), std::string::npos) << v.out;
    EXPECT_NE(v.out.find("under the 39.5-pixel margin"), std::string::npos) << v.out;
}

}  // namespace
