/*
 * Checks how Resources turns names into files and folders under its roots, and how it refuses
 * names that climb out of them. The fixture builds a small real tree in a fresh temporary folder,
 * points the resources and persistent roots at sibling folders inside it, and counts logged
 * warnings through a hook, so a test can see both the result and the complaint. The last test also
 * changes the process environment to check the default persistent root.
 */
#include "engine/Resources.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "engine/Log.h"

namespace fs = std::filesystem;
using engine::Resources;

namespace {

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/resources-test-XXXXXX";
        // mkdtemp replaces the X's in place, so the template has to be a writable array; dir_ is
        // read from it afterwards.
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        Write("assets/PictureList.txt", "header\n1,pic1\n");
        Write("assets/Localization/English/Menu.json", "{\"a\":\"b\"}");
        Write("assets/Localization/English/Game.json", "{}");
        Write("assets/Localization/English/Shop.json", "{}");
        // The explicit length keeps the leading zero byte; without it the string would end there
        // and the file would be empty.
        Write("assets/blob.bytes", std::string("\0\1\2\xff", 4));
        Write("secret.txt", "outside");
        res_.SetResourcesRoot(dir_ / "assets");
        res_.SetPersistentRoot(dir_ / "data");
        // The hook captures this, so TearDown has to remove it before the fixture goes away.
        hook_ = engine::AddLogHook([this](engine::LogType t, const std::string&) {
            if (t == engine::LogType::Warning) ++warnings_;
        });
    }
    void TearDown() override {
        engine::RemoveLogHook(hook_);
        fs::remove_all(dir_);
    }
    void Write(const std::string& rel, const std::string& data) {
        fs::create_directories((dir_ / rel).parent_path());
        std::ofstream(dir_ / rel, std::ios::binary) << data;
    }

    fs::path dir_;
    Resources res_;
    int hook_ = 0;
    int warnings_ = 0;
};

TEST_F(ResourcesTest, LoadsByNameWithOrWithoutExtension) {
    EXPECT_EQ(res_.LoadText("PictureList"), "header\n1,pic1\n");
    EXPECT_EQ(res_.LoadText("PictureList.txt"), "header\n1,pic1\n");
    EXPECT_EQ(res_.LoadText("Localization/English/Menu"), "{\"a\":\"b\"}");
    EXPECT_EQ(res_.LoadBytes("blob"), (std::vector<std::uint8_t>{0, 1, 2, 0xff}));
    EXPECT_EQ(res_.LoadText("Missing"), std::nullopt);
    EXPECT_EQ(res_.LoadText("Localization"), std::nullopt);  // a folder is not a resource
}

TEST_F(ResourcesTest, ListsNamesSorted) {
    EXPECT_EQ(res_.List("Localization/English"), (std::vector<std::string>{"Game", "Menu", "Shop"}));
    EXPECT_TRUE(res_.List("Localization/Klingon").empty());
}

TEST_F(ResourcesTest, RefusesPathsOutsideTheirRoot) {
    // secret.txt really exists one level above both roots, so a refusal can't be mistaken for a
    // missing file. The third path goes down one folder and up two, which nets out just above the
    // root.
    for (const char* bad : {"../secret.txt", "../secret", "Localization/../../secret.txt", "/etc/hostname"}) {
        SCOPED_TRACE(bad);
        int before = warnings_;
        EXPECT_EQ(res_.LoadText(bad), std::nullopt);
        EXPECT_TRUE(res_.PersistentPath(bad).empty());
        EXPECT_TRUE(res_.StreamingPath(bad).empty());
        // One warning for each of the three refused calls above.
        EXPECT_EQ(warnings_, before + 3);
    }
    EXPECT_TRUE(res_.List("..").empty());
    // Stepping down and back up inside the root is fine.
    EXPECT_EQ(res_.LoadText("Localization/../PictureList"), "header\n1,pic1\n");
}

TEST_F(ResourcesTest, FolderPaths) {
    // With no streaming root set, the path falls under the resources root.
    EXPECT_EQ(res_.StreamingPath("Level/webp/a.webp"), dir_ / "assets" / "Level/webp/a.webp");
    res_.SetStreamingRoot(dir_ / "stream");
    EXPECT_EQ(res_.StreamingPath("Level/webp/a.webp"), dir_ / "stream" / "Level/webp/a.webp");

    EXPECT_EQ(res_.PersistentPath("Webp/a.webp"), dir_ / "data" / "Webp/a.webp");
    EXPECT_TRUE(fs::is_directory(dir_ / "data"));  // created on first use
    // The trailing slash must not show up in persistentDataPath.
    res_.SetPersistentRoot(dir_ / "data2/");
    EXPECT_EQ(res_.persistentDataPath(), (dir_ / "data2").string());

    const char* oldHome = getenv("HOME");
    // Copied into a string because the setenv calls below may invalidate the pointer getenv
    // returned.
    std::string home = oldHome ? oldHome : "";
    setenv("XDG_DATA_HOME", "/xdg/home", 1);
    EXPECT_EQ(Resources::DefaultPersistentRoot(), fs::path("/xdg/home/quibbly"));
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", "/home/p", 1);
    EXPECT_EQ(Resources::DefaultPersistentRoot(), fs::path("/home/p/.local/share/quibbly"));
    setenv("HOME", home.c_str(), 1);
}

}  // namespace
