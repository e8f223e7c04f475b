// How many processors this process may use, for the work it spreads over threads.
#pragma once

// The processors in this process's affinity mask (as taskset sets it), at least 1.
int usableProcessorCount();
