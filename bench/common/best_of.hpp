// The best of several timed runs, in seconds of wall time: the run least
// disturbed by the rest of the machine is the one a bench reports.
#pragma once

#include <algorithm>
#include <chrono>

namespace bench {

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

}  // namespace bench
