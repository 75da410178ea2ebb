#pragma once
// The machine side of the game: the window (or an offscreen surface when
// headless), the renderer, input events and the audio device.
#include <cstdio>
#include <memory>
#include <string>

#include "engine/Math.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace engine {
class Engine;
}

namespace platform {

class Renderer;

class Platform {
public:
    // Headless: an offscreen surface with the software renderer, no window and
    // no audio device unless the "headless_audio" setting is on. Otherwise a
    // resizable window with an accelerated renderer when one is available.
    // Null (logged) when neither can be made.
    static std::unique_ptr<Platform> Create(engine::Engine& engine, bool headless, int width = 540, int height = 960);
    // Before a window's Create and before any thread starts (it sets the
    // environment): leaves out what the display's set-up does for typed text.
    static void PrepareWindow();
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    // The most recently created platform that is alive.
    static Platform* current();

    // SDL events -> engine input (mouse, touch, wheel, keys), window size,
    // focus, pause and quit.
    void PumpEvents();
    // Draws the frame and shows it; a frame in which nothing changed is
    // neither drawn nor shown again (the window still shows it). Headless,
    // with the "frame_hashes" setting (a file), each frame's pixels are hashed
    // into it, one line a frame.
    void Render();
    // Draws the frame and writes it as a PNG; false (logged) on failure.
    bool Screenshot(const std::string& pngPath);

    // Gives the window (or the headless frame) a new size, as a player
    // dragging its border would; false (logged) when that fails.
    bool Resize(int width, int height);

    bool headless() const { return window_ == nullptr; }
    engine::Engine& engine() const { return engine_; }
    engine::Vec2 outputSize() const;
    Renderer& renderer() { return *renderer_; }
    SDL_Renderer* sdlRenderer() const { return sdl_; }
    SDL_Window* window() const { return window_; }
    const std::string& rendererName() const { return rendererName_; }
    // Frames drawn since the platform was made: of them those in which
    // nothing changed (not drawn), those drawn in part and those drawn whole.
    struct FrameCounts {
        std::uint64_t frames = 0, unchanged = 0, partial = 0, whole = 0;
        std::int64_t pixels = 0;
    };
    const FrameCounts& frameCounts() const { return counts_; }
    engine::Color clearColor = engine::Color::Black();

private:
    explicit Platform(engine::Engine& engine);
    engine::Vec2 ToWorld(float windowX, float windowY) const;
    void UpdateScreenSize();

    engine::Engine& engine_;
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // headless target
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    int sceneListener_ = 0;  // the renderer enters each new scene at once
    std::string rendererName_;
    bool videoInit_ = false;
    bool audioTried_ = false;  // closed with the platform, opened or not
    bool loadAhead_ = false;   // the audio device and libraries, after the first frame shown
    Platform* previous_ = nullptr;
    bool showPending_ = false;  // the window must be shown again though nothing changed
    std::FILE* frameHashes_ = nullptr;
    void HashFrame();
    void Present(bool inPart);
    bool Draw();
    FrameCounts counts_;
    void ApplyRenderSettings();
};

// Registers the script command `shot NAME`: writes NAME.png of the current
// frame into the "screenshot_dir" setting's folder (default: the working folder);
// `listen SECONDS`, frames stepped at the wall clock's pace; and the dump's
// "audio" part.
void RegisterScriptCommands();

// A start-up error the player must see: a message box on a desktop (nothing
// when no display can show one); headless runs only print it.
void ShowStartupError(const std::string& text);

// Has SDL read the CPU's features now, before threads start. It reads them
// on first use without a lock, and threads asking at once can leave it
// believing there is no SSE2 (its audio then cannot convert samples, and the
// music stays silent).
void ReadCpuFeatures();

}  // namespace platform
