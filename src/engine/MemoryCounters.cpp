#include "engine/MemoryCounters.h"

#include <map>
#include <memory>
#include <mutex>

namespace engine::memory {
namespace {

struct Registry {
    std::mutex mutex;
    std::map<std::string, std::unique_ptr<Counter>> counters;
};

// Never destroyed: blocks held by other statics are freed, and counted, after
// the statics of this file would be gone.
Registry& R() {
    static Registry* r = new Registry;
    return *r;
}

}  // namespace

Counter& Get(const std::string& kind) {
    auto& r = R();
    std::lock_guard lock(r.mutex);
    auto& c = r.counters[kind];
    if (!c) c = std::make_unique<Counter>();
    return *c;
}

std::vector<std::pair<std::string, const Counter*>> All() {
    auto& r = R();
    std::lock_guard lock(r.mutex);
    std::vector<std::pair<std::string, const Counter*>> out;
    for (auto& [name, c] : r.counters) out.emplace_back(name, c.get());
    return out;
}

}  // namespace engine::memory
