#pragma once
// Runs n independent jobs on hardware_concurrency() workers. Jobs must not
// depend on the order they run in; results go to per-index slots.
#include <cstddef>
#include <functional>

namespace tools {

// Calls job(i) for i in [0, n). Exceptions are caught per job and reported by
// the returned count of failed jobs (each is also printed to stderr).
std::size_t ParallelFor(std::size_t n, const std::function<void(std::size_t)>& job);

}  // namespace tools
