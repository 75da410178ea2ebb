#pragma once
// Errors about content that would repeat at every read are logged once a run.
#include <string>

namespace state {

// Logs `message` as an error the first time this (kind, message) pair is seen.
void LogErrorOnce(const std::string& kind, const std::string& message);

}  // namespace state
