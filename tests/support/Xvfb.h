#pragma once
// A virtual X display for tests that open a real window: Xvfb started on a
// free display number and stopped with this object.
#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

struct SDL_Surface;

namespace testsupport {

// How far two RGBA32 pictures of one size are apart, as a window and a
// headless frame of one scene are: the mean difference of a colour channel,
// and the share of pixels with a channel more than 48 off.
struct PictureDifference {
    double mean = 0, farShare = 0;
};
PictureDifference Compare(const SDL_Surface* a, const SDL_Surface* b);

class XvfbDisplay {
public:
    XvfbDisplay() = default;
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    // The Xvfb program, or "" when it is not installed.
    static std::string Binary();
    // Starts the server and waits for it; false when it did not come up.
    // With `screenFile` the server keeps its screen in a file Screen() reads.
    bool Start(bool screenFile = false);
    // What the screen shows: 0x00RRGGBB pixels, row by row; empty unless
    // started with a screen file.
    std::vector<std::uint32_t> Screen(int& width, int& height) const;
    // ":N" once started.
    const std::string& display() const { return display_; }
    // Points SDL at this display (DISPLAY and the x11 video driver).
    void UseForSdl() const;

private:
    pid_t pid_ = -1;
    std::string display_;
    std::string screenDir_;
};

}  // namespace testsupport
