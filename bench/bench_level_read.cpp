// Reading one level (picture list, configuration, both pictures) through
// AssetsReader, from the download cache and from the built-in copy, against
// reading and decoding the same two WebP files with libwebp alone.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <webp/decode.h>
#include <webp/encode.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Settings.h"
#include "state/AssetsReader.h"
#include "state/LevelFormat.h"
#include "state/TextJiami.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 921, kHeight = 614, kLevels = 150, kLevel = 77;

void Write(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

// A level-sized picture with smooth colour and some grain, lossy as shipped.
std::string Picture(unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<std::uint8_t> rgb(std::size_t(kWidth) * kHeight * 3);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            std::size_t i = (std::size_t(y) * kWidth + x) * 3;
            rgb[i] = std::uint8_t((x * 255) / kWidth ^ (rng() & 15));
            rgb[i + 1] = std::uint8_t((y * 255) / kHeight ^ (rng() & 15));
            rgb[i + 2] = std::uint8_t(((x + y) * 3) & 255);
        }
    std::uint8_t* out = nullptr;
    std::size_t n = WebPEncodeRGB(rgb.data(), kWidth, kHeight, kWidth * 3, 80, &out);
    std::string bytes(reinterpret_cast<char*>(out), n);
    WebPFree(out);
    return bytes;
}

struct Fixture {
    fs::path root;
    std::string id;
    Fixture() {
        char tmpl[] = "/tmp/bench-level-XXXXXX";
        root = mkdtemp(tmpl);
        engine::SetLogQuiet(true);
        engine::Settings::Get().Set("cipher_key", "pwtrk27m");
        auto& res = engine::Resources::Get();
        res.SetResourcesRoot(root / "assets");
        res.SetPersistentRoot(root / "data");

        std::vector<std::string> ids;
        for (int i = 1; i <= kLevels; ++i) {
        std::string name = "level_";
        name += std::to_string(i);
        name += "_bench";
        ids.push_back(name);
    }
        id = ids[kLevel - 1];
        std::string list = state::WritePictureList(ids);
        std::vector<state::DifferenceRow> rows;
        for (int i = 0; i < 5; ++i) rows.push_back({std::to_string(i), 0.1 + 0.15 * i, 0.5, 0.08, 0.1, 12.5 * i, i});
        std::string config = state::WriteLevelConfig(rows);
        std::string a = Picture(1), b = Picture(2);
        auto cipher = [](const std::string& plain) { return state::TextJiami::Encrypt(plain) + "abcdefghi"; };

        Write(root / "assets/PictureList.txt", cipher(list));
        for (const auto& each : ids) Write(root / "assets/LevelData/pos" / (each + ".txt"), cipher(config));
        Write(root / "assets/Level/webp" / (id + ".webp"), a);
        Write(root / "assets/Level/webp" / (id + "-Modified.webp"), b);

        Write(root / "data/PictureList.txt", list);
        Write(root / "data/levelconfig" / (id + ".txt"), config);
        Write(root / "data/Webp" / (id + ".webp"), a);
        Write(root / "data/Webp" / (id + "-Modified.webp"), b);
    }
    ~Fixture() { fs::remove_all(root); }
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
    fs::path dir = F().root / "assets/Level/webp";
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
