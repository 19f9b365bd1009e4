#pragma once

// A benchmark's figures from several runs: registered with ->Repetitions(bench::kRuns)->ComputeStatistics("least",
// bench::Least), it adds a "least" row, the least of each figure over the runs. The machine is shared, and what else
// runs on it can only slow a run down.

#include <algorithm>
#include <vector>

namespace bench
{

constexpr int kRuns = 3;

inline double Least(const std::vector<double>& i_values)
{
    return *std::min_element(i_values.begin(), i_values.end());
}

} // namespace bench
