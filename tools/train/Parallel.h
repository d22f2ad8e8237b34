// Runs fn(0) .. fn(count - 1) on a number of threads, each index exactly once, and returns when
// all are done. Work is handed out one index at a time, so uneven items balance themselves;
// callers store results by index, which keeps them independent of the scheduling.
#pragma once

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace marrowby {

inline int resolveThreads(int requested) {
    if (requested > 0) return requested;
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

template <typename Fn> void parallelFor(int count, int threads, Fn&& fn) {
    threads = std::clamp(resolveThreads(threads), 1, std::max(count, 1));
    std::atomic<int> next{0};
    auto work = [&] {
        for (int i = next.fetch_add(1); i < count; i = next.fetch_add(1)) fn(i);
    };
    if (threads == 1) {
        work();
        return;
    }
    std::vector<std::thread> pool;
    pool.reserve(static_cast<size_t>(threads - 1));
    for (int t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (auto& t : pool) t.join();
}

} // namespace marrowby
