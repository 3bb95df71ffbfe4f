#pragma once

#include <malloc.h>
#include <unistd.h>

#include <cstdio>

namespace df::bench {

/// Resident set of this process in MiB, from /proc/self/statm (0 when it cannot be read).
inline double ResidentMiB() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0.0;
    long size = 0, resident = 0;
    const int read = std::fscanf(f, "%ld %ld", &size, &resident);
    std::fclose(f);
    if (read != 2) return 0.0;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

/// Gives freed heap back to the system first, so that a following reading counts what is live
/// rather than what earlier benchmarks left in the allocator.
inline double TrimmedResidentMiB() {
    malloc_trim(0);
    return ResidentMiB();
}

}  // namespace df::bench
