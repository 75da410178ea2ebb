// The game scene on the built content, drawn by the software renderer at
// 1080 x 1920:
//  - one frame during play (logic and drawing: what changed drawn again; the
//    timer held, the item reminder's hand pulsing), the
//    same frame drawn whole (as every frame was before), and a frame in which
//    nothing changed, against one bare SDL2 copy of a full-screen texture in
//    the screen's format;
//  - a level start (Init to the first frame drawn with both pictures), with
//    the pictures decoded ahead and without, against reading and decoding
//    the level's two WebP files one after the other; and the cold start
//    with that baseline in turns, level by level, the ratio its counter.
// Needs build/assets (make content); the programs say so and stop otherwise.
#include "BenchAssets.h"
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>
#include <webp/decode.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <vector>
#include <memory>
#include <string>
#include <unistd.h>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Resources.h"
#include "engine/Settings.h"
#include "platform/Fonts.h"
#include "platform/Platform.h"
#include "platform/Renderer.h"
#include "play/Picture.h"
#include "play/PictureControl.h"
#include "play/Timeline.h"
#include "scenes/GameScene.h"
#include "state/GameCommon.h"
#include "state/AssetsReader.h"
#include "state/WebpResources.h"

namespace fs = std::filesystem;

namespace {

constexpr int kW = 1080, kH = 1920;

using bench::FindAssets;

struct Game {
    fs::path data;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<platform::Platform> platform;
    bool ok = false;

    Game() {
        fs::path assets = FindAssets();
        if (assets.empty()) return;
        engine::SetLogQuiet(true);
        data = fs::temp_directory_path() / ("quibbly_bench_game_" + std::to_string(::getpid()));
        fs::create_directories(data);
        engine::Settings::Get().LoadFile((assets / "settings.json").string());
        auto& res = engine::Resources::Get();
        res.SetResourcesRoot(assets);
        res.SetPersistentRoot(data);
        platform::FontLibrary::Get().LoadManifest((fs::path(__FILE__).parent_path().parent_path() / "config" / "fonts.json").string());
        auto& prefs = engine::PreferenceStore::Default();
        prefs.Open(data / "prefs.db");
        prefs.SetInt("Show Guide First", 1);
        prefs.SetInt("TimeoutGuide", 1);
        prefs.SetInt("Level", 7);
        engine = std::make_unique<engine::Engine>(std::make_unique<engine::ManualClock>(1.0 / 60.0));
        platform = platform::Platform::Create(*engine, true, kW, kH);
        if (!platform) return;
        scenes::RegisterGameScenes(*engine);
        engine->LoadScene("Game_0");
        for (int i = 0; i < 30 && engine->activeSceneName() != "Game_0"; ++i) engine->Step();
        for (int i = 0; i < 3; ++i) Frame();
        ok = play::PictureControl::single && play::PictureControl::single->isStart;
        // 16 s without a find: the item reminder's hand shows and pulses, as
        // it then does for the rest of the level.
        for (int i = 0; ok && i < 16 * 60; ++i) {
            play::Timeline::single->timeCount = 60;
            engine->Step();
        }
    }
    ~Game() {
        platform.reset();
        engine.reset();
        engine::PreferenceStore::Default().Close();
        std::error_code ec;
        fs::remove_all(data, ec);
    }
    void Frame() {
        engine->Step();
        platform->renderer().DrawFrame(*engine);
    }
};

Game& TheGame() {
    static Game g;
    return g;
}

void PlayFrames(benchmark::State& state, bool whole) {
    Game& g = TheGame();
    if (!g.ok) return state.SkipWithError("no built content (make content)");
    auto& r = g.platform->renderer();
    r.fullRedraw = whole;
    double pixels = 0;
    for (auto _ : state) {
        play::Timeline::single->timeCount = 60;  // keep the level in play
        g.Frame();
        pixels += double(r.stats().pixels);
    }
    r.fullRedraw = false;
    state.counters["pixels"] = benchmark::Counter(pixels, benchmark::Counter::kAvgIterations);
}

void BM_GameFrame(benchmark::State& state) { PlayFrames(state, false); }
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMillisecond);

void BM_GameFrameWhole(benchmark::State& state) { PlayFrames(state, true); }
BENCHMARK(BM_GameFrameWhole)->Unit(benchmark::kMillisecond);

// A frame in which nothing changed (the game's own step left out: the timer
// runs during play): the frame after one drawn, nothing touched since.
void BM_UnchangedFrame(benchmark::State& state) {
    Game& g = TheGame();
    if (!g.ok) return state.SkipWithError("no built content (make content)");
    g.Frame();
    auto& r = g.platform->renderer();
    r.DrawFrame(*g.engine);
    for (auto _ : state)
        if (r.DrawFrame(*g.engine)) return state.SkipWithError("an unchanged frame drew");
}
BENCHMARK(BM_UnchangedFrame)->Unit(benchmark::kMillisecond);

// The least any frame can cost: one copy of a full-screen texture in the
// screen's own format, no blending.
void BM_BareFullScreenCopy(benchmark::State& state) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* bare = SDL_CreateSoftwareRenderer(target);
    SDL_Texture* tex = SDL_CreateTexture(bare, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kW, kH);
    std::vector<std::uint32_t> px(std::size_t(kW) * kH);
    for (std::size_t i = 0; i < px.size(); ++i) px[i] = 0xff000000u | std::uint32_t(i * 2654435761u >> 8);
    SDL_UpdateTexture(tex, nullptr, px.data(), kW * 4);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
    for (auto _ : state) {
        SDL_RenderCopy(bare, tex, nullptr, nullptr);
        SDL_RenderFlush(bare);
        benchmark::DoNotOptimize(target->pixels);
    }
    SDL_DestroyTexture(tex);
    SDL_DestroyRenderer(bare);
    SDL_FreeSurface(target);
}
BENCHMARK(BM_BareFullScreenCopy)->Unit(benchmark::kMillisecond);

// The level starts go back and forth between the level the game opened on
// and the one after it: a level started again while its pictures are shown
// takes them as they are, which is not what a player waits for at a
// continue or a jump.
int NextStartLevel() {
    static const int first = state::GameCommon::level();
    const int next = state::GameCommon::level() == first ? first + 1 : first;
    state::GameCommon::SetLevel(next);
    return next;
}

// A continue: the pictures were decoded in the background while the last
// level was played.
void BM_LevelStart_DecodedAhead(benchmark::State& state) {
    Game& g = TheGame();
    if (!g.ok) return state.SkipWithError("no built content (make content)");
    for (auto _ : state) {
        state.PauseTiming();
        state::AssetsReader::DecodeAhead(state::AssetsReader::GetName(NextStartLevel()));
        state::WebpResources::WaitAhead();
        state.ResumeTiming();
        play::PictureControl::single->Init(90);
        g.Frame();
    }
    state::WebpResources::DropAhead();
}
BENCHMARK(BM_LevelStart_DecodedAhead)->Unit(benchmark::kMillisecond);

// A level started with nothing decoded ahead (the first of a session, a jump).
void BM_LevelStart_Cold(benchmark::State& state) {
    Game& g = TheGame();
    if (!g.ok) return state.SkipWithError("no built content (make content)");
    for (auto _ : state) {
        state.PauseTiming();
        state::WebpResources::DropAhead();
        NextStartLevel();
        state.ResumeTiming();
        play::PictureControl::single->Init(90);
        g.Frame();
    }
    state::WebpResources::DropAhead();
}
BENCHMARK(BM_LevelStart_Cold)->Unit(benchmark::kMillisecond);

// Reads and decodes a level's two built-in files one after the other.
void DecodeTwoSerially(const std::string& id) {
    const fs::path dir = engine::Resources::Get().resourcesRoot() / "Level/webp";
    for (const std::string& name : {id, id + "-Modified"}) {
        auto bytes = engine::ReadBinaryFile(dir / (name + ".webp"));
        int w = 0, h = 0;
        uint8_t* out = WebPDecodeRGBA(bytes->data(), bytes->size(), &w, &h);
        benchmark::DoNotOptimize(out);
        WebPFree(out);
    }
}

// Reading and decoding the two files of the same levels one after the other,
// nothing else.
void BM_DecodeTwoWebp(benchmark::State& state) {
    Game& g = TheGame();
    if (!g.ok) return state.SkipWithError("no built content (make content)");
    const int level = state::GameCommon::level();
    const std::string ids[2] = {state::AssetsReader::GetName(level), state::AssetsReader::GetName(level + 1)};
    int turn = 0;
    for (auto _ : state) DecodeTwoSerially(ids[turn++ % 2]);
}
BENCHMARK(BM_DecodeTwoWebp)->Unit(benchmark::kMillisecond);

// The cold start and its baseline in turns, level by level, on the same
// files: the machine's speed drifts over the seconds between two benchmarks
// far more than between the two halves of one turn. Timed: the cold start;
// `serial_ms` the baseline, `cold_to_serial` the ratio of the sums.
void BM_LevelStart_ColdInTurns(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    Game& g = TheGame();
    if (!g.ok) return state.SkipWithError("no built content (make content)");
    double cold = 0, serial = 0;
    for (auto _ : state) {
        state::WebpResources::DropAhead();
        const int level = NextStartLevel();
        const auto t0 = Clock::now();
        DecodeTwoSerially(state::AssetsReader::GetName(level));
        const auto t1 = Clock::now();
        play::PictureControl::single->Init(90);
        g.Frame();
        const auto t2 = Clock::now();
        const double start = std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(start);
        cold += start;
        serial += std::chrono::duration<double>(t1 - t0).count();
    }
    state::WebpResources::DropAhead();
    if (serial > 0) {
        state.counters["serial_ms"] = serial * 1e3 / double(state.iterations());
        state.counters["cold_to_serial"] = cold / serial;
    }
}
BENCHMARK(BM_LevelStart_ColdInTurns)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
