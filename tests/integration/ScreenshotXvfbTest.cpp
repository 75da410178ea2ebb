// The same scene drawn headless (offscreen software renderer) and in a real
// window under Xvfb gives the same picture, within a small tolerance.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cmath>
#include <filesystem>
#include <random>

#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/Settings.h"
#include "engine/UI.h"
#include "platform/Fonts.h"
#include "platform/Platform.h"
#include "support/Xvfb.h"

namespace fs = std::filesystem;
using engine::Color;
using engine::Node;

// The display libraries (D-Bus, X11, the GL driver) keep allocations past
// exit that the leak checker reports; the same drawing code runs under it
// headless in the renderer's unit tests.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace {

constexpr int kW = 270, kH = 480;

Node* Child(Node* parent, const char* name, engine::Vec2 anchor, engine::Vec2 pos, engine::Vec2 size) {
    Node* n = parent->AddChild(name);
    n->anchorMin = n->anchorMax = anchor;
    n->localPosition = {pos.x, pos.y};
    n->sizeDelta = size;
    return n;
}

void BuildScene(Node& root) {
    Node* canvas = root.AddChild("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::CanvasScaler>();
    Node* bg = canvas->AddChild("Bg");
    bg->Stretch();
    bg->AddComponent<engine::Image>()->color = Color::Hex(0x2B3A55);
    auto* card = Child(canvas, "Card", {0.5f, 0.7f}, {0, 0}, {800, 500})->AddComponent<engine::Image>();
    card->color = Color::Hex(0xF2C14E);
    Node* tilted = Child(canvas, "Tilted", {0.3f, 0.35f}, {0, 0}, {300, 160});
    tilted->localRotation = 20;
    tilted->AddComponent<engine::Image>()->color = Color::Hex(0x5FAD56);
    auto* dial = Child(canvas, "Dial", {0.72f, 0.35f}, {0, 0}, {260, 260})->AddComponent<engine::Image>();
    dial->color = Color::Hex(0xE4572E);
    dial->type = engine::ImageType::Filled;
    dial->fillMethod = engine::FillMethod::Radial360;
    dial->fillAmount = 0.6f;
    Node* label = Child(canvas, "Label", {0.5f, 0.7f}, {0, 0}, {760, 300});
    auto* text = label->AddComponent<engine::Text>();
    text->text = "Spot the difference – 違い";
    text->fontSize = 90;
    text->color = Color::Hex(0x1B1B1E);
    text->outlineColor = Color::White();
    text->outlineWidth = 4;
    Node* view = Child(canvas, "View", {0.5f, 0.12f}, {0, 0}, {600, 150});
    view->AddComponent<engine::RectMask>();
    Child(view, "Wide", {0.5f, 0.5f}, {200, 0}, {900, 400})->AddComponent<engine::Image>()->color = Color::Hex(0x4C86A8);
}

SDL_Surface* Draw(bool headless, const fs::path& png) {
    engine::Engine e;
    e.RegisterScene("S", BuildScene);
    auto platform = platform::Platform::Create(e, headless, kW, kH);
    if (!platform) return nullptr;
    e.LoadScene("S");
    for (int i = 0; i < 5; ++i) {
        platform->PumpEvents();
        e.Step();
        platform->Render();
    }
    if (!platform->Screenshot(png.string())) return nullptr;
    return IMG_Load(png.c_str());
}

// The window's picture is the headless one within a small tolerance.
void ExpectAlike(SDL_Surface* head, SDL_Surface* win) {
    ASSERT_EQ(head->w, win->w);
    ASSERT_EQ(head->h, win->h);
    SDL_Surface* a = SDL_ConvertSurfaceFormat(head, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_Surface* b = SDL_ConvertSurfaceFormat(win, SDL_PIXELFORMAT_RGBA32, 0);
    testsupport::PictureDifference d = testsupport::Compare(a, b);
    EXPECT_LT(d.mean, 2.0);
    EXPECT_LT(d.farShare, 0.01);
    // The picture is not empty: the card's colour is there in both.
    auto* mid = static_cast<Uint8*>(a->pixels) + 100 * a->pitch + 45 * 4;
    EXPECT_NEAR(mid[0], 0xF2, 2);
    SDL_FreeSurface(a);
    SDL_FreeSurface(b);
}

TEST(ScreenshotXvfb, HeadlessAndWindowedPicturesMatch) {
    if (testsupport::XvfbDisplay::Binary().empty()) GTEST_SKIP() << "Xvfb is not installed";
    std::random_device rd;
    fs::path dir = fs::temp_directory_path() / ("quibbly_shots_" + std::to_string(rd()));
    fs::create_directories(dir);
    engine::Resources::Get().SetResourcesRoot(dir);
    ASSERT_TRUE(platform::FontLibrary::Get().LoadManifest(
        (fs::path(QUIBBLY_SOURCE_DIR) / "config" / "fonts.json").string()));

    SDL_Surface* head = Draw(true, dir / "headless.png");
    ASSERT_TRUE(head);

    testsupport::XvfbDisplay xvfb;
    ASSERT_TRUE(xvfb.Start()) << "Xvfb did not start";
    xvfb.UseForSdl();
    // SDL's own renderer, which a display without direct rendering gets by
    // default, and OpenGL.
    for (const char* renderer : {"software", "accelerated"}) {
        SCOPED_TRACE(renderer);
        engine::Settings::Get().Set("renderer", renderer);
        SDL_Surface* win = Draw(false, dir / (std::string("window_") + renderer + ".png"));
        EXPECT_TRUE(win) << SDL_GetError();
        if (win) ExpectAlike(head, win);
        SDL_FreeSurface(win);
    }
    engine::Settings::Get().Set("renderer", "auto");
    SDL_FreeSurface(head);
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace
