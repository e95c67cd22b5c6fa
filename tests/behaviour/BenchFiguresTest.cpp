// SPDX-License-Identifier: GPL-3.0-or-later
// The benchmarks' figures: median and p99 by nearest rank, goals, the
// report's lines and the exit status both benchmarks end with.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/common/Figures.h"

namespace {

using bench::Figure;

// Samples may come in any order. The expected values can be compared exactly because nearest rank
// picks one of the samples and never interpolates between two.
struct QuantileCase {
  const char* name;
  std::vector<double> samples;
  double median;
  double p99;
};

// Test names and failures show the case by its name.
void PrintTo(const QuantileCase& c, std::ostream* out) {
  *out << c.name;
}

class BenchFigureQuantiles : public ::testing::TestWithParam<QuantileCase> {};

TEST_P(BenchFigureQuantiles, NearestRankOfTheSortedSample) {
  Figure figure{"f", "ms", GetParam().samples};
  EXPECT_EQ(figure.median(), GetParam().median);
  EXPECT_EQ(figure.p99(), GetParam().p99);
}

// Counts down from n to 1, so a figure that skipped sorting would give wrong ranks. Once sorted,
// the value at rank k is k itself, so the expected statistics below are simply the ranks.
std::vector<double> oneTo(int n) {
  std::vector<double> values;
  for (int i = n; i >= 1; --i) values.push_back(i);  // unsorted on purpose
  return values;
}

// The rank is the fraction times the count, rounded up. For 41 samples the median is at 20.5, so
// rank 21, and the p99 at 40.59, so rank 41; for 200 samples the p99 is at rank 198 exactly.
INSTANTIATE_TEST_SUITE_P(
    Samples, BenchFigureQuantiles,
    ::testing::Values(QuantileCase{"One", {7}, 7, 7},
                      QuantileCase{"OddCount", {5, 1, 3}, 3, 5},
                      // the lower middle value: at least half at or below it
                      QuantileCase{"EvenCount", {4, 1, 3, 2}, 2, 4},
                      QuantileCase{"Hundred", oneTo(100), 50, 99},
                      QuantileCase{"TwoHundred", oneTo(200), 100, 198},
                      QuantileCase{"FortyOne", oneTo(41), 21, 41}),
    [](const auto& info) { return std::string(info.param.name); });

// NaN never equals itself, so these need isnan where the other cases use EXPECT_EQ.
TEST(BenchFigure, WithoutSamplesTheStatisticsAreNotANumber) {
  Figure figure{"f", "ms", {}};
  EXPECT_TRUE(std::isnan(figure.median()));
  EXPECT_TRUE(std::isnan(figure.p99()));
}

struct GoalCase {
  const char* name;
  std::vector<double> samples;
  // A negative goal means none is set. Zero is a real goal, which is why -1 and not 0 marks its
  // absence.
  double goalMedian;
  double goalP99;
  bool met;
};

// Test names and failures show the case by its name.
void PrintTo(const GoalCase& c, std::ostream* out) {
  *out << c.name;
}

class BenchFigureGoals : public ::testing::TestWithParam<GoalCase> {};

// Each case also goes through exitStatus as the only figure, tying a missed goal to status 3 and a
// met one to 0.
TEST_P(BenchFigureGoals, MetWhenEveryGoalHolds) {
  Figure figure{"f", "ms", GetParam().samples, GetParam().goalMedian, GetParam().goalP99};
  EXPECT_EQ(figure.met(), GetParam().met);
  EXPECT_EQ(bench::exitStatus({&figure}), GetParam().met ? 0 : 3);
}

// A goal is an upper limit that may be reached. In AGoalOfZeroMissedByAnyMore the median is rank 1
// of 2, so 0, and holds; the p99 is rank 2, so 0.01, and alone fails the figure.
INSTANTIATE_TEST_SUITE_P(
    Goals, BenchFigureGoals,
    ::testing::Values(GoalCase{"MedianAtItsGoal", {1, 2, 9}, 2, -1, true},
                      GoalCase{"MedianOver", {1, 3, 9}, 2, -1, false},
                      GoalCase{"P99AtItsGoal", {1, 2, 9}, -1, 9, true},
                      GoalCase{"P99Over", {1, 2, 9}, -1, 8.9, false},
                      GoalCase{"BothHeld", {1, 2, 3}, 2, 3, true},
                      GoalCase{"MedianHeldP99Over", {1, 2, 30}, 2, 3, false},
                      GoalCase{"AGoalOfZeroMetByZero", {0, 0}, 0, 0, true},
                      GoalCase{"AGoalOfZeroMissedByAnyMore", {0, 0.01}, 0, 0, false},
                      // nothing measured: the goal is not shown to hold
                      GoalCase{"NoSamples", {}, 5, 5, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The first figure has neither samples nor goals: its NaN statistics must not count as a miss. One
// missed figure is enough to turn the status to 3, whatever the others did.
TEST(BenchExitStatus, FiguresWithoutGoalsNeverFailTheRun) {
  Figure informative{"raw", "ms", {}};
  Figure met{"press", "ms", {1}, 2, 2};
  EXPECT_EQ(bench::exitStatus({&informative, &met}), 0);
  Figure missed{"lookup", "ms", {9}, 5, 5};
  EXPECT_EQ(bench::exitStatus({&informative, &met, &missed}), 3);
}

// getline drops the line ends, and a newline closing the text adds no empty entry, so the sizes
// checked below count only real lines.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

TEST(BenchReport, ALinePerFigureWithItsGoalsAndNote) {
  Figure press{"button press to key-down in the game", "ms", {1, 2, 3}, 1.0, 3};
  Figure raw{"raw path", "ms", {0.5}, -1, -1, "the floor"};
  Figure cpu{"CPU time", "s", {}, 0.3, 0.3, "[not reported by the system]"};
  auto report = lines(bench::report({&press, &raw, &cpu}));
  ASSERT_EQ(report.size(), 4u);
  // The first column is 52 wide, and the name with its unit in brackets takes 41 of it.
  const std::string pad(52 - 41, ' ');
  EXPECT_EQ(report[0],
            "figure" + std::string(46, ' ') + "     median        p99  samples  goal");
  // One verdict covers both goals: the p99 of 3 holds, but the median of 2 is over 1.
  EXPECT_EQ(report[1], "button press to key-down in the game (ms)" + pad +
                           "      2.000      3.000        3  "
                           "median <= 1.000, p99 <= 3.000  NOT MET");
  EXPECT_EQ(report[2], "raw path (ms)" + std::string(52 - 13, ' ') +
                           "      0.500      0.500        1  the floor");
  // Without samples the statistics print as nan and the goals count as not met; the note comes
  // after the verdict.
  EXPECT_EQ(report[3], "CPU time (s)" + std::string(52 - 12, ' ') +
                           "        nan        nan        0  "
                           "median <= 0.300, p99 <= 0.300  NOT MET  "
                           "[not reported by the system]");
}

// With its unit the long name takes 65 characters, more than the usual 52.
TEST(BenchReport, ALongNameWidensTheFirstColumnForEveryLine) {
  Figure longer{std::string(60, 'x'), "ms", {1}};
  Figure shorter{"y", "ms", {2}};
  auto report = lines(bench::report({&longer, &shorter}));
  ASSERT_EQ(report.size(), 3u);
  // The statistics start in the same column on every line.
  EXPECT_EQ(report[1].find("1.000"), report[2].find("2.000"));
  // Columns are aligned on the right, so the ends are compared: "median" has 6 characters, "1.000"
  // has 5.
  EXPECT_EQ(report[0].find("median") + 6, report[1].find("1.000") + 5);
}

}  // namespace
