#pragma once
// A virtual X display for tests that open a real window: Xvfb started on a
// free display number and stopped with this object.
#include <string>
#include <sys/types.h>

namespace testsupport {

class XvfbDisplay {
public:
    XvfbDisplay() = default;
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    // The Xvfb program, or "" when it is not installed.
    static std::string Binary();
    // Starts the server and waits for it; false when it did not come up.
    bool Start();
    // ":N" once started.
    const std::string& display() const { return display_; }
    // Points SDL at this display (DISPLAY and the x11 video driver).
    void UseForSdl() const;

private:
    pid_t pid_ = -1;
    std::string display_;
};

}  // namespace testsupport
