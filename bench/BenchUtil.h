// SPDX-License-Identifier: GPL-3.0-or-later
// Shared by the benchmarks.
#pragma once

#include <algorithm>
#include <vector>

// Median of the samples (mean of the two middle ones for an even count); 0 when there are none.
inline double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}
