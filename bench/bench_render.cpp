// One frame of 200 sprite images and 50 texts drawn by the software renderer at
// 1080 x 1920, against a bare SDL2 loop that copies the same textures to the
// same places (the least any renderer of this scene must do).
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <filesystem>
#include <unistd.h>
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/UI.h"
#include "platform/Fonts.h"
#include "platform/Platform.h"
#include "platform/Renderer.h"
#include "platform/TextLayout.h"

namespace fs = std::filesystem;

namespace {

// The grids below are sized for these counts: the last of the 20 image rows starts at y 1730 and
// the last of the 25 text rows at 1824, both within kH. Raising the counts much further would push
// content off the target.
constexpr int kW = 1080, kH = 1920, kImages = 200, kTexts = 50, kSprites = 8;

// A baseline copy of one image node. dst counts y downwards from the top, as SDL does, and sprite
// indexes Scene::sprites.
struct Placed {
    SDL_Rect dst;
    int sprite;
};

// The scene, the same textures for the baseline, and where everything goes.
struct Scene {
    fs::path dir;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<platform::Platform> platform;
    // bare draws into this surface without owning it, so the surface has to outlive the renderer.
    SDL_Surface* target = nullptr;
    SDL_Renderer* bare = nullptr;
    std::vector<SDL_Texture*> sprites, texts;
    std::vector<Placed> images;
    std::vector<SDL_Rect> textRects;

    Scene() {
        // The process id in the name keeps two runs at the same time from sharing, and at exit
        // deleting, one folder.
        dir = fs::temp_directory_path() / ("quibbly_bench_render_" + std::to_string(::getpid()));
        fs::create_directories(dir / "UI");
        engine::Resources::Get().SetResourcesRoot(dir);
        // The path is taken from where this source was compiled, so that source tree must still be
        // there when the benchmark runs.
        platform::FontLibrary::Get().LoadManifest((fs::path(__FILE__).parent_path().parent_path() / "config" / "fonts.json").string());
        for (int i = 0; i < kSprites; ++i) {
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 128, 128, 32, SDL_PIXELFORMAT_RGBA32);
            // The cast to Uint8 wraps: sprite 7 gets red 280 - 256 = 24 and green 45. Alpha 230
            // leaves the pixels partly transparent, so drawing them means blending and not a plain
            // copy.
            SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, Uint8(40 * i), Uint8(255 - 30 * i), 120, 230));
            IMG_SavePNG(s, (dir / "UI" / ("s" + std::to_string(i) + ".png")).c_str());
            SDL_FreeSurface(s);
        }
        engine = std::make_unique<engine::Engine>();
        platform = platform::Platform::Create(*engine, true, kW, kH);
        engine::Node* canvas = engine->CreateCanvas("Canvas");
        for (int i = 0; i < kImages; ++i) {
            // Ten images to a row in three widths and four heights. Image 37 is in column 7 of row
            // 3: x 710, y 290, 112 wide and 88 high, so the 128 x 128 sprite is scaled.
            int x = (i % 10) * 100 + 10, y = (i / 10) * 90 + 20, w = 96 + (i % 3) * 16, h = 80 + (i % 4) * 8;
            engine::Node* n = canvas->AddChild("Image");
            // With anchors and pivot at zero, localPosition is the node's lower left corner
            // measured from that of the canvas, which the flip for the baseline relies on.
            n->anchorMin = n->anchorMax = n->pivot = {0, 0};
            n->localPosition = {float(x), float(y)};
            n->sizeDelta = {float(w), float(h)};
            auto* img = n->AddComponent<engine::Image>();
            img->sprite = "UI/s" + std::to_string(i % kSprites);
            img->color = engine::Color(1, 1, 1, 0.9f);
            // Turns the upward y into SDL's downward one, at the image's top edge: image 37 goes
            // to 1920 - 290 - 88 = 1542.
            images.push_back({{x, kH - y - h, w, h}, i % kSprites});
        }
        for (int i = 0; i < kTexts; ++i) {
            engine::Node* n = canvas->AddChild("Text");
            n->anchorMin = n->anchorMax = n->pivot = {0, 0};
            n->localPosition = {float((i % 2) * 540), float((i / 2) * 76)};
            n->sizeDelta = {520, 70};
            auto* t = n->AddComponent<engine::Text>();
            t->text = "Level " + std::to_string(i + 1) + ": spot all five differences";
            t->fontSize = 34;
            t->alignment = engine::TextAnchor::MiddleLeft;
        }
        // Warm the caches: sprites loaded, texts rasterised.
        engine->Step();
        platform->Render();

        // The baseline: its own software renderer and the same pixels.
        target = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
        bare = SDL_CreateSoftwareRenderer(target);
        for (int i = 0; i < kSprites; ++i) {
            SDL_Surface* s = IMG_Load((dir / "UI" / ("s" + std::to_string(i) + ".png")).c_str());
            SDL_Texture* t = SDL_CreateTextureFromSurface(bare, s);
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            // Matches the 0.9 alpha of the image nodes: 0.9 x 255 is 229.5, rounded to 230. Change
            // both together.
            SDL_SetTextureAlphaMod(t, 230);
            sprites.push_back(t);
            SDL_FreeSurface(s);
        }
        for (int i = 0; i < kTexts; ++i) {
            platform::TextStyle style;
            // Size, width and wording repeat those of the Text nodes above. If one side changes
            // alone, the two benchmarks no longer draw the same texts.
            style.px = 34;
            style.maxWidth = 520;
            std::string s = "Level " + std::to_string(i + 1) + ": spot all five differences";
            auto block = platform::TextLayout::Layout(s, style);
            auto surf = platform::TextLayout::Render(block, style, 0, 0);
            SDL_Texture* t = SDL_CreateTextureFromSurface(bare, surf.get());
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            texts.push_back(t);
            // Centres the text in its 70-high box, as MiddleLeft does. Text 5 is in row 2, so its
            // box starts 152 from the bottom and its middle is at 1920 - 152 - 35 = 1733; half the
            // surface height above that is the top edge.
            textRects.push_back({(i % 2) * 540, kH - (i / 2) * 76 - 35 - surf->h / 2, surf->w, surf->h});
        }
    }
    // Textures go before the renderer that made them, the renderer before its surface, and the
    // platform before the engine it was created on.
    ~Scene() {
        for (auto* t : sprites) SDL_DestroyTexture(t);
        for (auto* t : texts) SDL_DestroyTexture(t);
        if (bare) SDL_DestroyRenderer(bare);
        if (target) SDL_FreeSurface(target);
        platform.reset();
        engine.reset();
        std::error_code ec;
        // The error_code form reports failure without throwing, which matters because an exception
        // leaving a destructor ends the program.
        fs::remove_all(dir, ec);
    }
};

// Built on the first call and kept until exit. The library may call a benchmark function several
// times, and both benchmarks call this before their timed loop, so the setup stays out of the
// figures.
Scene& TheScene() {
    static Scene scene;
    return scene;
}

void BM_Renderer(benchmark::State& state) {
    Scene& s = TheScene();
    // Whole frames: the scene does not change, and a frame drawn in part
    // would draw nothing.
    s.platform->renderer().fullRedraw = true;
    for (auto _ : state) {
        // No engine Step here, so only drawing is timed.
        s.platform->renderer().DrawFrame(*s.engine);
        // SDL queues draw commands; the flush makes the pixels get written inside the iteration
        // that asked for them.
        SDL_RenderFlush(s.platform->sdlRenderer());
    }
}
BENCHMARK(BM_Renderer)->Unit(benchmark::kMicrosecond);

void BM_BareSdlCopies(benchmark::State& state) {
    Scene& s = TheScene();
    for (auto _ : state) {
        SDL_SetRenderDrawColor(s.bare, 0, 0, 0, 255);
        SDL_RenderClear(s.bare);
        // Images first, then texts, in the order the canvas children were added, so overlaps blend
        // alike.
        for (auto& p : s.images) SDL_RenderCopy(s.bare, s.sprites[size_t(p.sprite)], nullptr, &p.dst);
        for (size_t i = 0; i < s.texts.size(); ++i) SDL_RenderCopy(s.bare, s.texts[i], nullptr, &s.textRects[i]);
        SDL_RenderFlush(s.bare);
    }
}
BENCHMARK(BM_BareSdlCopies)->Unit(benchmark::kMicrosecond);

}  // namespace
