// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/common/Figures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace bench {
namespace {

// Reduces samples to nearest-rank statistics, then to a text table and an exit status. The median
// and p99 both go through quantile(), and met() compares them with the goals. report() and
// exitStatus() both ask met(), so the printed verdict and the status agree. No result is cached:
// each statistic sorts the samples anew.
constexpr int kShortestName = 52;

// Cuts to one decimal, then to five characters: 0.25 becomes 0.200 and 300 becomes 300.0.
std::string goalValue(double goal) {
  return std::to_string(int(goal * 10) / 10.0).substr(0, 5);
}

std::string goals(const Figure& f) {
  std::string text;
  if (f.goalMedian >= 0) text += "median <= " + goalValue(f.goalMedian);
  if (f.goalP99 >= 0)
    text += std::string(text.empty() ? "" : ", ") + "p99 <= " + goalValue(f.goalP99);
  if (!text.empty()) text += f.met() ? "  met" : "  NOT MET";
  return text;
}

std::string label(const Figure& f) {
  return f.name + " (" + f.unit + ")";
}

}  // namespace

double Figure::quantile(double q) const {
  if (samples.empty()) return NAN;
  std::vector<double> sorted = samples;
  std::sort(sorted.begin(), sorted.end());
  // For 30 samples, q = 0.99 gives rank 30, the largest; q = 0 gives rank 0, which must not wrap
  // below index 0.
  std::size_t rank = std::size_t(std::ceil(q * double(sorted.size())));
  return sorted[std::min(sorted.size() - 1, rank == 0 ? 0 : rank - 1)];
}

bool Figure::met() const {
  return !samples.empty() && (goalMedian < 0 || median() <= goalMedian) &&
         (goalP99 < 0 || p99() <= goalP99);
}

std::string report(const std::vector<const Figure*>& figures) {
  int width = kShortestName;
  for (const Figure* f : figures) width = std::max(width, int(label(*f).size()));
  std::string text;
  char line[512];
  std::snprintf(line, sizeof line, "%-*s %10s %10s %8s  %s\n", width, "figure", "median",
                "p99", "samples", "goal");
  text += line;
  for (const Figure* f : figures) {
    std::string tail = goals(*f);
    if (!f->note.empty()) tail += std::string(tail.empty() ? "" : "  ") + f->note;
    std::snprintf(line, sizeof line, "%-*s %10.3f %10.3f %8zu  ", width,
                  label(*f).c_str(), f->median(), f->p99(), f->samples.size());
    // The tail is joined outside the fixed buffer, so a long note is not cut.
    text += line + tail + "\n";
  }
  return text;
}

int exitStatus(const std::vector<const Figure*>& figures) {
  for (const Figure* f : figures)
    if (f->hasGoal() && !f->met()) return 3;
  return 0;
}

}  // namespace bench
