// Reading one level of the built content (picture list, configuration, both
// pictures) through AssetsReader, from the download cache and from the
// built-in copy, against reading and decoding the same two WebP files one
// after the other with libwebp alone. Needs build/assets (make content).
#include "BenchAssets.h"
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <cstdint>
#include <webp/decode.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Settings.h"
#include "state/AssetsReader.h"

namespace fs = std::filesystem;

namespace {

constexpr int kLevel = 77;

using bench::FindAssets;

void Write(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

// The built content as shipped, and a download cache holding the same level
// as the downloader leaves it (plain list and configuration, the same pictures).
struct Fixture {
    fs::path assets, root;
    std::string id;
    bool ok = false;
    Fixture() {
        assets = FindAssets();
        if (assets.empty()) return;
        char tmpl[] = "/tmp/bench-level-XXXXXX";
        root = mkdtemp(tmpl);
        engine::SetLogQuiet(true);
        engine::Settings::Get().LoadFile((assets / "settings.json").string());
        auto& res = engine::Resources::Get();
        res.SetResourcesRoot(assets);
        res.SetPersistentRoot(root / "data");
        id = state::AssetsReader::GetName(kLevel);
        auto list = state::AssetsReader::ReadBuiltInText("PictureList");
        auto config = state::AssetsReader::ReadBuiltInText("LevelData/pos/" + id);
        if (id.empty() || !list || !config) return;
        Write(root / "data/PictureList.txt", *list);
        Write(root / "data/levelconfig" / (id + ".txt"), *config);
        fs::create_directories(root / "data/Webp");
        for (const std::string& name : {id, id + "-Modified"})
            fs::copy_file(assets / "Level/webp" / (name + ".webp"), root / "data/Webp" / (name + ".webp"));
        ok = true;
    }
    ~Fixture() {
        if (!root.empty()) fs::remove_all(root);
    }
    void UseCache(bool on) {
        fs::path p = root / "data/PictureList.txt", off = root / "data/PictureList.off";
        if (on && fs::exists(off)) fs::rename(off, p);
        if (!on && fs::exists(p)) fs::rename(p, off);
        fs::path w = root / "data/Webp", woff = root / "data/Webp.off";
        if (on && fs::exists(woff)) fs::rename(woff, w);
        if (!on && fs::exists(w)) fs::rename(w, woff);
    }
};

Fixture& F() {
    static Fixture f;
    return f;
}

void ReadLevel(benchmark::State& state, bool cache) {
    if (!F().ok) return state.SkipWithError("no built content (make content)");
    F().UseCache(cache);
    for (auto _ : state) {
        std::string id = state::AssetsReader::GetName(kLevel);
        auto level = state::AssetsReader::ReadLevel(id);
        if (level.fromCache != cache || !level.first || !level.second || level.markPosition.size() != 5)
            state.SkipWithError("level read from the wrong place");
        benchmark::DoNotOptimize(level);
    }
}

void BM_ReadLevel_Cache(benchmark::State& s) { ReadLevel(s, true); }
void BM_ReadLevel_BuiltIn(benchmark::State& s) { ReadLevel(s, false); }

void BM_Baseline_DecodeTwoWebp(benchmark::State& state) {
    if (!F().ok) return state.SkipWithError("no built content (make content)");
    fs::path dir = F().assets / "Level/webp";
    std::string id = F().id;
    const std::string names[] = {id, id + "-Modified"};
    for (auto _ : state) {
        // Both pictures are held at once, as a level start holds them.
        std::uint8_t* decoded[2] = {nullptr, nullptr};
        for (int i = 0; i < 2; ++i) {
            std::ifstream in(dir / (names[i] + ".webp"), std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            int w = 0, h = 0;
            decoded[i] = WebPDecodeRGBA(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), &w, &h);
            benchmark::DoNotOptimize(decoded[i]);
        }
        WebPFree(decoded[0]);
        WebPFree(decoded[1]);
    }
}

}  // namespace

BENCHMARK(BM_Baseline_DecodeTwoWebp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLevel_Cache)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLevel_BuiltIn)->Unit(benchmark::kMillisecond);
