// The benchmarks' clock: CPU time of the calling thread, so that other processes and the
// rasteriser's threads stay out of the figures.
#pragma once

#include <time.h>

inline double ThreadSeconds() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}
