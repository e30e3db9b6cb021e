// The machine's one-minute load average, reported beside a benchmark's times: figures taken on a
// loaded machine are read with it.
#pragma once

#include <cstdio>

namespace benchkit {

// 0 where /proc/loadavg cannot be read.
inline double loadAverage() {
    double one = 0.0;
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &one) != 1) one = 0.0;
        std::fclose(f);
    }
    return one;
}

}  // namespace benchkit
