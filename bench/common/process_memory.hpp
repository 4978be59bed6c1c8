// The process's own peak resident memory, for the benches written in C++
// (process_memory.py is the same for the Python ones). It reads the
// high-water mark of /proc rather than the rusage peak, which a process
// inherits from its parent across exec: run under a larger parent, the
// rusage figure is the parent's.
#pragma once

#include <cstdlib>
#include <fstream>
#include <string>

namespace bench {

// The peak resident set so far in KiB, 0 where /proc is missing.
inline long peak_rss_kib() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with("VmHWM:")) return std::atol(line.c_str() + 6);
    return 0;
}

}  // namespace bench
