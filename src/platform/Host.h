#pragma once
// What differs between the desktop and the browser, each build linking its
// own implementation (platform/desktop/ or platform/web/): the frame loop, the
// data folder's lasting storage, handing addresses to the system and threads.
#include <filesystem>
#include <functional>
#include <future>
#include <string>

struct SDL_Window;

namespace platform::host {

// Runs `frame` once per display frame until it returns false, then `finish`.
// The desktop paces the frames to 60 a second while `paced` holds (frames
// before it run back to back) and returns when done. The browser draws on its
// animation frames and never returns: what `frame` uses must outlive the call
// (main's locals do, as main is never left).
void RunFrames(std::function<bool()> frame, std::function<bool()> paced, std::function<void()> finish);

// Readies the data folder before the preference store opens it. The browser
// keeps it in memory backed by IndexedDB: the page loads it before main
// starts, and every lasting write is copied back from here on.
void PrepareDataFolder(const std::filesystem::path& data);

// Hands a checked address (http, https, mailto, market) to the system's
// opener; false (logged) when none could take it.
bool OpenAddress(const std::string& url);

// Starts opening the network library on another thread (the desktop build
// loads it at run time, and ahead only when a proxy takes plain http; the
// browser links it): requests made meanwhile start once it is there.
// Loading it beside the window's making would slow that down (it loads
// libraries itself), and beside the first frames it would hold up each
// thread they start: it comes after the first frame is shown.
void LoadLibrariesAhead();
// From now until LoadLibrariesAhead, requests wait instead of loading the
// network library on the main thread.
void HoldLibraries();
// Waits for LoadLibrariesAhead's loads: one still running as the process
// exits would run its library's start-up code beside the exit's teardown.
void FinishLibrariesAhead();

// Whether OpenGL on the window's display runs on a graphics processor. An X
// server that offers no direct rendering (a virtual or remote display) leaves
// Mesa only its software rasteriser; the browser's WebGL always does.
bool DisplayRendersDirectly(SDL_Window* window);

// How work meant for another thread is launched: std::launch::async on the
// desktop; deferred in the browser, which has no threads (the work runs when
// its result is first asked for).
std::launch BackgroundLaunch();

}  // namespace platform::host
