// The platform in a real window under Xvfb: SDL events reach the engine in
// world coordinates (y up), touches and the mouse stay apart, resizes change
// the screen size, a tap on the demo's button counts in the preferences, and
// a frame in which nothing changed is neither drawn nor shown, and one drawn
// in part shows on screen as drawn.
#include "platform/Platform.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <filesystem>
#include <vector>

#include "engine/Engine.h"
#include "engine/PreferenceStore.h"
#include "engine/UI.h"
#include "platform/Fonts.h"
#include "scenes/DemoScene.h"
#include "support/Xvfb.h"

// The display libraries (D-Bus, X11, the GL driver) keep allocations past
// exit that the leak checker reports; the same drawing code runs under it
// headless in the renderer's unit tests.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace {

class PlatformWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (testsupport::XvfbDisplay::Binary().empty()) GTEST_SKIP() << "Xvfb is not installed";
        ASSERT_TRUE(xvfb.Start());
        xvfb.UseForSdl();
        platform::FontLibrary::Get().LoadManifest(
            (std::filesystem::path(QUIBBLY_SOURCE_DIR) / "config" / "fonts.json").string());
    }
    void Push(SDL_Event ev) {
        ev.common.timestamp = SDL_GetTicks();
        ASSERT_EQ(SDL_PushEvent(&ev), 1) << SDL_GetError();
    }
    SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event ev{};
        ev.type = type;
        ev.button.button = SDL_BUTTON_LEFT;
        ev.button.x = x;
        ev.button.y = y;
        ev.button.which = which;
        ev.button.windowID = SDL_GetWindowID(platform->window());
        return ev;
    }
    void Frame() {
        platform->PumpEvents();
        e.Step();
        platform->Render();
    }
    testsupport::XvfbDisplay xvfb;
    engine::Engine e;
    std::unique_ptr<platform::Platform> platform;
};

TEST_F(PlatformWindow, EventsReachTheEngineInWorldCoordinates) {
    platform = platform::Platform::Create(e, false, 200, 400);
    ASSERT_TRUE(platform);
    EXPECT_FALSE(platform->headless());
    EXPECT_EQ(e.screenSize, engine::Vec2(200, 400));
    // The display's own pointer sits where we click, so its motion agrees.
    SDL_WarpMouseInWindow(platform->window(), 50, 100);
    for (int i = 0; i < 5; ++i) Frame();

    Push(Mouse(SDL_MOUSEBUTTONDOWN, 50, 100));
    Frame();
    EXPECT_TRUE(e.input.GetMouseButtonDown(0));
    EXPECT_EQ(e.input.mousePosition(), engine::Vec2(50, 300));
    Push(Mouse(SDL_MOUSEBUTTONUP, 50, 100));
    Frame();
    EXPECT_TRUE(e.input.GetMouseButtonUp(0));

    // Mouse events that SDL makes from touches are not taken twice.
    Push(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID));
    Frame();
    EXPECT_FALSE(e.input.GetMouseButton(0));

    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 3;
    finger.tfinger.x = 0.25f;
    finger.tfinger.y = 0.75f;
    Push(finger);
    Frame();
    ASSERT_EQ(e.input.touchCount(), 1);
    EXPECT_EQ(e.input.GetTouch(0).fingerId, 3);
    EXPECT_EQ(e.input.GetTouch(0).position, engine::Vec2(50, 100));
    EXPECT_EQ(e.input.GetTouch(0).phase, engine::TouchPhase::Began);

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    key.key.windowID = SDL_GetWindowID(platform->window());
    Push(key);
    Frame();
    EXPECT_TRUE(e.input.GetKeyDown(engine::Key::Escape));

    SDL_SetWindowSize(platform->window(), 300, 500);
    for (int i = 0; i < 20 && e.screenSize != engine::Vec2(300, 500); ++i) {
        SDL_Delay(10);
        Frame();
    }
    EXPECT_EQ(e.screenSize, engine::Vec2(300, 500));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    Frame();
    EXPECT_TRUE(e.quitRequested());
}

TEST_F(PlatformWindow, TappingTheDemoButtonCountsTaps) {
    engine::PreferenceStore::Default().DeleteAll();
    platform = platform::Platform::Create(e, false, 540, 960);
    ASSERT_TRUE(platform);
    e.RegisterScene("Demo", [](engine::Node& root) { scenes::BuildDemoScene(root); });
    e.LoadScene("Demo");
    for (int i = 0; i < 10 && e.activeSceneName() != "Demo"; ++i) Frame();
    Frame();
    engine::Node* button = e.sceneRoot().FindDeep("TapButton");
    engine::Node* count = e.sceneRoot().FindDeep("Count");
    ASSERT_TRUE(button && count);
    engine::Vec2 at = button->worldPosition();  // pivot at the top centre
    int x = int(at.x), y = int(e.screenSize.y - at.y) + 40;
    SDL_WarpMouseInWindow(platform->window(), x, y);
    for (int i = 0; i < 5; ++i) Frame();
    for (int tap = 1; tap <= 2; ++tap) {
        Push(Mouse(SDL_MOUSEBUTTONDOWN, x, y));
        Frame();
        Push(Mouse(SDL_MOUSEBUTTONUP, x, y));
        Frame();
        Frame();
        EXPECT_EQ(engine::PreferenceStore::Default().GetInt("DemoTaps"), tap);
    }
    EXPECT_EQ(count->GetComponent<engine::Text>()->text, "Taps: 2");
}

TEST_F(PlatformWindow, AnUnchangedFrameIsNotDrawnUntilTheWindowIsExposed) {
    platform = platform::Platform::Create(e, false, 200, 400);
    ASSERT_TRUE(platform);
    engine::Node* box = e.CreateCanvas("Canvas")->AddChild("Box");
    box->AddComponent<engine::Image>()->color = engine::Color(1, 0, 0);
    for (int i = 0; i < 20; ++i) {  // the window's own first events settle
        SDL_Delay(5);
        Frame();
    }
    auto counts = platform->frameCounts();
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(platform->frameCounts().unchanged, counts.unchanged + 5);
    box->localPosition = {10, 0};
    Frame();
    EXPECT_EQ(platform->frameCounts().unchanged, counts.unchanged + 5);

    SDL_Event exposed{};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    exposed.window.windowID = SDL_GetWindowID(platform->window());
    Push(exposed);
    counts = platform->frameCounts();
    Frame();
    EXPECT_EQ(platform->frameCounts().whole, counts.whole + 1);
}

// SDL's own renderer sends the window only the rectangles drawn again: what
// the X server shows is still, pixel for pixel, the frame the game drew.
TEST_F(PlatformWindow, AFrameDrawnInPartShowsWhole) {
    testsupport::XvfbDisplay screen;
    ASSERT_TRUE(screen.Start(true));
    screen.UseForSdl();
    platform = platform::Platform::Create(e, false, 200, 300);
    ASSERT_TRUE(platform);
    ASSERT_EQ(platform->rendererName(), "software");
    engine::Node* canvas = e.CreateCanvas("Canvas");
    canvas->AddChild("Back")->AddComponent<engine::Image>()->color = engine::Color(0.1f, 0.2f, 0.6f);
    canvas->FindDeep("Back")->Stretch();
    engine::Node* box = canvas->AddChild("Box");
    box->sizeDelta = {40, 40};
    box->AddComponent<engine::Image>()->color = engine::Color(1, 0.5f, 0);
    for (int i = 0; i < 20; ++i) {
        SDL_Delay(5);
        Frame();
    }
    int x0 = 0, y0 = 0;
    SDL_GetWindowPosition(platform->window(), &x0, &y0);
    for (float dx : {30.f, -50.f, 10.f}) {
        SCOPED_TRACE(dx);
        box->localPosition = {dx, dx / 2, 0};
        auto counts = platform->frameCounts();
        Frame();
        ASSERT_EQ(platform->frameCounts().partial, counts.partial + 1);
        SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, 200, 300, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_EQ(SDL_RenderReadPixels(platform->sdlRenderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch), 0);
        int w = 0, h = 0;
        std::vector<std::uint32_t> shown = screen.Screen(w, h);
        ASSERT_GE(w, x0 + 200);
        ASSERT_GE(h, y0 + 300);
        int differ = 0;
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 200; ++x) {
                auto drawn = static_cast<const std::uint32_t*>(shot->pixels)[y * shot->pitch / 4 + x] & 0xFFFFFF;
                differ += drawn != shown[size_t(y0 + y) * size_t(w) + size_t(x0 + x)];
            }
        EXPECT_EQ(differ, 0);
        SDL_FreeSurface(shot);
    }
    platform.reset();  // before its display goes
}

}  // namespace
