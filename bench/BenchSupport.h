#pragma once
// Timing for the benchmarks: milliseconds since a start, and the median of a
// set of runs (the figure each benchmark prints).
#include <algorithm>
#include <chrono>
#include <limits>
#include <vector>

using Clock = std::chrono::steady_clock;

inline double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    if (n == 0) // an action no round timed (too few rounds for the turns it takes)
        return std::numeric_limits<double>::quiet_NaN();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The milliseconds one run of the work takes.
template <typename F>
double timed(F&& work)
{
    const auto start = Clock::now();
    work();
    return msSince(start);
}
