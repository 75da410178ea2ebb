/*
 * Sends each message to stderr, an optional file and the registered hooks. All settings live in
 * one shared state behind a mutex, and the output is written under that lock, so lines from
 * different threads do not mix. The file is rotated from within LogMessage once its running byte
 * count reaches the limit.
 */
#include "engine/Log.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>

#include "engine/Rotate.h"

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::map<int, LogHook> hooks;
    int nextId = 1;
    std::FILE* file = nullptr;
    std::string path;
    std::uintmax_t bytes = 0;  // in the current file
    std::uintmax_t maxBytes = 0;
    int keep = 3;
    bool quiet = false;
};

// Built on first use, so logging works even from the constructors of other static objects.
LogState& State() {
    static LogState s;
    return s;
}

const char* Prefix(LogType t) {
    switch (t) {
        case LogType::Warning: return "[warn] ";
        case LogType::Error: return "[error] ";
        default: return "";
    }
}

}  // namespace

void LogMessage(LogType type, std::string_view message) {
    auto& s = State();
    std::map<int, LogHook> hooks;
    {
        std::lock_guard lock(s.mutex);
        // Quiet affects stderr only; the file and the hooks still get plain lines. The explicit
        // length is needed because a string_view need not end in a null character.
        if (!s.quiet || type != LogType::Log)
            std::fprintf(stderr, "%s%.*s\n", Prefix(type), int(message.size()), message.data());
        if (s.file) {
            int n = std::fprintf(s.file, "%s%.*s\n", Prefix(type), int(message.size()), message.data());
            // Flushed after every message, so a crash does not lose lines still in the buffer.
            std::fflush(s.file);
            if (n > 0) s.bytes += std::uintmax_t(n);
            // Checked after the write, so a line is never split: with a limit of 100, 95 bytes
            // plus a line of 12 makes 107 and then rotates. The file is closed before it is
            // rotated and reopened under the same path.
            if (s.maxBytes && s.bytes >= s.maxBytes) {
                std::fclose(s.file);
                RotateFile(s.path, s.keep);
                s.file = std::fopen(s.path.c_str(), "a");
                s.bytes = 0;
            }
        }
        // The copy means a hook removed during this message may still be called for it.
        hooks = s.hooks;
    }
    // Hooks run outside the lock so that a hook may log or remove itself.
    std::string text(message);
    for (auto& [id, hook] : hooks) hook(type, text);
}

void Log(std::string_view m) { LogMessage(LogType::Log, m); }
void LogWarning(std::string_view m) { LogMessage(LogType::Warning, m); }
void LogError(std::string_view m) { LogMessage(LogType::Error, m); }

int AddLogHook(LogHook hook) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    int id = s.nextId++;
    s.hooks[id] = std::move(hook);
    return id;
}

void RemoveLogHook(int id) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.hooks.erase(id);
}

// Uses the rotation limit in force now, so SetLogRotation has to come first for an oversized old
// log to be rotated here.
void SetLogFile(const std::string& path) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.path = path;
    // A log left large by an earlier run starts a new file.
    if (!path.empty()) RotateIfFull(path, s.maxBytes, s.keep);
    s.file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
    // The file is opened for appending, so counting starts from its present size, or from 0 if
    // that cannot be read.
    s.bytes = 0;
    if (s.file) {
        std::error_code ec;
        auto size = std::filesystem::file_size(path, ec);
        if (!ec) s.bytes = size;
    }
}

void SetLogRotation(std::uintmax_t maxBytes, int keep) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.maxBytes = maxBytes;
    s.keep = keep;
}

void SetLogQuiet(bool quiet) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.quiet = quiet;
}

}  // namespace engine
