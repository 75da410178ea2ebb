#include "platform/Platform.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Script.h"
#include "engine/Settings.h"
#include "engine/StartupTrace.h"
#include "platform/Audio.h"
#include "platform/Host.h"
#include "platform/ImageFiles.h"
#include "platform/MemoryReport.h"
#include "platform/Renderer.h"

namespace platform {

namespace {

Platform*& Current() {
    static Platform* current = nullptr;
    return current;
}

engine::Key MapKey(SDL_Keycode k) {
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return engine::Key::Escape;
        case SDLK_RETURN: return engine::Key::Return;
        case SDLK_SPACE: return engine::Key::Space;
        case SDLK_BACKSPACE: return engine::Key::Backspace;
        case SDLK_TAB: return engine::Key::Tab;
        case SDLK_LEFT: return engine::Key::Left;
        case SDLK_RIGHT: return engine::Key::Right;
        case SDLK_UP: return engine::Key::Up;
        case SDLK_DOWN: return engine::Key::Down;
        case SDLK_F1: return engine::Key::F1;
        case SDLK_F2: return engine::Key::F2;
        default: return engine::Key::Other;
    }
}

int MapButton(Uint8 b) {
    switch (b) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return int(b) - 1;
    }
}

// A screenshot name from a script becomes a file name: no folders, no dots first.
bool SafeShotName(const std::string& name) {
    if (name.empty() || name.size() > 100 || name[0] == '.') return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.')) return false;
    return true;
}

}  // namespace

Platform::Platform(engine::Engine& engine) : engine_(engine) {}

Platform* Platform::current() { return Current(); }

namespace {
bool composeLeftOut = false;
}

void Platform::PrepareWindow() {
    // Opening the X input method reads the locale's whole compose table
    // (over 10 ms). Compose sequences only make typed text, which the game
    // takes none of. A table the player chose stays; ours is taken out of
    // the environment again once the display is set up, so programs the game
    // starts do not inherit it.
    if (!std::getenv("XCOMPOSEFILE")) composeLeftOut = setenv("XCOMPOSEFILE", "/dev/null", 0) == 0;
}

std::unique_ptr<Platform> Platform::Create(engine::Engine& engine, bool headless, int width, int height) {
    std::unique_ptr<Platform> p(new Platform(engine));
    width = std::max(1, width);
    height = std::max(1, height);
    // Touches and the mouse are separate paths; neither is copied into the other.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (headless) {
        p->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (p->surface_) p->sdl_ = SDL_CreateSoftwareRenderer(p->surface_);
        if (!p->sdl_) {
            engine::LogError(std::string("platform: cannot create the offscreen renderer: ") + SDL_GetError());
            return nullptr;
        }
    } else {
        int video = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        if (composeLeftOut) {
            unsetenv("XCOMPOSEFILE");
            composeLeftOut = false;
        }
        if (video != 0) {
            engine::LogError(std::string("platform: no display: ") + SDL_GetError());
            return nullptr;
        }
        p->videoInit_ = true;
        engine::startup::Mark("video");
        // Without a display SDL falls back to drivers that show nothing; a
        // window nobody can see is refused unless that driver was asked for.
        std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        const char* asked = std::getenv("SDL_VIDEODRIVER");
        if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
            engine::LogError("platform: no display (SDL found only its '" + driver +
                             "' video driver, which shows nothing). Set DISPLAY to a running X server "
                             "(or WAYLAND_DISPLAY), or run under a virtual one: xvfb-run -a make run. "
                             "--headless plays without a window.");
            return nullptr;
        }
        p->window_ = SDL_CreateWindow("Quibbly", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                      SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!p->window_) {
            engine::LogError(std::string("platform: cannot open a window: ") + SDL_GetError());
            return nullptr;
        }
        engine::startup::Mark("window");
        // "renderer": "accelerated" (OpenGL), "software" (SDL's own, into the
        // window's shared-memory image) or "auto": software where OpenGL would
        // be a software rasteriser anyway. There it is the slower of the two:
        // its context and shaders take a tenth of a second and tens of MB to
        // make, and it redraws every changed frame whole where SDL's own keeps
        // the window's pixels and redraws only what changed.
        std::string choice = engine::Settings::Get().GetString("renderer", "auto");
        if (choice != "accelerated" && choice != "software" && choice != "auto") {
            engine::LogWarning("platform: unknown renderer '" + choice + "', choosing by the display");
            choice = "auto";
        }
        bool software = choice == "software" || (choice == "auto" && !host::DisplayRendersDirectly(p->window_));
        if (software) {
            // Otherwise SDL puts the window's image in an OpenGL texture.
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            p->sdl_ = SDL_CreateRenderer(p->window_, -1, SDL_RENDERER_SOFTWARE);
        } else {
            p->sdl_ = SDL_CreateRenderer(p->window_, -1, SDL_RENDERER_ACCELERATED);
        }
        if (!p->sdl_ && !software) {
            engine::Log(std::string("platform: no accelerated renderer (") + SDL_GetError() + "), using software");
            p->sdl_ = SDL_CreateRenderer(p->window_, -1, SDL_RENDERER_SOFTWARE);
        }
        if (!p->sdl_) {
            engine::LogError(std::string("platform: cannot create a renderer: ") + SDL_GetError());
            return nullptr;
        }
    }
    engine::startup::Mark("renderer");
    // Headless runs stay silent unless asked; then the mixer opens on the
    // driver SDL picks (SDL_AUDIODRIVER=disk writes the output to a file).
    // A window's device opens (and the network library loads, when a proxy
    // needs it) on threads of their own once the first frame is shown
    // (Render): before it, the loader's lock they hold would hold up each
    // thread the first scene starts.
    if (!headless) {
        host::HoldLibraries();
        p->audioTried_ = true;
        p->loadAhead_ = true;
    } else if (engine::Settings::Get().GetBool("headless_audio")) {
        p->audioTried_ = true;
        AudioDevice::Get().Open();
    }
    engine::startup::Mark("audio");
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(p->sdl_, &info) == 0) p->rendererName_ = info.name;
    p->renderer_ = std::make_unique<Renderer>(p->sdl_);
    p->ApplyRenderSettings();
    p->sceneListener_ = engine.activeSceneChanged.AddListener([raw = p.get()](std::string, std::string) {
        if (raw->renderer_) raw->renderer_->SceneActivated(raw->engine_);
    });
    if (std::string path = engine::Settings::Get().GetString("frame_hashes"); headless && !path.empty()) {
        p->frameHashes_ = std::fopen(path.c_str(), "w");
        if (!p->frameHashes_) engine::LogError("platform: cannot write frame hashes to " + path);
    }
    p->UpdateScreenSize();
    RegisterScriptCommands();
    p->previous_ = Current();
    Current() = p.get();
    engine::Log("platform: " + std::string(headless ? "headless " : "window ") + std::to_string(width) + "x" +
                std::to_string(height) + ", renderer " + p->rendererName_);
    return p;
}

Platform::~Platform() {
    if (sceneListener_) engine_.activeSceneChanged.RemoveListener(sceneListener_);
    if (window_) host::FinishLibrariesAhead();
    if (Current() == this) Current() = previous_;
    if (frameHashes_) std::fclose(frameHashes_);
    renderer_.reset();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) SDL_DestroyWindow(window_);
    if (audioTried_) AudioDevice::Get().Close();
    if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    // Nothing of SDL left in use: let it release what it holds besides the
    // subsystems (its D-Bus connection among them).
    if (videoInit_ && SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

engine::Vec2 Platform::outputSize() const {
    int w = 1, h = 1;
    if (SDL_GetRendererOutputSize(sdl_, &w, &h) != 0 && surface_) {
        w = surface_->w;
        h = surface_->h;
    }
    return {float(w), float(h)};
}

void Platform::UpdateScreenSize() { engine_.screenSize = outputSize(); }

// "full_redraw": every frame drawn whole, the reference for partial frames.
void Platform::ApplyRenderSettings() { renderer_->fullRedraw = engine::Settings::Get().GetBool("full_redraw"); }

bool Platform::Resize(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    if (window_) {
        SDL_SetWindowSize(window_, width, height);
        UpdateScreenSize();
        return true;
    }
    // Headless: a new frame and its renderer; the textures go with the old one.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!sdl) {
        engine::LogError(std::string("platform: cannot resize the offscreen frame: ") + SDL_GetError());
        if (surface) SDL_FreeSurface(surface);
        return false;
    }
    renderer_.reset();
    SDL_DestroyRenderer(sdl_);
    SDL_FreeSurface(surface_);
    surface_ = surface;
    sdl_ = sdl;
    renderer_ = std::make_unique<Renderer>(sdl_);
    ApplyRenderSettings();
    UpdateScreenSize();
    engine::Log("platform: resized to " + std::to_string(width) + "x" + std::to_string(height));
    return true;
}

engine::Vec2 Platform::ToWorld(float wx, float wy) const {
    int ww = 1, wh = 1;
    if (window_) SDL_GetWindowSize(window_, &ww, &wh);
    engine::Vec2 out = outputSize();
    float px = wx * out.x / float(std::max(1, ww)), py = wy * out.y / float(std::max(1, wh));
    return {px * engine_.screenSize.x / out.x, engine_.screenSize.y - py * engine_.screenSize.y / out.y};
}

void Platform::PumpEvents() {
    if (!window_) return;
    using T = engine::InputEvent::Type;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        engine::InputEvent in;
        switch (e.type) {
            case SDL_QUIT: engine_.RequestQuit(); break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                in.type = e.type == SDL_MOUSEBUTTONDOWN ? T::MouseDown : T::MouseUp;
                in.id = MapButton(e.button.button);
                in.position = ToWorld(float(e.button.x), float(e.button.y));
                engine_.input.Push(in);
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                in.type = T::MouseMove;
                in.position = ToWorld(float(e.motion.x), float(e.motion.y));
                engine_.input.Push(in);
                break;
            case SDL_MOUSEWHEEL: {
                if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
                in.type = T::Wheel;
                float steps = e.wheel.preciseY;
                if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
                in.wheel = steps;
                int mx = 0, my = 0;
                SDL_GetMouseState(&mx, &my);
                in.position = ToWorld(float(mx), float(my));
                engine_.input.Push(in);
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
                in.type = e.type == SDL_FINGERDOWN ? T::TouchDown : e.type == SDL_FINGERUP ? T::TouchUp : T::TouchMove;
                in.id = int(e.tfinger.fingerId & 0x7fffffff);
                in.position = {e.tfinger.x * engine_.screenSize.x, (1 - e.tfinger.y) * engine_.screenSize.y};
                engine_.input.Push(in);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                if (e.key.repeat) break;
                in.type = e.type == SDL_KEYDOWN ? T::KeyDown : T::KeyUp;
                in.key = MapKey(e.key.keysym.sym);
                engine_.input.Push(in);
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED:
                    case SDL_WINDOWEVENT_EXPOSED:
                    case SDL_WINDOWEVENT_SHOWN:
                        // What the window shows (or its new surface) no longer
                        // holds the last frame.
                        UpdateScreenSize();
                        renderer_->Invalidate();
                        showPending_ = true;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED: engine_.SetFocus(true); break;
                    case SDL_WINDOWEVENT_FOCUS_LOST: engine_.SetFocus(false); break;
                    case SDL_WINDOWEVENT_MINIMIZED: engine_.SetPause(true); break;
                    case SDL_WINDOWEVENT_RESTORED:
                        renderer_->Invalidate();
                        showPending_ = true;
                        engine_.SetPause(false);
                        break;
                    default: break;
                }
                break;
            default: break;
        }
    }
}

bool Platform::Draw() {
    bool drew = renderer_->DrawFrame(engine_, clearColor);
    const Renderer::FrameStats& s = renderer_->stats();
    ++counts_.frames;
    counts_.pixels += s.pixels;
    ++(!drew ? counts_.unchanged : s.whole ? counts_.whole : counts_.partial);
    return drew;
}

void Platform::Render() {
    // A device opened ahead is taken over by the first frame that finds it
    // open, scripted runs (which pump no events) included.
    AudioDevice::Get().Settle();
    bool drew = Draw();
    // The start ends with the first frame that shows something of the game.
    bool first = engine::startup::Enabled() && renderer_->textures().size() + renderer_->textCacheSize() > 0;
    if (first) engine::startup::Mark("first frame drawn");
    if (drew || showPending_) Present(!showPending_);
    showPending_ = false;
    if (first) engine::startup::FirstFrame();
    if (loadAhead_ && drew) {
        loadAhead_ = false;
        // Both threads start before either loads anything: a thread cannot
        // start while another loads a library.
        host::LoadLibrariesAhead();
        AudioDevice::Get().OpenAhead();
    }
    if (frameHashes_) HashFrame();
}

// A window that keeps its pixels (SDL's own renderer) is sent the rectangles
// drawn again and no more; anything else is shown whole.
void Platform::Present(bool inPart) {
    const std::vector<SDL_Rect>& rects = renderer_->drawnRects();
    if (inPart && window_ && renderer_->retained() && !rects.empty()) {
        SDL_RenderFlush(sdl_);
        if (SDL_UpdateWindowSurfaceRects(window_, rects.data(), int(rects.size())) == 0) return;
    }
    SDL_RenderPresent(sdl_);
}

void Platform::HashFrame() {
    engine::Vec2 size = outputSize();
    int w = int(size.x), h = int(size.y);
    std::vector<Uint32> read;
    const Uint8* pixels = nullptr;
    int pitch = w * 4;
    if (surface_ && surface_->format->format == SDL_PIXELFORMAT_ARGB8888 && !SDL_MUSTLOCK(surface_)) {
        pixels = static_cast<const Uint8*>(surface_->pixels);
        pitch = surface_->pitch;
    } else {
        read.resize(size_t(w) * size_t(h));
        if (SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_ARGB8888, read.data(), pitch) != 0) return;
        pixels = reinterpret_cast<const Uint8*>(read.data());
    }
    // Four lanes, so the multiplies do not wait on each other; alpha left
    // out (the frame is opaque, back buffers may leave it undefined).
    std::uint64_t lane[4] = {1, 2, 3, 4};
    for (int y = 0; y < h; ++y) {
        const Uint32* row = reinterpret_cast<const Uint32*>(pixels + size_t(y) * size_t(pitch));
        for (int x = 0; x < w; ++x) {
            std::uint64_t& l = lane[x & 3];
            l = (l ^ (row[x] & 0xFFFFFFu)) * 0x9FB21C651E98DF25ull;
            l ^= l >> 31;
        }
    }
    std::uint64_t hash = lane[0] ^ (lane[1] * 3) ^ (lane[2] * 5) ^ (lane[3] * 7);
    const Renderer::FrameStats& st = renderer_->stats();
    std::fprintf(frameHashes_, "%llu %dx%d %016llx %s\n", static_cast<unsigned long long>(engine_.time.frameCount), w, h,
                 static_cast<unsigned long long>(hash), !st.drew ? "unchanged" : st.whole ? "whole" : "partial");
    std::fflush(frameHashes_);
}

bool Platform::Screenshot(const std::string& pngPath) {
    // A back buffer holds nothing once shown: it is read after a whole frame.
    if (!renderer_->retained()) renderer_->Invalidate();
    Draw();
    engine::Vec2 size = outputSize();
    int w = int(size.x), h = int(size.y);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    std::string why;
    bool ok = shot && SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0;
    if (ok) {
        // The frame is opaque; back buffers may leave alpha undefined.
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(shot->pixels) + y * shot->pitch);
            for (int x = 0; x < w; ++x) row[x] |= 0xFF000000u;
        }
        std::error_code ec;
        auto parent = std::filesystem::path(pngPath).parent_path();
        if (!parent.empty()) std::filesystem::create_directories(parent, ec);
        ok = WritePng(shot, pngPath, why);
    }
    if (!ok) engine::LogError("screenshot " + pngPath + " failed: " + (why.empty() ? SDL_GetError() : why));
    else engine::Log("screenshot " + pngPath);
    if (shot) SDL_FreeSurface(shot);
    if (window_) SDL_RenderPresent(sdl_);
    return ok;
}

void ReadCpuFeatures() { SDL_HasSSE2(); }

void ShowStartupError(const std::string& text) {
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Quibbly", text.c_str(), nullptr) != 0)
        engine::LogWarning(std::string("cannot show the error: ") + SDL_GetError());
}

void RegisterScriptCommands() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    engine::ScriptRunner::RegisterCommand(
        "window",
        [](const engine::ScriptLine& line) -> std::string {
            float w = 0, h = 0;
            if (line.args.size() != 2 || !engine::ScriptRunner::ParseFloat(line.args[0], w) ||
                !engine::ScriptRunner::ParseFloat(line.args[1], h) || w < 16 || h < 16 || w > 8192 || h > 8192)
                return "window takes a width and a height, 16 to 8192 pixels";
            return "";
        },
        [](engine::ScriptRunner& r, const engine::ScriptLine& line, std::vector<engine::ScriptRunner::Action>& out) {
            int w = int(std::stof(line.args[0])), h = int(std::stof(line.args[1]));
            engine::ScriptRunner* runner = &r;
            out.push_back({[w, h, runner] {
                               Platform* p = Platform::current();
                               if (!p || !p->Resize(w, h)) runner->Fail("window: cannot resize");
                           },
                           1});
        });
    engine::ScriptRunner::RegisterCommand(
        "shot",
        [](const engine::ScriptLine& line) -> std::string {
            if (line.args.size() != 1) return "shot takes one name";
            if (!SafeShotName(line.args[0])) return "shot name may hold only letters, digits, '_', '-' and '.'";
            return "";
        },
        [](engine::ScriptRunner& r, const engine::ScriptLine& line, std::vector<engine::ScriptRunner::Action>& out) {
            std::string name = line.args[0];
            engine::ScriptRunner* runner = &r;
            out.push_back({[name, runner] {
                               Platform* p = Platform::current();
                               if (!p) {
                                   runner->Fail("shot " + name + ": no renderer");
                                   return;
                               }
                               std::filesystem::path dir =
                                   engine::Settings::Get().GetString("screenshot_dir", ".");
                               std::string path = (dir / (name + ".png")).string();
                               if (!p->Screenshot(path)) runner->Fail("shot " + name + ": cannot write " + path);
                           },
                           0});
        });
    // `listen SECONDS`: frames paced to the wall clock, so that the audio
    // device, which plays in real time, hears what the game plays meanwhile.
    engine::ScriptRunner::RegisterCommand(
        "listen",
        [](const engine::ScriptLine& line) -> std::string {
            double s;
            if (line.args.size() != 1 || !engine::ScriptRunner::ParseNumber(line.args[0], s) || s < 0 || s > 600)
                return "listen takes a number of seconds (0 to 600)";
            return "";
        },
        [](engine::ScriptRunner& runner, const engine::ScriptLine& line,
           std::vector<engine::ScriptRunner::Action>& out) {
            using clock = std::chrono::steady_clock;
            double seconds = std::stod(line.args[0]);
            int frames = runner.FramesFor(seconds);
            auto start = std::make_shared<clock::time_point>();
            const auto step = std::chrono::duration_cast<clock::duration>(
                std::chrono::duration<double>(frames > 0 ? seconds / frames : 0));
            for (int i = 0; i < frames; ++i)
                out.push_back({[start, step, i] {
                                   if (i == 0) *start = clock::now();
                                   else std::this_thread::sleep_until(*start + step * i);
                               },
                               1});
        });
    engine::ScriptRunner::AddDumpProvider("audio", [](nlohmann::json& j) {
        AudioDevice::Get().Settle(true);
        j["audio"] = AudioDevice::Get().Describe();
    });
    engine::ScriptRunner::AddDumpProvider("memory", DescribeMemory);
    engine::ScriptRunner::AddDumpProvider("render", [](nlohmann::json& j) {
        Platform* p = Platform::current();
        if (!p) return;
        const Platform::FrameCounts& t = p->frameCounts();
        j["render"] = {{"frames", t.frames}, {"unchanged", t.unchanged}, {"partial", t.partial}, {"whole", t.whole},
                       {"pixels", t.pixels}, {"fullRedraw", p->renderer().fullRedraw}};
    });
}

}  // namespace platform
