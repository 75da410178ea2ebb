// One headless process plays level after level: the memory it holds stays
// flat. QUIBBLY_SOAK_LEVELS sets how many (`make soak` asks for thousands).
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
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
    return n >= 500 ? n : 500;
}

}  // namespace

TEST(Soak, MemoryStaysFlatOverManyLevels) {
    if (!fs::exists(Built() / "assets" / "settings.json")) GTEST_SKIP() << "no built content (run `make content`)";
    std::random_device rd;
    fs::path dir = fs::temp_directory_path() / ("quibbly_soak_" + std::to_string(rd()));
    fs::create_directories(dir);
    const int levels = Levels(), warm = 200, every = 50, window = 100;
    {
        std::ofstream s(dir / "soak.txt");
        // Level 4's rating prompt is answered beforehand.
        s << "pref RatePanelOpenCount int 1\nwait 4\nkey escape\nwait 0.6\n";
        for (int lv = 1; lv <= levels; ++lv) {
            for (int d = 0; d < 5; ++d) s << "tapdiff " << d << "\n";
            s << "wait 3\n";
            if (lv % every == 0) s << "dump soak_" << lv << ".json\n";
            // Stay among the built-in levels: no download ever holds the run up.
            if (lv % 100 == 0) s << "pref Level int 2\n";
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
    // Live heap, not the resident set (which keeps freed blocks); a level's
    // pictures come and go as blocks of a few MB, so each end of the run is
    // the least it held over a window of levels.
    auto least = [&](int from, int to) {
        long kb = LONG_MAX;
        for (int lv = from; lv <= to; lv += every) kb = std::min(kb, read(lv)["process"]["heapKB"].get<long>());
        return kb;
    };
    const int end = levels - levels % every;
    long early = least(warm, warm + window), late = least(end - window, end);
    int won = read(end)["prefs"]["Reward Bonus"]["value"].get<int>() - read(warm)["prefs"]["Reward Bonus"]["value"].get<int>();
    int played = end - warm;
    // Every round is a whole level (started, all five found, won) but for
    // the odd one an advert interrupts.
    EXPECT_GE(won, played * 3 / 4);
    // Flat: well under a kilobyte a level once warm.
    long grown = late - early;
    EXPECT_LT(grown * 1024, long(end - window - warm - window) * 256) << grown << " KB more over " << played << " levels";
    std::printf("soak: %d levels, heap %ld KB after %d, %+ld KB by %d\n", levels, early, warm, grown, end);
    std::error_code ec;
    fs::remove_all(dir, ec);
}
