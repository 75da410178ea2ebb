// The game scene in a real window under Xvfb, played with the mouse: clicks
// on the differences find them, a click beside them is a wrong tap, the
// wheel zooms, and the level is won.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <filesystem>

#include "platform/Fonts.h"
#include "platform/Platform.h"
#include "play/Picture.h"
#include "play/PictureControl.h"
#include "play/PictureScale.h"
#include "support/PlayFixture.h"
#include "support/Xvfb.h"

// The display libraries keep allocations past exit that the leak checker
// reports; the same code runs headless under it in the unit tests.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

using namespace testsupport;

namespace {

class GameWindowTest : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        if (XvfbDisplay::Binary().empty()) GTEST_SKIP() << "Xvfb is not installed";
        ASSERT_TRUE(xvfb.Start());
        xvfb.UseForSdl();
        platform::FontLibrary::Get().LoadManifest(
            (std::filesystem::path(QUIBBLY_SOURCE_DIR) / "config" / "fonts.json").string());
        window = platform::Platform::Create(*engine, false, 540, 960);
        ASSERT_TRUE(window);
        engine->LoadScene("Game_0");
        for (int i = 0; i < 30 && !play::PictureControl::single; ++i) Frame();
        for (int i = 0; i < 3; ++i) Frame();
        ASSERT_NE(play::PictureControl::single, nullptr);
    }
    void TearDown() override {
        window.reset();
        PlayTest::TearDown();
    }
    void Frame() {
        window->PumpEvents();
        engine->Step();
        window->Render();
    }
    // World pixels (y up) to the window's pixels (y down).
    SDL_Point ToWindow(engine::Vec2 world) const {
        return {int(world.x + 0.5f), int(engine->screenSize.y - world.y + 0.5f)};
    }
    void Push(SDL_Event ev) {
        ev.common.timestamp = SDL_GetTicks();
        ASSERT_EQ(SDL_PushEvent(&ev), 1) << SDL_GetError();
    }
    void Move(SDL_Point p) {
        SDL_WarpMouseInWindow(window->window(), p.x, p.y);
        SDL_Event ev{};
        ev.type = SDL_MOUSEMOTION;
        ev.motion.x = p.x;
        ev.motion.y = p.y;
        ev.motion.windowID = SDL_GetWindowID(window->window());
        Push(ev);
        Frame();
    }
    void Button(Uint32 type, SDL_Point p) {
        SDL_Event ev{};
        ev.type = type;
        ev.button.button = SDL_BUTTON_LEFT;
        ev.button.x = p.x;
        ev.button.y = p.y;
        ev.button.windowID = SDL_GetWindowID(window->window());
        Push(ev);
        Frame();
    }
    void Click(engine::Vec2 world) {
        SDL_Point p = ToWindow(world);
        Move(p);
        Button(SDL_MOUSEBUTTONDOWN, p);
        Button(SDL_MOUSEBUTTONUP, p);
        Frame();
    }
    void Wheel(int y) {
        SDL_Event ev{};
        ev.type = SDL_MOUSEWHEEL;
        ev.wheel.y = y;
        ev.wheel.preciseY = float(y);
        ev.wheel.windowID = SDL_GetWindowID(window->window());
        Push(ev);
        Frame();
    }
    XvfbDisplay xvfb;
    std::unique_ptr<platform::Platform> window;
};

}  // namespace

TEST_F(GameWindowTest, ALevelIsPlayedWithTheMouse) {
    EXPECT_TRUE(pc().isStart);
    Click(EmptySpot());
    EXPECT_EQ(pc().wrongCount, 1);
    Click(DiffCentre(0, 1));
    Click(DiffCentre(1, 2));
    EXPECT_EQ(pc().foundCount, 2);

    // The wheel over the lower picture zooms both; the next find is where
    // the difference now lies.
    Move(ToWindow(DiffCentre(3, 2)));
    for (int i = 0; i < 4; ++i) Wheel(1);
    EXPECT_GT(pic(1).pictureScale->scale(), 1.3f);
    EXPECT_FLOAT_EQ(pic(2).pictureScale->scale(), pic(1).pictureScale->scale());
    Click(DiffCentre(3, 2));
    EXPECT_EQ(pc().foundCount, 3);

    // The reset button, shown while zoomed, brings the whole pictures back.
    engine::Node* reset = engine->sceneRoot().FindDeep("ResetScale");
    ASSERT_NE(reset, nullptr);
    EXPECT_FLOAT_EQ(reset->localScale.x, 1);
    Click(reset->worldPosition());
    EXPECT_FLOAT_EQ(pic(1).pictureScale->scale(), 1);

    Click(DiffCentre(2, 1));
    Click(DiffCentre(4, 1));
    EXPECT_EQ(pc().foundCount, 5);
    EXPECT_FALSE(pc().isStart);
    EXPECT_EQ(pc().wrongCount, 1);
}
