// The affinity mask, not the machine's processor count: a process pinned to two
// processors of fifteen runs best with two threads.
#include "scene/Processors.h"

#include <sched.h>

#include <algorithm>

int usableProcessorCount() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
    return std::max(1, CPU_COUNT(&set));
}
