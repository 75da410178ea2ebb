// The renderer, drawn headless with the software renderer and probed pixel by
// pixel: y up, sibling order, inactive nodes, fills, clipping, group alpha,
// sprites from PNG and WebP, missing sprites, overlays, text and particles.
#include "platform/Renderer.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <webp/encode.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Particles.h"
#include "engine/Resources.h"
#include "engine/Script.h"
#include "engine/Settings.h"
#include "engine/UI.h"
#include "platform/Fonts.h"
#include "platform/Platform.h"
#include "state/WebpResources.h"

namespace fs = std::filesystem;
using engine::Color;
using engine::Node;

namespace {

struct Rgb {
    int r, g, b;
};

class RendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        dir = fs::temp_directory_path() / ("quibbly_render_" + std::to_string(rd()));
        fs::create_directories(dir / "assets");
        engine::Resources::Get().SetResourcesRoot(dir / "assets");
        platform::FontLibrary::Get().LoadManifest((fs::path(QUIBBLY_SOURCE_DIR) / "config" / "fonts.json").string());
        engine = std::make_unique<engine::Engine>();
        platform = platform::Platform::Create(*engine, true, 100, 100);
        ASSERT_TRUE(platform);
        canvas = engine->CreateCanvas("Canvas");
        hook = engine::AddLogHook([this](engine::LogType t, const std::string& m) {
            if (t == engine::LogType::Warning) warnings.push_back(m);
        });
    }
    void TearDown() override {
        engine::RemoveLogHook(hook);
        platform.reset();
        engine.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // A node covering x0..x1, y0..y1 of the 100 x 100 screen (y up).
    Node* Box(Node* parent, float x0, float y0, float x1, float y1, Color c) {
        Node* n = parent->AddChild("Box");
        n->anchorMin = n->anchorMax = {0, 0};
        n->pivot = {0, 0};
        n->localPosition = {x0, y0};
        n->sizeDelta = {x1 - x0, y1 - y0};
        n->AddComponent<engine::Image>()->color = c;
        return n;
    }

    // Steps a frame, draws it and reads the pixel at screen x, y (y down).
    Rgb Pixel(int x, int y) {
        Frame();
        return At(x, y);
    }
    void Frame() {
        engine->Step();
        platform->Render();
        pixels.assign(100 * 100, 0);
        SDL_RenderReadPixels(platform->sdlRenderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), 400);
    }
    Rgb At(int x, int y) const {
        Uint32 p = pixels[size_t(y) * 100 + size_t(x)];
        return {int((p >> 16) & 255), int((p >> 8) & 255), int(p & 255)};
    }
    int CountWhere(bool (*pred)(Rgb)) const {
        int n = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) n += pred(At(x, y)) ? 1 : 0;
        return n;
    }

    fs::path dir;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<platform::Platform> platform;
    Node* canvas = nullptr;
    std::vector<Uint32> pixels;
    std::vector<std::string> warnings;
    int hook = 0;
};

bool Near(Rgb a, Rgb b, int tol = 3) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

#define EXPECT_RGB(actual, expected) EXPECT_TRUE(Near(actual, expected)) \
    << "got " << (actual).r << "," << (actual).g << "," << (actual).b

TEST_F(RendererTest, WorldYIsUpAndLaterSiblingsDrawOnTop) {
    Box(canvas, 0, 0, 50, 50, Color(1, 0, 0));   // bottom left
    Box(canvas, 25, 25, 75, 75, Color(0, 0, 1)); // over its corner
    EXPECT_RGB(Pixel(10, 90), (Rgb{255, 0, 0}));
    EXPECT_RGB(At(10, 10), (Rgb{0, 0, 0}));
    EXPECT_RGB(At(40, 60), (Rgb{0, 0, 255}));
    EXPECT_RGB(At(60, 40), (Rgb{0, 0, 255}));
}

TEST_F(RendererTest, InactiveNodesAndTheirChildrenAreSkipped) {
    Node* hidden = Box(canvas, 0, 0, 100, 100, Color(1, 0, 0));
    Box(hidden, 0, 0, 10, 10, Color(0, 1, 0));
    hidden->SetActive(false);
    EXPECT_RGB(Pixel(50, 50), (Rgb{0, 0, 0}));
    EXPECT_RGB(At(5, 95), (Rgb{0, 0, 0}));
}

TEST_F(RendererTest, CanvasGroupAlphaBlendsTheSubtree) {
    Node* group = canvas->AddChild("Group");
    group->Stretch();
    group->AddComponent<engine::CanvasGroup>()->alpha = 0.5f;
    Box(group, 0, 0, 100, 100, Color(1, 1, 1));
    Rgb p = Pixel(50, 50);
    EXPECT_NEAR(p.r, 128, 3);
}

TEST_F(RendererTest, HorizontalAndVerticalFillsShowTheirShare) {
    Node* h = Box(canvas, 0, 50, 100, 100, Color(1, 0, 0));
    auto* hi = h->GetComponent<engine::Image>();
    hi->type = engine::ImageType::Filled;
    hi->fillAmount = 0.5f;
    Node* v = Box(canvas, 0, 0, 100, 50, Color(0, 1, 0));
    auto* vi = v->GetComponent<engine::Image>();
    vi->type = engine::ImageType::Filled;
    vi->fillMethod = engine::FillMethod::Vertical;
    vi->fillOrigin = 1;  // from the top
    vi->fillAmount = 0.5f;
    EXPECT_RGB(Pixel(25, 25), (Rgb{255, 0, 0}));
    EXPECT_RGB(At(75, 25), (Rgb{0, 0, 0}));
    EXPECT_RGB(At(50, 60), (Rgb{0, 255, 0}));  // upper half of the lower box
    EXPECT_RGB(At(50, 90), (Rgb{0, 0, 0}));
}

TEST_F(RendererTest, RadialFillCoversTheGivenShareOfTheRect) {
    struct Case {
        engine::FillMethod method;
        int origin;
        bool clockwise;
        float amount;
    };
    const Case cases[] = {
        {engine::FillMethod::Radial360, 0, true, 0.25f}, {engine::FillMethod::Radial360, 2, false, 0.7f},
        {engine::FillMethod::Radial180, 0, true, 0.5f},  {engine::FillMethod::Radial180, 3, false, 0.3f},
        {engine::FillMethod::Radial90, 0, true, 0.5f},   {engine::FillMethod::Radial90, 2, false, 1.f},
        {engine::FillMethod::Horizontal, 1, true, 0.2f},
    };
    for (auto& c : cases) {
        auto tris = platform::FillTriangles(int(c.method), c.origin, c.clockwise, c.amount);
        float area = 0;
        for (size_t i = 0; i + 2 < tris.size(); i += 3) {
            auto a = tris[i], b = tris[i + 1], d = tris[i + 2];
            area += std::fabs((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y)) / 2;
        }
        // Radial fills sweep an angle, not an area, except where the shape is symmetric.
        if (c.method == engine::FillMethod::Horizontal || c.amount == 1.f || c.amount == 0.5f ||
            c.amount == 0.25f)
            EXPECT_NEAR(area, c.amount, 1e-4f) << int(c.method) << " " << c.amount;
        else
            EXPECT_GT(area, 0.f);
        for (auto p : tris) {
            EXPECT_GE(p.x, 0.f);
            EXPECT_LE(p.x, 1.f);
            EXPECT_GE(p.y, 0.f);
            EXPECT_LE(p.y, 1.f);
        }
    }
    EXPECT_TRUE(platform::FillTriangles(int(engine::FillMethod::Radial360), 0, true, 0).empty());

    // A clockwise quarter from the bottom covers the bottom-left quarter.
    Node* n = Box(canvas, 0, 0, 100, 100, Color(1, 1, 1));
    auto* img = n->GetComponent<engine::Image>();
    img->type = engine::ImageType::Filled;
    img->fillMethod = engine::FillMethod::Radial360;
    img->fillAmount = 0.25f;
    EXPECT_RGB(Pixel(20, 80), (Rgb{255, 255, 255}));
    EXPECT_RGB(At(80, 80), (Rgb{0, 0, 0}));
    EXPECT_RGB(At(20, 20), (Rgb{0, 0, 0}));
}

TEST_F(RendererTest, ARectMaskClipsItsChildren) {
    Node* view = canvas->AddChild("View");
    view->anchorMin = view->anchorMax = {0, 0};
    view->pivot = {0, 0};
    view->localPosition = {20, 20};
    view->sizeDelta = {40, 40};
    view->AddComponent<engine::RectMask>();
    Box(view, -20, -20, 80, 80, Color(1, 1, 0));  // larger than the mask
    EXPECT_RGB(Pixel(40, 60), (Rgb{255, 255, 0}));
    EXPECT_RGB(At(10, 90), (Rgb{0, 0, 0}));
    EXPECT_RGB(At(70, 20), (Rgb{0, 0, 0}));
}

TEST_F(RendererTest, RotationAndOutlineOnly) {
    Node* bar = Box(canvas, 0, 45, 100, 55, Color(1, 0, 0));
    bar->pivot = {0.5f, 0.5f};
    bar->localPosition = {50, 50};
    bar->localRotation = 90;
    EXPECT_RGB(Pixel(50, 10), (Rgb{255, 0, 0}));
    EXPECT_RGB(At(10, 50), (Rgb{0, 0, 0}));
    Node::Destroy(bar);
    Node* ring = Box(canvas, 10, 10, 90, 90, Color(0, 1, 0));
    ring->GetComponent<engine::Image>()->outlineOnly = 5;
    EXPECT_RGB(Pixel(50, 12), (Rgb{0, 255, 0}));
    EXPECT_RGB(At(50, 50), (Rgb{0, 0, 0}));
}

void WritePng(const fs::path& path, Uint32 argb) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, argb);
    IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
}

TEST_F(RendererTest, SpritesLoadFromPngAndWebpAndAreTinted) {
    fs::create_directories(dir / "assets" / "UI");
    WritePng(dir / "assets" / "UI" / "green.png", 0xFF00FF00);
    std::vector<uint8_t> rgba(4 * 4 * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) rgba[i] = 255, rgba[i + 1] = 0, rgba[i + 2] = 255, rgba[i + 3] = 255;
    uint8_t* out = nullptr;
    size_t n = WebPEncodeLosslessRGBA(rgba.data(), 4, 4, 16, &out);
    std::ofstream(dir / "assets" / "UI" / "magenta.webp", std::ios::binary).write(reinterpret_cast<char*>(out), long(n));
    WebPFree(out);

    Box(canvas, 0, 0, 50, 100, Color(1, 1, 1))->GetComponent<engine::Image>()->sprite = "UI/green";
    Box(canvas, 50, 0, 100, 100, Color(1, 1, 1, 1))->GetComponent<engine::Image>()->sprite = "UI/magenta.webp";
    EXPECT_RGB(Pixel(25, 50), (Rgb{0, 255, 0}));
    EXPECT_RGB(At(75, 50), (Rgb{255, 0, 255}));
    EXPECT_EQ(platform::SpriteSize("UI/green"), engine::Vec2(4, 4));
    EXPECT_EQ(platform::SpriteSize("UI/magenta.webp"), engine::Vec2(4, 4));
    // The tint multiplies the texture.
    canvas->GetChild(0)->GetComponent<engine::Image>()->color = Color(0.5f, 0.5f, 0.5f);
    EXPECT_NEAR(Pixel(25, 50).g, 128, 3);
}

// A 40 x 40 sprite: red left half and blue right half, or with `ring` a
// green border of that width round white.
void WriteSprite(const fs::path& path, int ring) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 40, 40, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Rect left{0, 0, 20, 40}, right{20, 0, 20, 40}, inner{ring, ring, 40 - 2 * ring, 40 - 2 * ring};
    if (ring > 0) {
        SDL_FillRect(s, nullptr, 0xFF00FF00);
        SDL_FillRect(s, &inner, 0xFFFFFFFF);
    } else {
        SDL_FillRect(s, &left, 0xFFFF0000);
        SDL_FillRect(s, &right, 0xFF0000FF);
    }
    IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
}

// A window smaller than the design: the canvas draws at half scale, and each
// sprite loads at the scale it is drawn, in the same place and size, with
// borders, layout and sizes still in its own pixels.
TEST_F(RendererTest, SpritesDrawnSmallerLoadAtTheirScale) {
    fs::create_directories(dir / "assets" / "UI");
    WriteSprite(dir / "assets" / "UI" / "halves.png", 0);
    WriteSprite(dir / "assets" / "UI" / "big.png", 0);
    WriteSprite(dir / "assets" / "UI" / "ring.png", 8);
    auto* scaler = canvas->AddComponent<engine::CanvasScaler>();
    scaler->referenceResolution = {200, 200};
    // 200 x 200 canvas units on 100 x 100 pixels (laid out each step)

    Box(canvas, 0, 0, 40, 40, Color(1, 1, 1))->GetComponent<engine::Image>()->sprite = "UI/halves";
    // Drawn at twice its size: at half scale that is its whole size.
    Box(canvas, 120, 120, 200, 200, Color(1, 1, 1))->GetComponent<engine::Image>()->sprite = "UI/big";
    auto* ring = Box(canvas, 0, 100, 100, 180, Color(1, 1, 1))->GetComponent<engine::Image>();
    ring->sprite = "UI/ring";
    ring->type = engine::ImageType::Sliced;
    for (float& b : ring->border) b = 8;
    // Decoded ahead at the default window's guess of half size: right for
    // one, too small for the other.
    platform::PrefetchSprites({"UI/halves", "UI/big"});
    Frame();

    auto& textures = platform->renderer().textures();
    struct Case {
        const char* sprite;
        int pixels;  // of the texture
    } cases[] = {{"UI/halves", 20}, {"UI/big", 40}, {"UI/ring", 20}};
    for (const Case& c : cases) {
        const platform::Texture* t = textures.Get(c.sprite, 0.5f);
        ASSERT_TRUE(t) << c.sprite;
        int w = 0, h = 0;
        SDL_QueryTexture(t->texture, nullptr, nullptr, &w, &h);
        EXPECT_EQ(w, c.pixels) << c.sprite;
        EXPECT_EQ(h, c.pixels) << c.sprite;
        EXPECT_EQ(t->width, 40) << c.sprite;
        EXPECT_EQ(t->height, 40) << c.sprite;
    }
    EXPECT_EQ(platform::SpriteSize("UI/halves"), engine::Vec2(40, 40));

    // halves: 20 x 20 pixels at the bottom left, its halves side by side.
    EXPECT_RGB(At(4, 90), (Rgb{255, 0, 0}));
    EXPECT_RGB(At(15, 90), (Rgb{0, 0, 255}));
    EXPECT_RGB(At(25, 90), (Rgb{0, 0, 0}));
    EXPECT_RGB(At(10, 75), (Rgb{0, 0, 0}));
    // big: 40 x 40 pixels at the top right.
    EXPECT_RGB(At(65, 20), (Rgb{255, 0, 0}));
    EXPECT_RGB(At(95, 20), (Rgb{0, 0, 255}));
    // ring: 50 x 40 pixels, its border 4 pixels wide on every side.
    for (auto [x, y] : {std::pair{1, 30}, {48, 30}, {25, 11}, {25, 48}}) EXPECT_RGB(At(x, y), (Rgb{0, 255, 0})) << x << "," << y;
    for (auto [x, y] : {std::pair{6, 30}, {43, 30}, {25, 16}, {25, 43}}) EXPECT_RGB(At(x, y), (Rgb{255, 255, 255})) << x << "," << y;
    std::vector<Uint32> half = pixels;

    // Drawn larger later, a sprite loads again at the larger scale; the
    // whole-size textures draw the same picture.
    for (const Case& c : cases) textures.Get(c.sprite, 1);
    platform->renderer().Invalidate();
    Frame();
    int w = 0;
    SDL_QueryTexture(textures.Get("UI/halves", 0.5f)->texture, nullptr, nullptr, &w, nullptr);
    EXPECT_EQ(w, 40);
    int differ = 0;
    for (size_t i = 0; i < pixels.size(); ++i) differ += pixels[i] != half[i];
    EXPECT_LT(differ, 100);  // only where colours meet

    // A resize loads every sprite again at the new scale.
    engine->screenSize = {200, 200};
    scaler->referenceResolution = {400, 400};
    // a quarter of a pixel per canvas unit
    Frame();
    SDL_QueryTexture(textures.Get("UI/halves", 0.25f)->texture, nullptr, nullptr, &w, nullptr);
    EXPECT_EQ(w, 10);
    EXPECT_RGB(At(2, 95), (Rgb{255, 0, 0}));
    EXPECT_RGB(At(7, 95), (Rgb{0, 0, 255}));
}

// A file named with and without its extension is one texture while both
// names load it for the same scale; it goes with the last name that holds it.
// A scene change drops the sprites the new scene neither shows nor drew before.
TEST_F(RendererTest, ASpriteFileUnderTwoNamesIsHeldOnceAndAGoneScenesSpritesGo) {
    fs::create_directories(dir / "assets" / "UI");
    WriteSprite(dir / "assets" / "UI" / "halves.png", 0);
    WriteSprite(dir / "assets" / "UI" / "other.png", 0);
    auto& textures = platform->renderer().textures();
    const std::int64_t one = 40 * 40 * 4;
    textures.EnterScene("a", {});
    SDL_Texture* bare = textures.Get("UI/halves")->texture;
    EXPECT_EQ(textures.Get("UI/halves.png")->texture, bare);
    // Loaded for another scale, a name gets pixels of its own.
    SDL_Texture* half = textures.Get("UI/other", 0.5f)->texture;
    EXPECT_NE(textures.Get("UI/other.png")->texture, half);
    EXPECT_EQ(textures.spriteTextures(), 3);
    EXPECT_EQ(textures.spriteBytes(), 2 * one + one / 4);

    // Into b, which shows one name of the first file: the other name lets
    // go of the texture, which stays.
    textures.EnterScene("b", {"UI/halves.png"});
    ASSERT_TRUE(textures.Get("UI/halves.png"));
    EXPECT_EQ(textures.Get("UI/halves.png")->texture, bare);
    EXPECT_EQ(textures.spriteTextures(), 1);
    EXPECT_EQ(textures.spriteBytes(), one);
    Box(canvas, 0, 0, 40, 40, Color(1, 1, 1))->GetComponent<engine::Image>()->sprite = "UI/halves.png";
    EXPECT_RGB(Pixel(5, 90), (Rgb{255, 0, 0}));
    // Back to a: what a drew stays, what only b drew goes.
    textures.Get("UI/other.png");
    textures.EnterScene("a", {});
    EXPECT_EQ(textures.spriteTextures(), 1);
    EXPECT_EQ(textures.spriteBytes(), one);
    textures.EnterScene("c", {});
    EXPECT_EQ(textures.spriteTextures(), 0);
    EXPECT_EQ(textures.spriteBytes(), 0);
}

// Averaged by area with alpha premultiplied: a transparent neighbour thins
// a colour out but does not darken it; opaque stays opaque.
TEST(DownscaleSurface, AveragesAreasWithoutDarkeningEdges) {
    struct Case {
        std::vector<uint8_t> rgba;  // 4 x h pixels
        int w;                      // down to w x 1
        std::vector<uint8_t> want;
        int h = 1;
    } cases[] = {
        // Half each way: four pixels to one.
        {{255, 0, 0, 255, 0, 0, 0, 0, 10, 20, 30, 255, 0, 0, 255, 51,
          0, 0, 0, 0, 255, 255, 255, 128, 10, 20, 30, 255, 10, 20, 30, 255},
         2, {255, 85, 85, 96, 9, 19, 44, 204}, 2},
        {{255, 0, 0, 255, 0, 0, 0, 0, 0, 0, 255, 255, 0, 0, 255, 255}, 2, {255, 0, 0, 128, 0, 0, 255, 255}},
        {{200, 100, 0, 255, 100, 50, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255}, 1, {75, 38, 0, 255}},
        {{255, 255, 255, 255, 0, 0, 0, 255, 255, 255, 255, 255, 0, 0, 0, 255}, 3, {191, 191, 191, 255, 128, 128, 128, 255, 64, 64, 64, 255}},
    };
    for (auto& c : cases) {
        SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, 4, c.h, 32, SDL_PIXELFORMAT_RGBA32);
        for (int y = 0; y < c.h; ++y)
            std::memcpy(static_cast<uint8_t*>(src->pixels) + y * src->pitch, c.rgba.data() + y * 16, 16);
        SDL_Surface* out = platform::DownscaleSurface(src, c.w, 1);
        ASSERT_TRUE(out);
        ASSERT_EQ(out->w, c.w);
        const auto* p = static_cast<const uint8_t*>(out->pixels);
        for (size_t i = 0; i < c.want.size(); ++i) EXPECT_NEAR(p[i], c.want[i], 1) << "w " << c.w << " byte " << i;
        SDL_FreeSurface(out);
        SDL_FreeSurface(src);
    }
    // A picture without alpha (as PNG files without it decode) halves to RGBA.
    const uint8_t rgb[2][12] = {{0, 0, 0, 255, 255, 255, 10, 20, 30, 11, 21, 31},
                                {255, 255, 255, 1, 1, 1, 12, 22, 32, 13, 23, 34}};
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, 4, 2, 24, SDL_PIXELFORMAT_RGB24);
    for (int y = 0; y < 2; ++y) std::memcpy(static_cast<uint8_t*>(src->pixels) + y * src->pitch, rgb[y], 12);
    SDL_Surface* out = platform::DownscaleSurface(src, 2, 1);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->format->format, Uint32(SDL_PIXELFORMAT_RGBA32));
    const auto* p = static_cast<const uint8_t*>(out->pixels);
    EXPECT_EQ(std::vector<uint8_t>(p, p + 8), (std::vector<uint8_t>{128, 128, 128, 255, 12, 22, 32, 255}));
    SDL_FreeSurface(out);
    SDL_FreeSurface(src);
}

TEST_F(RendererTest, DecodedPixelsDrawInsteadOfTheSprite) {
    auto px = std::make_shared<engine::ImagePixels>();
    px->width = px->height = 2;
    px->rgba = {0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255};
    auto* img = Box(canvas, 0, 0, 100, 100, Color(1, 1, 1))->GetComponent<engine::Image>();
    img->sprite = "UI/none";
    img->pixels = px;
    EXPECT_RGB(Pixel(50, 50), (Rgb{0, 0, 255}));
    EXPECT_TRUE(warnings.empty());
}

TEST_F(RendererTest, AMissingSpriteDrawsItsColourAndIsReportedOnce) {
    Box(canvas, 0, 0, 100, 100, Color(0, 0, 1))->GetComponent<engine::Image>()->sprite = "UI/nothing_here";
    EXPECT_RGB(Pixel(50, 50), (Rgb{0, 0, 255}));
    Frame();
    Frame();
    int reports = 0;
    for (auto& w : warnings) reports += w.find("UI/nothing_here") != std::string::npos;
    EXPECT_EQ(reports, 1);
}

TEST_F(RendererTest, OverlaysDrawGraphicsWithTheirMaterial) {
    int calls = 0;
    platform::RegisterOverlay("test-overlay", [&](platform::Renderer& r, const engine::Graphic& g) {
        ++calls;
        // Fill the left half of the graphic's rect in white.
        engine::Affine m = g.node()->WorldMatrix();
        engine::Rect rect = g.node()->rect();
        rect.w /= 2;
        r.DrawQuad(m, rect, {0, 0, 1, 1}, Color::White(), nullptr);
    });
    Box(canvas, 0, 0, 100, 100, Color(1, 0, 0))->GetComponent<engine::Image>()->material = "test-overlay";
    EXPECT_RGB(Pixel(25, 50), (Rgb{255, 255, 255}));
    EXPECT_RGB(At(75, 50), (Rgb{0, 0, 0}));  // the plain red image is not drawn
    EXPECT_EQ(calls, 1);
    platform::UnregisterOverlay("test-overlay");
    EXPECT_RGB(Pixel(75, 50), (Rgb{255, 0, 0}));
}

TEST_F(RendererTest, TextDrawsInItsRectAndIsRasterisedOnce) {
    Node* n = Box(canvas, 0, 0, 100, 100, Color::Clear());
    auto* t = n->AddComponent<engine::Text>();
    t->text = "W";
    t->fontSize = 60;
    t->color = Color(1, 1, 1);
    Frame();
    int lit = CountWhere([](Rgb p) { return p.r > 200; });
    EXPECT_GT(lit, 200);
    // The node's own scale animation reuses the rasterised text.
    for (float s : {1.02f, 1.05f, 1.01f}) {
        n->localScale = {s, s};
        Frame();
    }
    EXPECT_EQ(platform->renderer().textCacheSize(), 1u);
    // Colour is applied at draw time: same cache entry, new colour.
    t->color = Color(0, 1, 0);
    Frame();
    EXPECT_EQ(CountWhere([](Rgb p) { return p.r > 200; }), 0);
    EXPECT_GT(CountWhere([](Rgb p) { return p.g > 200; }), 200);
    EXPECT_EQ(platform->renderer().textCacheSize(), 1u);
}

// A scene change lets go of the texts only other scenes drew, as it lets go
// of their sprites; a scene visited again keeps what it drew before.
TEST_F(RendererTest, AGoneScenesTextsGo) {
    auto scene = [this](std::vector<std::string> words) {
        return [this, words](Node& root) {
            Node* c = root.AddChild("Canvas");
            c->AddComponent<engine::Canvas>();
            for (const std::string& w : words) {
                auto* t = Box(c, 0, 0, 100, 100, Color::Clear())->AddComponent<engine::Text>();
                t->text = w;
                t->fontSize = 30;
                t->color = Color(1, 1, 1);
            }
        };
    };
    engine->RegisterScene("A", scene({"A1", "A2", "Both"}));
    engine->RegisterScene("B", scene({"B1", "Both"}));
    auto& r = platform->renderer();
    auto enter = [&](const char* name) {
        engine->LoadScene(name);
        for (int i = 0; i < 20 && engine->activeSceneName() != name; ++i) Frame();
        Frame();
    };
    enter("A");
    EXPECT_EQ(r.textCacheSize(), 3u);
    // A's own texts went before B drew its two.
    enter("B");
    EXPECT_EQ(r.textCacheSize(), 2u);
    enter("A");
    EXPECT_EQ(r.textCacheSize(), 3u);  // B1 went; "Both" was drawn in A before
    enter("B");
    EXPECT_EQ(r.textCacheSize(), 2u);  // A1 and A2 go, B1 comes back
}

TEST_F(RendererTest, TextAlignmentPlacesTheBlock) {
    Node* n = Box(canvas, 0, 0, 100, 100, Color::Clear());
    auto* t = n->AddComponent<engine::Text>();
    t->text = "I";
    t->fontSize = 30;
    t->alignment = engine::TextAnchor::UpperLeft;
    Frame();
    auto litIn = [&](int x0, int y0, int x1, int y1) {
        int c = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) c += At(x, y).r > 128;
        return c;
    };
    EXPECT_GT(litIn(0, 0, 50, 50), 0);
    EXPECT_EQ(litIn(50, 50, 100, 100), 0);
    t->alignment = engine::TextAnchor::LowerRight;
    Frame();
    EXPECT_EQ(litIn(0, 0, 50, 50), 0);
    EXPECT_GT(litIn(50, 50, 100, 100), 0);
}

TEST_F(RendererTest, ParticlesDraw) {
    Node* n = Box(canvas, 40, 40, 60, 60, Color::Clear());
    auto* burst = n->AddComponent<engine::ParticleBurst>();
    burst->count = 30;
    burst->speedMin = burst->speedMax = 0;
    burst->startSize = burst->endSize = 10;
    burst->startColor = burst->endColor = Color(1, 0, 0);
    burst->lifetimeMin = burst->lifetimeMax = 5;
    burst->Play();
    Frame();
    EXPECT_GT(CountWhere([](Rgb p) { return p.r > 200; }), 50);
}

TEST_F(RendererTest, ScreenshotsAndTheShotCommandWriteThePicture) {
    Box(canvas, 0, 0, 100, 100, Color(0, 1, 0));
    engine->Step();
    fs::path png = dir / "out" / "frame.png";
    ASSERT_TRUE(platform->Screenshot(png.string()));
    SDL_Surface* s = IMG_Load(png.c_str());
    ASSERT_TRUE(s);
    EXPECT_EQ(s->w, 100);
    EXPECT_EQ(s->h, 100);
    SDL_FreeSurface(s);

    engine::Settings::Get().Set("screenshot_dir", (dir / "shots").string());
    engine::ScriptRunner runner(*engine);
    std::string error;
    ASSERT_TRUE(runner.Load("shot first\n", error)) << error;
    runner.RunAll();
    EXPECT_TRUE(fs::exists(dir / "shots" / "first.png"));
    // A name that would leave the folder is refused before anything runs.
    engine::ScriptRunner bad(*engine);
    EXPECT_FALSE(bad.Load("shot ../escape\n", error));
    EXPECT_FALSE(bad.Load("shot\n", error));
}


std::shared_ptr<engine::ImagePixels> Noise(int w, int h, unsigned seed) {
    auto p = std::make_shared<engine::ImagePixels>();
    p->width = w;
    p->height = h;
    p->rgba.resize(size_t(w) * size_t(h) * 4);
    std::mt19937 rng(seed);
    for (auto& b : p->rgba) b = std::uint8_t(rng());
    return p;
}

// A 40 x 30 lossless WebP file of noise of one alpha; gives its path.
std::string WriteNoise(const fs::path& file, unsigned seed, std::uint8_t alpha) {
    auto p = Noise(40, 30, seed);
    for (size_t i = 3; i < p->rgba.size(); i += 4) p->rgba[i] = alpha;
    uint8_t* out = nullptr;
    size_t n = WebPEncodeLosslessRGBA(p->rgba.data(), 40, 30, 160, &out);
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<char*>(out), long(n));
    WebPFree(out);
    return file.string();
}

// A second output drawing the same engine whole every frame.
struct WholeOutput {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 100, 100, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    std::unique_ptr<platform::Renderer> renderer = std::make_unique<platform::Renderer>(sdl);
    WholeOutput() { renderer->fullRedraw = true; }
    ~WholeOutput() {
        renderer.reset();
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
    std::vector<Uint32> Draw(engine::Engine& e) {
        renderer->DrawFrame(e);
        std::vector<Uint32> px(100 * 100);
        SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), 400);
        return px;
    }
};

// Random changes to every property drawing reads, frame after frame: each
// frame drawn in part is the frame drawn whole.
TEST_F(RendererTest, FramesDrawnInPartMatchWholeRedrawsThroughRandomChanges) {
    std::mt19937 rng(7);
    auto uni = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
    std::vector<Node*> nodes;
    Node* view = canvas->AddChild("View");  // a scrolling list's clip
    view->anchorMin = view->anchorMax = view->pivot = {0, 0};
    view->localPosition = {10, 20};
    view->sizeDelta = {60, 50};
    view->AddComponent<engine::RectMask>();
    Node* group = canvas->AddChild("Group");
    group->Stretch();
    auto* fade = group->AddComponent<engine::CanvasGroup>();
    for (int i = 0; i < 14; ++i) {
        Node* parent = i % 3 == 0 ? view : i % 3 == 1 ? group : canvas;
        Node* n = Box(parent, uni(-10, 80), uni(-10, 80), 0, 0, Color(uni(0, 1), uni(0, 1), uni(0, 1), uni(0.3f, 1)));
        n->sizeDelta = {uni(8, 50), uni(8, 50)};
        auto* img = n->GetComponent<engine::Image>();
        if (i % 2 == 0) img->pixels = Noise(17 + i, 23 + i, unsigned(i));
        if (i == 4) img->type = engine::ImageType::Filled, img->fillMethod = engine::FillMethod::Radial360;
        if (i == 6) img->type = engine::ImageType::Filled;
        if (i == 8) img->outlineOnly = 3;
        if (i == 5) {
            auto* t = n->AddChild("Label")->AddComponent<engine::Text>();
            t->node()->Stretch();
            t->text = "Ab";
            t->fontSize = 14;
        }
        nodes.push_back(n);
    }
    WholeOutput whole;
    int unchanged = 0;
    for (int frame = 0; frame < 120; ++frame) {
        if (frame % 10 != 9) {  // every tenth frame nothing changes
            Node* n = nodes[rng() % nodes.size()];
            auto* img = n->GetComponent<engine::Image>();
            switch (rng() % 11) {
                case 0: n->localPosition = {n->localPosition.x + uni(-6, 6), n->localPosition.y + uni(-0.4f, 0.4f)}; break;
                case 1: n->localRotation = uni(-40, 40); break;
                case 2: n->localScale = {uni(0.6f, 1.4f), uni(0.6f, 1.4f)}; break;
                case 3: img->color.a = uni(0, 1); break;
                case 4: n->SetActive(!n->activeSelf()); break;
                case 5: img->fillAmount = uni(0, 1); break;
                case 6: n->SetAsLastSibling(); break;
                case 7: fade->alpha = uni(0.2f, 1); break;
                case 8: view->localPosition.y += uni(-5, 5); break;  // the list scrolls
                case 9:
                    if (auto* t = nodes[5]->GetComponentInChildren<engine::Text>()) t->text = frame % 2 ? "Ab" : "xyz";
                    break;
                case 10: n->sizeDelta = {uni(8, 50), uni(8, 50)}; break;
            }
        }
        engine->Step();
        bool drew = platform->renderer().DrawFrame(*engine);
        unchanged += !drew;
        std::vector<Uint32> got(100 * 100);
        SDL_RenderReadPixels(platform->sdlRenderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, got.data(), 400);
        ASSERT_TRUE(got == whole.Draw(*engine)) << "frame " << frame;
    }
    EXPECT_GE(unchanged, 10);
}

// Sprites turning on every frame (the scene change's cards) hold a layer
// each, not last frame's as well, and draw as a whole redraw does.
TEST_F(RendererTest, TurningSpritesHoldOneLayerEach) {
    fs::create_directories(dir / "assets" / "UI");
    WriteSprite(dir / "assets" / "UI" / "halves.png", 0);
    std::vector<Node*> cards;
    for (int k = 0; k < 3; ++k) {
        Node* n = Box(canvas, 20 + 25 * k, 30, 50 + 25 * k, 75, Color(1, 1, 1));
        n->GetComponent<engine::Image>()->sprite = "UI/halves";
        cards.push_back(n);
    }
    WholeOutput whole;
    for (int f = 0; f < 6; ++f) {
        for (size_t k = 0; k < cards.size(); ++k) cards[k]->localRotation = 10.f + 7.f * float(f) + 5.f * float(k);
        Frame();
        EXPECT_EQ(platform->renderer().layerCount(), cards.size()) << "frame " << f;
        ASSERT_TRUE(pixels == whole.Draw(*engine)) << "frame " << f;
    }
}

// A frame in which nothing changed draws nothing: a mark put on the output
// stays; the next change draws only around what changed.
TEST_F(RendererTest, AnUnchangedFrameDrawsNothing) {
    Box(canvas, 0, 0, 100, 100, Color(0, 0, 1));
    Node* moving = Box(canvas, 10, 10, 30, 30, Color(1, 0, 0));
    Frame();
    SDL_SetRenderDrawColor(platform->sdlRenderer(), 0, 255, 0, 255);
    SDL_RenderDrawPoint(platform->sdlRenderer(), 90, 10);
    SDL_RenderDrawPoint(platform->sdlRenderer(), 12, 80);
    Frame();
    EXPECT_FALSE(platform->renderer().stats().drew);
    EXPECT_RGB(At(90, 10), (Rgb{0, 255, 0}));
    moving->localPosition = {15, 12};
    Frame();
    EXPECT_TRUE(platform->renderer().stats().drew);
    EXPECT_LT(platform->renderer().stats().pixels, 1000);
    EXPECT_RGB(At(90, 10), (Rgb{0, 255, 0}));   // far from the change: kept
    EXPECT_RGB(At(12, 80), (Rgb{0, 0, 255}));   // where it was: drawn again, the mark gone
    EXPECT_RGB(At(33, 70), (Rgb{255, 0, 0}));   // where it is now
    platform->renderer().Invalidate();
    Frame();
    EXPECT_RGB(At(90, 10), (Rgb{0, 0, 255}));   // drawn whole
}

// A picture replaced by another (the next level): the new one shows at once
// and stays, drawn in part or whole, whether its texture is refilled (same
// size and format) or made anew, as a renderer that never saw the old one
// draws it; a kept stretch of the old one does not show through, and a
// refilled texture is counted once.
// A level's opaque pictures decode straight into texture memory the
// renderer lends: shown from there they are what an upload of the same
// pixels shows, the next level's decode does not touch the pictures still
// shown, and pixels that outlive the renderer keep their colours.
TEST_F(RendererTest, PicturesDecodedIntoLentTexturesShowTheirOwnPixels) {
    auto write = [&](const char* name, unsigned seed, std::uint8_t alpha) { return WriteNoise(dir / name, seed, alpha); };
    Node* top = Box(canvas, 5, 50, 95, 95, Color(1, 1, 1));     // stretched, as in play
    Node* bottom = Box(canvas, 5, 5, 45, 35, Color(1, 1, 1));   // 1:1
    auto show = [&](const state::PicturePtr& a, const state::PicturePtr& b) {
        top->GetComponent<engine::Image>()->pixels = a->pixels;
        bottom->GetComponent<engine::Image>()->pixels = b->pixels;
    };
    // What a renderer that uploads the pixels draws (it lends nothing to
    // these pictures: they were decoded before it was made).
    auto uploaded = [&] { return WholeOutput().Draw(*engine); };

    // The pixels as a decode with nothing lent gives them, in either order.
    auto same = [](const state::PicturePtr& p, const std::string& path) {
        auto bytes = engine::ReadBinaryFile(path);
        auto want = bytes ? state::WebpResources::DecodeQuiet(*bytes, "want") : nullptr;
        if (!want || !p || p->width != want->width || p->height != want->height) return false;
        for (int y = 0; y < p->height; ++y)
            for (int x = 0; x < p->width; ++x)
                if (p->pixels->RgbaAt(x, y) != want->pixels->RgbaAt(x, y)) return false;
        return true;
    };
    std::string pathA, pathB;
    enum Ahead { Cold, DecodedAhead, ChangedSince };
    auto level = [&](unsigned seed, Ahead ahead = Cold) {
        pathA = write("a.webp", seed, 255), pathB = write("b.webp", seed + 1, 255);
        if (ahead != Cold) {
            state::WebpResources::DecodeAhead(pathA, "a", pathB, "b");
            state::WebpResources::WaitAhead();
        }
        if (ahead == ChangedSince) write("b.webp", seed + 2, 255);
        return state::WebpResources::LoadPair(pathA, "a", pathB, "b");
    };
    auto [a1, b1] = level(1);
    ASSERT_TRUE(a1 && b1);
    EXPECT_TRUE(a1->pixels->loan && b1->pixels->loan);
    show(a1, b1);
    for (int i = 0; i < 4; ++i) Frame();  // past a kept stretch
    std::vector<Uint32> first = uploaded();
    ASSERT_TRUE(pixels == first);

    auto& decoded = engine::memory::DecodedPixels();
    for (auto [seed, ahead] : {std::pair{10u, Cold}, {20u, DecodedAhead}, {30u, ChangedSince}, {40u, Cold}}) {
        SCOPED_TRACE(seed);
        // Decoded while the last level's pictures are shown, into textures
        // of their own: no pixels held beside them.
        std::int64_t held = decoded.bytes;
        auto [a, b] = level(seed, ahead);
        ASSERT_TRUE(a && b);
        EXPECT_TRUE(a->pixels->loan && b->pixels->loan);
        EXPECT_EQ(decoded.bytes, held);
        EXPECT_TRUE(same(a, pathA) && same(b, pathB));
        Frame();
        ASSERT_TRUE(pixels == first);
        show(a, b);
        a1.reset(), b1.reset();
        Frame();
        first = uploaded();
        ASSERT_TRUE(pixels == first);
        a1 = a, b1 = b;
    }
    // A decode ahead never taken gives its textures back.
    auto [pictures, bytes] = platform->renderer().textures().pictureTextures();
    state::WebpResources::DecodeAhead(write("e.webp", 50, 255), "e", write("f.webp", 51, 255), "f");
    EXPECT_EQ(platform->renderer().textures().pictureTextures().first, pictures + 2);
    state::WebpResources::DropAhead();
    Frame();
    EXPECT_EQ(platform->renderer().textures().pictureTextures(), std::pair(pictures, bytes));

    // Translucent pictures keep memory of their own.
    auto [clear, opaque] =
        state::WebpResources::LoadPair(write("c.webp", 5, 128), "c", write("d.webp", 6, 255), "d");
    ASSERT_TRUE(clear && opaque);
    EXPECT_FALSE(clear->pixels->loan);
    EXPECT_FALSE(clear->pixels->opaque);
    // An opaque picture whose header says it uses alpha is lent all the same.
    std::string flagged = write("g.webp", 7, 255);
    {
        auto bytes = engine::ReadBinaryFile(flagged);
        ASSERT_TRUE(bytes && bytes->size() > 25 && std::memcmp(bytes->data() + 12, "VP8L", 4) == 0);
        (*bytes)[24] |= 0x10;  // the lossless header's alpha bit
        std::ofstream(flagged, std::ios::binary).write(reinterpret_cast<const char*>(bytes->data()), long(bytes->size()));
    }
    auto [g, unused] = state::WebpResources::LoadPair(flagged, "g", "", "");
    ASSERT_TRUE(g);
    EXPECT_TRUE(g->pixels->loan && g->pixels->opaque);
    EXPECT_TRUE(same(g, flagged));

    auto before = a1->pixels->RgbaAt(7, 9);
    // The renderer goes while the next pair may still be decoding into it.
    std::string pathE = write("e.webp", 60, 255), pathF = write("f.webp", 61, 255);
    state::WebpResources::DecodeAhead(pathE, "e", pathF, "f");
    platform.reset();
    EXPECT_EQ(a1->pixels->RgbaAt(7, 9), before);
    show(a1, b1);
    EXPECT_TRUE(uploaded() == first);
    auto [e, f] = state::WebpResources::LoadPair(pathE, "e", pathF, "f");
    EXPECT_TRUE(same(e, pathE) && same(f, pathF));
}

// A picture held at the size it is drawn (an album thumbnail): averaged down
// as a sprite is, to its canvas's scale or more where a rect shows it larger,
// into a texture lent at that size when opaque; whole at scale 1.
TEST_F(RendererTest, PicturesHeldAtTheSizeTheyAreDrawnAreAveragedDownAsSprites) {
    auto write = [&](const char* name, unsigned seed, std::uint8_t alpha) { return WriteNoise(dir / name, seed, alpha); };
    auto* scaler = canvas->AddComponent<engine::CanvasScaler>();
    scaler->referenceResolution = {200, 200};  // half a pixel per canvas unit
    Node* cell = Box(canvas, 0, 0, 40, 30, Color(1, 1, 1));
    Frame();
    auto* lender = engine::PixelLender::current;
    ASSERT_TRUE(lender);
    const float half = lender->DrawScale(*cell);
    EXPECT_FLOAT_EQ(half, 0.5f);

    struct Case {
        const char* what;
        std::uint8_t alpha;
        state::DrawnAt drawn;
        int w, h;
    } cases[] = {
        {"opaque, at its size", 255, {half, {40, 30}}, 20, 15},
        {"translucent, drawn smaller", 128, {half, {20, 10}}, 20, 15},
        {"a rect 1.4 times its size", 255, {half, {56, 30}}, 28, 21},  // 45/64 of it
        {"whole at scale 1", 255, {1, {40, 30}}, 40, 30},
        {"whole by default", 255, {}, 40, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string path = write("t.webp", 3, c.alpha);
        auto pic = state::WebpResources::LoadFile(path, "t", c.drawn);
        ASSERT_TRUE(pic && pic->pixels);
        EXPECT_EQ(pic->width, 40);
        EXPECT_EQ(pic->height, 30);
        ASSERT_EQ(pic->pixels->width, c.w);
        ASSERT_EQ(pic->pixels->height, c.h);
        EXPECT_EQ(bool(pic->pixels->loan), c.alpha == 255);
        EXPECT_TRUE(state::WebpResources::HeldFor(*pic, c.drawn));
        // The pixels a sprite of the same file loaded at that size has.
        SDL_Surface* whole = platform::LoadImageSurface(path);
        ASSERT_TRUE(whole);
        SDL_Surface* want = c.w == 40 ? whole : platform::DownscaleSurface(whole, c.w, c.h);
        ASSERT_TRUE(want);
        int differ = 0;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                const auto* q = static_cast<const std::uint8_t*>(want->pixels) + y * want->pitch + x * 4;
                differ += pic->pixels->RgbaAt(x, y) != std::array<std::uint8_t, 4>{q[0], q[1], q[2], q[3]};
            }
        EXPECT_EQ(differ, 0);
        if (want != whole) SDL_FreeSurface(want);
        SDL_FreeSurface(whole);
        // Shown, it is the texture it was decoded into.
        cell->GetComponent<engine::Image>()->pixels = pic->pixels;
        Frame();
        EXPECT_TRUE(platform->renderer().textures().Get(pic->pixels));
    }
}

TEST_F(RendererTest, AReplacedPictureShowsItsOwnPixelsInARefilledTexture) {
    auto opaque = [](int w, int h, unsigned seed, engine::PixelOrder order) {
        auto p = Noise(w, h, seed);
        for (size_t i = 3; i < p->rgba.size(); i += 4) p->rgba[i] = 255;
        p->order = order;
        p->opaque = order == engine::PixelOrder::Bgra;  // as a decoder says it
        return p;
    };
    using O = engine::PixelOrder;
    struct Case {
        const char* what;
        std::shared_ptr<engine::ImagePixels> before, after;
        bool refilled;
    };
    Case cases[] = {
        {"opaque, same size", opaque(40, 30, 1, O::Rgba), opaque(40, 30, 2, O::Bgra), true},
        {"opaque, another size", opaque(40, 30, 3, O::Bgra), opaque(41, 30, 4, O::Bgra), false},
        {"translucent, same size", Noise(40, 30, 5), Noise(40, 30, 6), true},
        {"translucent to opaque", Noise(40, 30, 7), opaque(40, 30, 8, O::Bgra), false},
    };
    auto& textures = engine::memory::Get("textures");
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        Node* n = Box(canvas, 5, 5, 95, 80, Color(1, 1, 1));
        auto* img = n->GetComponent<engine::Image>();
        img->pixels = c.before;
        WholeOutput whole;
        for (int i = 0; i < 6; ++i) {  // long enough for a kept stretch
            Frame();
            whole.Draw(*engine);
        }
        std::int64_t bytes = textures.bytes, blocks = textures.blocks;
        img->pixels = c.after;
        c.before.reset();
        Frame();
        std::vector<Uint32> wholeFrame = whole.Draw(*engine);
        if (c.refilled) {
            EXPECT_EQ(textures.bytes, bytes);
            EXPECT_EQ(textures.blocks, blocks);
        }
        WholeOutput fresh;  // never saw the old picture
        for (int i = 0; i < 6; ++i) {
            if (i) Frame(), wholeFrame = whole.Draw(*engine);
            std::vector<Uint32> want = fresh.Draw(*engine);
            ASSERT_TRUE(pixels == want) << "frame " << i;
            ASSERT_TRUE(wholeFrame == want) << "frame " << i;
        }
        Node::Destroy(n);
        Frame();
    }
}

}  // namespace
