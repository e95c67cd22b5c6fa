// SPDX-License-Identifier: GPL-3.0-or-later
// A benchmark figure (a sample of measurements, its median and p99 and its
// goals) and the report both benchmarks print: one line per figure, and
// exit status 3 when a goal is missed.
#pragma once

#include <string>
#include <vector>

namespace bench {

struct Figure {
  std::string name;
  std::string unit;
  std::vector<double> samples{};
  double goalMedian = -1;  // < 0: no goal for this statistic
  double goalP99 = -1;
  std::string note{};  // what the report adds after the goal (how it was measured...)

  // Nearest rank: the smallest sample with at least `q` of the sample at or
  // below it; NaN without samples.
  double quantile(double q) const;
  double median() const { return quantile(0.5); }
  double p99() const { return quantile(0.99); }
  bool hasGoal() const { return goalMedian >= 0 || goalP99 >= 0; }
  // Every goal met; a figure without samples meets none.
  bool met() const;
};

// The report: a heading, then per figure its name and unit, median, p99,
// number of samples, goals and whether they were met, and its note.
std::string report(const std::vector<const Figure*>& figures);

// The benchmark's exit status: 0 when every goal is met, 3 when one is not.
int exitStatus(const std::vector<const Figure*>& figures);

}  // namespace bench
