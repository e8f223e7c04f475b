// How many processors this process may use, for the work it spreads over threads.
#pragma once

#include <functional>

// The processors in this process's affinity mask (as taskset sets it), at least 1.
int usableProcessorCount();


// How many shares runInShares splits count items into: one per thread, each at
// least fewestPerShare items (below that a share is done before a thread starts).
int shareCount(int count, int threads, int fewestPerShare);

// Runs work(share, first, end) for each of shareCount(...) consecutive shares of
// [0, count), on threads of their own (the calling thread takes the last), and
// returns once all are done.
void runInShares(int count, int threads, int fewestPerShare, const std::function<void(int, int, int)>& work);
