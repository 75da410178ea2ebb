/*
 * Runs an Xvfb server as a child process and reads back what it shows. Start() looks for a display
 * number that seems free, forks, and waits for the server's socket before it records the process
 * and display name. UseForSdl() then points this process at that display, Screen() decodes the
 * server's screen file, and the destructor stops the server and deletes the file's folder.
 * Compare() stands apart and measures how far two surfaces differ.
 */
#include "support/Xvfb.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace testsupport {

std::string XvfbDisplay::Binary() {
    const char* path = std::getenv("PATH");
    // Falls back to the usual system folders when PATH is not set.
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        fs::path p = fs::path(dir) / "Xvfb";
        if (!dir.empty() && ::access(p.c_str(), X_OK) == 0) return p.string();
    }
    return {};
}

bool XvfbDisplay::Start(bool screenFile) {
    std::string bin = Binary();
    if (bin.empty()) return false;
    if (screenFile) {
        // mkdtemp() replaces the X characters in place, so this has to be a writable array and not
        // a pointer to a literal.
        char dir[] = "/tmp/quibbly_xvfb_XXXXXX";
        if (!::mkdtemp(dir)) return false;
        screenDir_ = dir;
    }
    // Numbers well above the usual desktops; a taken one shows a socket or lock.
    for (int n = 91 + int(::getpid() % 50); n < 400; n += 7) {
        // Starting from the process id spreads parallel test runs over different numbers: id 1234
        // starts at 91 + 34 = 125, then tries 132, 139 and so on.
        std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
        std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
        if (fs::exists(socket) || fs::exists(lock)) continue;
        std::string disp = ":" + std::to_string(n);
        pid_t pid = ::fork();
        if (pid < 0) return false;
        if (pid == 0) {
            // The child's output goes to /dev/null so that server messages do not mix with the
            // test output.
            int devnull = ::open("/dev/null", O_RDWR);
            if (devnull >= 0) {
                ::dup2(devnull, 1);
                ::dup2(devnull, 2);
            }
            // -noreset keeps the server's state when its last client disconnects, so windows can
            // be opened one after another. -fbdir makes it keep the screen in the file Screen()
            // reads.
            std::vector<std::string> args = {bin, disp, "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset"};
            if (!screenDir_.empty()) args.insert(args.end(), {"-fbdir", screenDir_});
            // The pointers lead into the strings of `args`, which must not change after this.
            // execv() needs the closing null.
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(bin.c_str(), argv.data());
            ::_exit(127);
        }
        // Each number gets up to 10 seconds, on a clock that changes to the system time do not
        // affect.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) == pid) break;  // it gave up (taken number)
            // The socket is the sign that clients can connect. pid_ is set only now, so the
            // destructor acts only on a server that came up.
            if (fs::exists(socket)) {
                pid_ = pid;
                display_ = disp;
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
    }
    return false;
}

// Call it after Start(), which sets the display name, and before SDL starts its video, which is
// when SDL reads these variables. They change for the whole process.
void XvfbDisplay::UseForSdl() const {
    ::setenv("DISPLAY", display_.c_str(), 1);
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
}

// Both surfaces need four bytes a pixel, and b must be at least as large as a, whose size sets the
// loops. The fourth byte is ignored.
PictureDifference Compare(const SDL_Surface* a, const SDL_Surface* b) {
    double total = 0;
    long far = 0;
    for (int y = 0; y < a->h; ++y) {
        auto* ra = static_cast<const Uint8*>(a->pixels) + y * a->pitch;
        auto* rb = static_cast<const Uint8*>(b->pixels) + y * b->pitch;
        for (int x = 0; x < a->w * 4; x += 4) {
            int worst = 0;
            for (int c = 0; c < 3; ++c) {
                int d = std::abs(int(ra[x + c]) - int(rb[x + c]));
                total += d;
                worst = std::max(worst, d);
            }
            // Counts a pixel once, by its worst channel: differences of 50, 10 and 0 add one here
            // and 60 to the total. Exactly 48 does not count.
            far += worst > 48;
        }
    }
    double pixels = double(a->w) * a->h;
    // For two pixels where one channel of one pixel is 60 off, the mean is 60 / 6 = 10 and the far
    // share is 0.5.
    return {total / (pixels * 3), double(far) / pixels};
}

// The screen file is an X window dump: a header of big-endian words, the
// colour map, then the pixels (32 bits each, in the byte order it names).
std::vector<std::uint32_t> XvfbDisplay::Screen(int& width, int& height) const {
    // Zeroed first, so every early return leaves an empty size to go with the empty result.
    width = height = 0;
    if (screenDir_.empty()) return {};
    std::ifstream in(fs::path(screenDir_) / "Xvfb_screen0", std::ios::binary);
    std::vector<unsigned char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Has no bounds check of its own; the size test below must come before the first call. A
    // missing file reads as empty and fails that test.
    auto word = [&](size_t i) -> std::uint32_t {
        const unsigned char* p = file.data() + i * 4;
        return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
    };
    if (file.size() < 100) return {};
    std::uint32_t headerSize = word(0), w = word(4), h = word(5), byteOrder = word(7), bits = word(11),
                  lineBytes = word(12), colours = word(19);
    // A colour map entry takes 12 bytes: a 160-byte header with 256 colours puts the pixels at 160
    // + 3072 = 3232.
    size_t pixels = size_t(headerSize) + size_t(colours) * 12;
    if (bits != 32 || pixels + size_t(lineBytes) * h > file.size()) return {};
    std::vector<std::uint32_t> out(size_t(w) * h);
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x) {
            // Rows are found by lineBytes, since a row may be padded beyond w * 4.
            const unsigned char* p = file.data() + pixels + size_t(y) * lineBytes + size_t(x) * 4;
            // Order 0 means the lowest byte comes first: bytes 10 20 30 00 (hex) give 0x00302010.
            std::uint32_t v = byteOrder == 0 ? (std::uint32_t(p[3]) << 24 | p[2] << 16 | p[1] << 8 | p[0])
                                             : (std::uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]);
            out[size_t(y) * w + x] = v & 0xFFFFFF;
        }
    width = int(w);
    height = int(h);
    return out;
}

XvfbDisplay::~XvfbDisplay() {
    // Waiting after the signal reaps the child and makes sure the server has ended before its
    // screen folder is deleted.
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    if (!screenDir_.empty()) {
        std::error_code ec;
        fs::remove_all(screenDir_, ec);
    }
}

}  // namespace testsupport
