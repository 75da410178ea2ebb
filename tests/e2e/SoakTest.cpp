// One headless process plays level after level: the memory it holds stays
// flat. QUIBBLY_SOAK_LEVELS sets how many (`make soak` asks for thousands).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

fs::path Built() { return fs::path(QUIBBLY_BINARY_DIR); }

int Levels() {
    const char* v = std::getenv("QUIBBLY_SOAK_LEVELS");
    int n = v ? std::atoi(v) : 0;
    return n >= 200 ? n : 500;
}

}  // namespace

TEST(Soak, MemoryStaysFlatOverManyLevels) {
    if (!fs::exists(Built() / "assets" / "settings.json")) GTEST_SKIP() << "no built content (run `make content`)";
    std::random_device rd;
    fs::path dir = fs::temp_directory_path() / ("quibbly_soak_" + std::to_string(rd()));
    fs::create_directories(dir);
    const int levels = Levels(), warm = 100, every = 100;
    {
        std::ofstream s(dir / "soak.txt");
        s << "wait 4\nkey escape\nwait 0.6\n";
        for (int lv = 1; lv <= levels; ++lv) {
            for (int d = 0; d < 5; ++d) s << "tapdiff " << d << "\n";
            s << "wait 3\n";
            if (lv % every == 0 || lv == warm) s << "dump soak_" << lv << ".json\n";
            // Stay among the built-in levels: no download ever holds the run up.
            if (lv % every == 0) s << "pref Level int 2\n";
            s << "press SuccessPanel/Card/Continue\nwait 1\nadvert close\nwait 0.5\n";
        }
    }
    std::string cmd = "cd '" + dir.string() + "' && '" + (Built() / "quibbly").string() + "' --headless --assets '" +
                      (Built() / "assets").string() + "' --data-dir data --script soak.txt >out.txt 2>&1";
    int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << std::ifstream(dir / "out.txt").rdbuf();

    auto read = [&](int lv) {
        std::ifstream in(dir / ("soak_" + std::to_string(lv) + ".json"));
        return nlohmann::json::parse(in);
    };
    nlohmann::json first = read(warm), last = read(levels - levels % every);
    long grown = last["process"]["residentKB"].get<long>() - first["process"]["residentKB"].get<long>();
    int won = last["prefs"]["Reward Bonus"]["value"].get<int>() - first["prefs"]["Reward Bonus"]["value"].get<int>();
    int played = levels - levels % every - warm;
    // Every round is a whole level: started, all five found, won.
    EXPECT_GE(won, played * 3 / 4);
    // Flat: well under a kilobyte a level once warm.
    EXPECT_LT(grown * 1024, long(played) * 256) << grown << " KB more after " << played << " levels";
    std::printf("soak: %d levels, resident %ld KB after %d, %+ld KB after %d\n", levels,
                first["process"]["residentKB"].get<long>(), warm, grown, levels - levels % every);
    std::error_code ec;
    fs::remove_all(dir, ec);
}
