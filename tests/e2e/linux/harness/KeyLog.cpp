// SPDX-License-Identifier: GPL-3.0-or-later
#include "KeyLog.h"

#include <algorithm>
#include <fstream>

#include "Process.h"

namespace e2e {

// Rereads the whole log at each call, so lines written meanwhile are seen, and waits by repeating
// that read until a line matches exactly. A log that cannot be opened reads as empty.
std::vector<std::string> KeyLog::lines() const {
  std::ifstream in(path_);
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

std::vector<std::string> KeyLog::linesFrom(std::size_t from) const {
  auto all = lines();
  // Keeps the start iterator below from passing the end.
  if (from >= all.size()) return {};
  return {all.begin() + std::ptrdiff_t(from), all.end()};
}

bool KeyLog::waitFor(const std::string& line, std::chrono::milliseconds timeout,
                     std::size_t from) const {
  return waitUntil(
      [&] {
        auto tail = linesFrom(from);
        return std::find(tail.begin(), tail.end(), line) != tail.end();
      },
      timeout);
}

}  // namespace e2e
