// The least a windowed SDL2 program does: open a 540 x 960 window with the
// renderer the game asks for, clear and present frames, then exit. The
// baseline of scripts/startup.sh (time to the first presented frame) and
// scripts/memory.sh (peak resident memory).
// Usage: bare_window [FRAMES] [software]   (default 1 frame, OpenGL; the
// scripts pass the renderer the game chose)
// Prints "step NAME EPOCH_US" for the start of the program (its statics), the
// video, the window, the renderer and the first frame, as the game's trace.
#include <SDL2/SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

long PeakResidentKB() {
    long kb = 0;
    if (std::FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f))
            if (std::strncmp(line, "VmHWM:", 6) == 0) kb = std::atol(line + 6);
        std::fclose(f);
    }
    return kb;
}

long long EpochMicros() {
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

// Taken with the statics, as the game's trace takes its origin.
const long long kOrigin = EpochMicros();

}  // namespace

int main(int argc, char** argv) {
    long frames = argc > 1 ? std::atol(argv[1]) : 1;
    if (frames < 1) frames = 1;
    long long steps[4] = {};
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        return 1;
    }
    steps[0] = EpochMicros();
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    steps[1] = EpochMicros();
    bool software = argc > 2 && std::strcmp(argv[2], "software") == 0;
    if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED) : nullptr;
    if (window && !renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        return 1;
    }
    steps[2] = EpochMicros();
    for (long i = 0; i < frames; ++i) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        SDL_SetRenderDrawColor(renderer, 40, 40, 60, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        if (i == 0) steps[3] = EpochMicros();
    }
    std::printf("step origin %lld\n", kOrigin);
    const char* names[] = {"video", "window", "renderer", "first frame"};
    for (int i = 0; i < 4; ++i) std::printf("step %s %lld\n", names[i], steps[i]);
    std::printf("first frame %lld\n", steps[3]);
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0) std::printf("renderer %s\n", info.name);
    std::printf("peak resident %ld KB\n", PeakResidentKB());
    std::fflush(stdout);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
