// The benches' clocks. The best of several runs in wall time is the run least
// disturbed by the rest of the machine; a thread's CPU time leaves out the
// time other work on a shared machine takes from it.
#pragma once

#include <time.h>

#include <algorithm>
#include <chrono>

namespace bench {

// Seconds of CPU time the calling thread has used.
inline double thread_seconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

inline double thread_ms() {
    return 1e3 * thread_seconds();
}

template <class F>
double best_seconds(int rounds, F&& run) {
    double best = 1e300;
    for (int i = 0; i < rounds; ++i) {
        const auto start = std::chrono::steady_clock::now();
        run();
        best = std::min(
            best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

template <class F>
double best_ms(int rounds, F&& run) {
    return 1e3 * best_seconds(rounds, static_cast<F&&>(run));
}

// The best of several runs in the calling thread's CPU time, for machines
// shared with other work.
template <class F>
double best_cpu_ms(int rounds, F&& run) {
    double best = 1e300;
    for (int i = 0; i < rounds; ++i) {
        const double start = thread_ms();
        run();
        best = std::min(best, thread_ms() - start);
    }
    return best;
}

}  // namespace bench
