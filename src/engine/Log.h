#pragma once
// The debug log: stderr, an optional log file in the data folder, and hooks that
// receive every message with its type.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogType { Log, Warning, Error };

using LogHook = std::function<void(LogType, const std::string&)>;

void Log(std::string_view message);
void LogWarning(std::string_view message);
void LogError(std::string_view message);
void LogMessage(LogType type, std::string_view message);

// Hooks run on the thread that logs; returns an id for RemoveLogHook.
int AddLogHook(LogHook hook);
void RemoveLogHook(int id);

// Appends every message to this file from now on; empty path closes it.
void SetLogFile(const std::string& path);
// Past maxBytes the log file is rotated, keeping `keep` older files
// (NAME.1 ...). maxBytes 0: never.
void SetLogRotation(std::uintmax_t maxBytes, int keep);
// Quiet mode keeps plain Log lines off stderr (warnings and errors still show).
void SetLogQuiet(bool quiet);

}  // namespace engine
