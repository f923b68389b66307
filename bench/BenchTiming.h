#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

namespace bench {

// A steady-clock duration in milliseconds, for the benchmarks that time by hand.
inline double milliseconds(std::chrono::steady_clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

// The middle of the timings (0 for none), steadier than the mean on a busy machine.
inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

} // namespace bench
