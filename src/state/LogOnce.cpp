/*
 * Filters repeated errors through a mutex-guarded set that lasts for the whole run, and logs after
 * releasing the lock.
 */
#include "state/LogOnce.h"

#include <mutex>
#include <set>

#include "engine/Log.h"

namespace state {

void LogErrorOnce(const std::string& kind, const std::string& message) {
    static std::mutex mutex;
    static std::set<std::string> seen;
    {
        std::lock_guard lock(mutex);
        if (!seen.insert(kind + '\n' + message).second) return;
    }
    engine::LogError(message);
}

}  // namespace state
