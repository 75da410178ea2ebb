// The game scene on the built content, drawn by the software renderer at
// 1080 x 1920:
//  - one frame during play (logic and drawing) against a bare SDL2 loop that
//    copies the two picture textures to the pictures' places (the least any
//    frame of this screen must draw);
//  - a level start (Init to the first frame drawn with both pictures) against
//    reading and decoding the level's two WebP files alone.
// Needs build/assets (make content); the programs say so and stop otherwise.
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>
#include <webp/decode.h>

#include <filesystem>
#include <memory>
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
#include "state/AssetsReader.h"

namespace fs = std::filesystem;

namespace {

constexpr int kW = 1080, kH = 1920;

fs::path FindAssets() {
    if (const char* env = std::getenv("QUIBBLY_ASSETS")) return env;
    std::error_code ec;
    fs::path exe = fs::canonical("/proc/self/exe", ec);
    for (fs::path p : {exe.parent_path().parent_path() / "assets", fs::path("build/assets"), fs::path("assets")})
        if (fs::exists(p / "settings.json")) return p;
    return {};
}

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

void BM_GameFrame(benchmark::State& state) {
    Game& g = TheGame();
    if (!g.ok) return state.SkipWithError("no built content (make content)");
    for (auto _ : state) {
        play::Timeline::single->timeCount = 60;  // keep the level in play
        g.Frame();
    }
}
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMillisecond);

// The two pictures copied to their places, nothing else.
void BM_BarePictureBlit(benchmark::State& state) {
    Game& g = TheGame();
    if (!g.ok) return state.SkipWithError("no built content (make content)");
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* bare = SDL_CreateSoftwareRenderer(target);
    SDL_Texture* tex[2];
    SDL_Rect dst[2];
    for (int i = 0; i < 2; ++i) {
        play::Picture* p = i == 0 ? play::PictureControl::single->picture_1 : play::PictureControl::single->picture_2;
        const auto& px = *p->picture->pixels;
        tex[i] = SDL_CreateTexture(bare, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, px.width, px.height);
        SDL_UpdateTexture(tex[i], nullptr, px.rgba.data(), px.width * 4);
        engine::Node* n = p->picture->node();
        engine::Rect r = n->rect();
        engine::Vec2 a = n->WorldMatrix().Apply(r.Min()), b = n->WorldMatrix().Apply(r.Max());
        dst[i] = {int(a.x), kH - int(b.y), int(b.x - a.x), int(b.y - a.y)};
    }
    for (auto _ : state) {
        SDL_SetRenderDrawColor(bare, 0, 0, 0, 255);
        SDL_RenderClear(bare);
        for (int i = 0; i < 2; ++i) SDL_RenderCopy(bare, tex[i], nullptr, &dst[i]);
        SDL_RenderFlush(bare);
        benchmark::DoNotOptimize(target->pixels);
    }
    for (auto* t : tex) SDL_DestroyTexture(t);
    SDL_DestroyRenderer(bare);
    SDL_FreeSurface(target);
}
BENCHMARK(BM_BarePictureBlit)->Unit(benchmark::kMillisecond);

void BM_LevelStart(benchmark::State& state) {
    Game& g = TheGame();
    if (!g.ok) return state.SkipWithError("no built content (make content)");
    for (auto _ : state) {
        play::PictureControl::single->Init(90);
        g.Frame();
    }
}
BENCHMARK(BM_LevelStart)->Unit(benchmark::kMillisecond);

// Reading and decoding the same level's two files, nothing else.
void BM_DecodeTwoWebp(benchmark::State& state) {
    Game& g = TheGame();
    if (!g.ok) return state.SkipWithError("no built content (make content)");
    std::string id = play::PictureControl::single->pictureID;
    fs::path dir = engine::Resources::Get().resourcesRoot() / "Level/webp";
    for (auto _ : state) {
        for (const std::string& name : {id, id + "-Modified"}) {
            auto bytes = engine::ReadBinaryFile(dir / (name + ".webp"));
            int w = 0, h = 0;
            uint8_t* out = WebPDecodeRGBA(bytes->data(), bytes->size(), &w, &h);
            benchmark::DoNotOptimize(out);
            WebPFree(out);
        }
    }
}
BENCHMARK(BM_DecodeTwoWebp)->Unit(benchmark::kMillisecond);

}  // namespace
