/*
 * Spreads job indices over threads that draw from a shared atomic counter, so a slow job holds up
 * only its own worker.
 */
#include "common/ThreadPool.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace tools {

std::size_t ParallelFor(std::size_t n, const std::function<void(std::size_t)>& job) {
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> failed{0};
    std::mutex printLock;
    auto worker = [&] {
        while (true) {
            std::size_t i = next.fetch_add(1);
            if (i >= n) return;
            try {
                job(i);
            } catch (const std::exception& e) {
                ++failed;
                std::lock_guard<std::mutex> lock(printLock);
                std::fprintf(stderr, "job %zu failed: %s\n", i, e.what());
            }
        }
    };
    unsigned count = std::max(1u, std::thread::hardware_concurrency());
    // Starts no more workers than jobs; n = 0 leaves one, which returns at once.
    count = static_cast<unsigned>(std::min<std::size_t>(count, std::max<std::size_t>(n, 1)));
    std::vector<std::thread> threads;
    // Starts at 1 because the calling thread is a worker too.
    for (unsigned t = 1; t < count; ++t) threads.emplace_back(worker);
    worker();
    // The workers use this function's locals by reference, so they must finish before it returns.
    for (auto& t : threads) t.join();
    return failed.load();
}

}  // namespace tools
