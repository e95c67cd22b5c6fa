// A sample of measurements and the two figures the benchmark reports of it.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace bench {

struct Figure {
  std::string name;
  std::string unit;
  std::vector<double> samples;
  double goalMedian = -1;  // < 0: no goal for this statistic
  double goalP99 = -1;

  double quantile(double q) const {
    if (samples.empty()) return NAN;
    std::vector<double> sorted = samples;
    std::sort(sorted.begin(), sorted.end());
    // Nearest rank: the smallest value with at least q of the sample at or below.
    std::size_t rank = std::size_t(std::ceil(q * double(sorted.size())));
    return sorted[std::min(sorted.size() - 1, rank == 0 ? 0 : rank - 1)];
  }
  double median() const { return quantile(0.5); }
  double p99() const { return quantile(0.99); }
  bool met() const {
    return !samples.empty() && (goalMedian < 0 || median() <= goalMedian) &&
           (goalP99 < 0 || p99() <= goalP99);
  }
};

}  // namespace bench
