#pragma once

#include <benchmark/benchmark.h>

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

// The counters of a step timed by hand against its bare query: median and worst time, the
// rows it showed and vs_query, the ratio of the medians.
inline void setQueryRatioCounters(benchmark::State& state, const std::vector<double>& times, const std::vector<double>& queryTimes,
                                  int rows)
{
    state.counters["median_ms"] = median(times);
    state.counters["worst_ms"] = times.empty() ? 0.0 : *std::max_element(times.begin(), times.end());
    state.counters["rows"] = rows;
    state.counters["vs_query"] = median(times) / std::max(median(queryTimes), 0.001);
}

} // namespace bench
