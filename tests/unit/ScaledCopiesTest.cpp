// Pre-scaled copies and opaque textures: a frame drawn with them is the same,
// pixel for pixel, as the renderer's own scaled blit and blending; copies wait
// for a stable size and go with their texture.
#include "platform/ScaledCopies.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <memory>
#include <random>

#include "engine/Engine.h"
#include "engine/UI.h"
#include "platform/Platform.h"
#include "platform/Renderer.h"

using engine::Color;
using engine::Node;

namespace {

constexpr int kSize = 100;

std::shared_ptr<engine::ImagePixels> Noise(int w, int h, bool opaque, unsigned seed) {
    auto p = std::make_shared<engine::ImagePixels>();
    p->width = w;
    p->height = h;
    p->rgba.resize(size_t(w) * size_t(h) * 4);
    std::mt19937 rng(seed);
    for (size_t i = 0; i < p->rgba.size(); ++i) p->rgba[i] = std::uint8_t(rng());
    if (opaque)
        for (size_t i = 3; i < p->rgba.size(); i += 4) p->rgba[i] = 255;
    return p;
}

class ScaledCopiesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = std::make_unique<engine::Engine>();
        platform = platform::Platform::Create(*engine, true, kSize, kSize);
        ASSERT_TRUE(platform);
        canvas = engine->CreateCanvas("Canvas");
    }
    // An image at x, y (bottom left, y up) of w x h screen pixels.
    engine::Image* Picture(Node* parent, float x, float y, float w, float h) {
        Node* n = parent->AddChild("Picture");
        n->anchorMin = n->anchorMax = {0, 0};
        n->pivot = {0, 0};
        n->localPosition = {x, y};
        n->sizeDelta = {w, h};
        return n->AddComponent<engine::Image>();
    }
    std::vector<Uint32> Frame() {
        engine->Step();
        platform->Render();
        std::vector<Uint32> px(size_t(kSize) * kSize);
        SDL_RenderReadPixels(platform->sdlRenderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), kSize * 4);
        return px;
    }
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<platform::Platform> platform;
    Node* canvas = nullptr;
};

TEST_F(ScaledCopiesTest, FramesDrawnWithCopiesMatchTheScaledBlit) {
    Picture(canvas, 0, 0, kSize, kSize)->color = Color(0.2f, 0.5f, 0.7f);
    Picture(canvas, 3, 5, 37, 23)->pixels = Noise(64, 40, false, 1);                 // shrunk, translucent
    Picture(canvas, 50, 10, 45, 61)->pixels = Noise(20, 30, true, 2);                // enlarged, opaque
    auto* tinted = Picture(canvas, 10, 60, 30, 30);
    tinted->pixels = Noise(50, 50, false, 3);
    tinted->color = Color(1, 0.5f, 0.25f, 0.6f);                                     // tinted and faded
    Node* view = canvas->AddChild("View");                                           // a clip cutting
    view->anchorMin = view->anchorMax = view->pivot = {0, 0};                        // through an image
    view->localPosition = {60, 75};
    view->sizeDelta = {30, 20};
    view->AddComponent<engine::RectMask>();
    Picture(view, -10, -5, 40, 40)->pixels = Noise(33, 33, false, 4);

    std::vector<Uint32> first = Frame();  // no copies yet: the renderer's own scaled blits
    EXPECT_EQ(platform->renderer().scaledCopies().copies(), 0u);
    for (int i = 0; i < 5; ++i) ASSERT_EQ(Frame(), first) << "frame " << i + 2;
    // The three draws wholly inside their clip are copied; the cut one is not.
    EXPECT_EQ(platform->renderer().scaledCopies().copies(), 3u);
}

TEST_F(ScaledCopiesTest, OpaquePixelsAreFlaggedAndDrawnAsTheyAre) {
    auto opaque = Noise(40, 30, true, 5);
    auto almost = Noise(40, 30, true, 6);
    almost->rgba[4 * 77 + 3] = 254;
    auto& textures = platform->renderer().textures();
    ASSERT_TRUE(textures.Get(opaque));
    ASSERT_TRUE(textures.Get(almost));
    EXPECT_TRUE(textures.Get(opaque)->opaque);
    EXPECT_FALSE(textures.Get(almost)->opaque);

    Picture(canvas, 0, 0, kSize, kSize)->color = Color(1, 0, 0);
    Picture(canvas, 10, 20, 40, 30)->pixels = opaque;  // 1:1, top left at screen (10, 50)
    std::vector<Uint32> px = Frame();
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            const std::uint8_t* s = &opaque->rgba[(size_t(y) * 40 + size_t(x)) * 4];
            Uint32 want = 0xFF000000u | Uint32(s[0]) << 16 | Uint32(s[1]) << 8 | s[2];
            ASSERT_EQ(px[size_t(50 + y) * kSize + size_t(10 + x)], want) << x << "," << y;
        }
}

TEST(ScaledCopies, WaitForAStableSizeAndGoWithTheirTexture) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(target);
    ASSERT_TRUE(sdl);
    SDL_Texture* tex = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 16, 16);
    {
        platform::ScaledCopies copies(sdl);
        std::uint64_t frame = 1;
        EXPECT_EQ(copies.Get(tex, 20, 10, frame), nullptr);
        EXPECT_EQ(copies.Get(tex, 20, 10, frame), nullptr);  // twice in a frame counts once
        EXPECT_EQ(copies.Get(tex, 20, 10, ++frame), nullptr);
        SDL_Texture* copy = copies.Get(tex, 20, 10, ++frame);
        ASSERT_NE(copy, nullptr);
        int w = 0, h = 0;
        SDL_QueryTexture(copy, nullptr, nullptr, &w, &h);
        EXPECT_EQ(w, 20);
        EXPECT_EQ(h, 10);
        EXPECT_EQ(copies.Get(tex, 20, 10, ++frame), copy);

        // A size changing every frame (a zoom) is never copied.
        for (int s = 0; s < 6; ++s) EXPECT_EQ(copies.Get(tex, 30 + s, 30 + s, ++frame), nullptr);
        // A skipped frame starts the count again.
        EXPECT_EQ(copies.Get(tex, 8, 8, ++frame), nullptr);
        EXPECT_EQ(copies.Get(tex, 8, 8, ++frame), nullptr);
        frame += 2;
        EXPECT_EQ(copies.Get(tex, 8, 8, frame), nullptr);

        copies.Forget(tex);
        EXPECT_EQ(copies.size(), 0u);
        for (int i = 0; i < 3; ++i) copies.Get(tex, 20, 10, ++frame);
        EXPECT_EQ(copies.copies(), 1u);
        copies.Sweep(frame + platform::ScaledCopies::kIdleFrames + 1);
        EXPECT_EQ(copies.size(), 0u);
    }
    SDL_DestroyTexture(tex);
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(target);
}

}  // namespace
