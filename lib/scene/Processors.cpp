// The affinity mask, not the machine's processor count: a process pinned to two
// processors of fifteen runs best with two threads.
#include "scene/Processors.h"

#include <sched.h>

#include <algorithm>
#include <cstdint>
#include <thread>
#include <vector>

int usableProcessorCount() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
    return std::max(1, CPU_COUNT(&set));
}

int shareCount(int count, int threads, int fewestPerShare) {
    return std::max(1, std::min(threads, count / std::max(1, fewestPerShare)));
}

void runInShares(int count, int threads, int fewestPerShare, const std::function<void(int, int, int)>& work) {
    const int shares = shareCount(count, threads, fewestPerShare);
    std::vector<std::thread> workers;
    for (int s = 0; s < shares; ++s) {
        const int first = static_cast<int>(static_cast<int64_t>(count) * s / shares);
        const int end = static_cast<int>(static_cast<int64_t>(count) * (s + 1) / shares);
        if (s + 1 == shares) {
            work(s, first, end);
        } else {
            workers.emplace_back([&work, s, first, end] { work(s, first, end); });
        }
    }
    for (std::thread& worker : workers) worker.join();
}
