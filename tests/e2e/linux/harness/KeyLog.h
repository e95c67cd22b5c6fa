// SPDX-License-Identifier: GPL-3.0-or-later
// The demo game's key log, read while the game writes it.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace e2e {

class KeyLog {
 public:
  explicit KeyLog(std::string path) : path_(std::move(path)) {}
  const std::string& path() const { return path_; }
  std::vector<std::string> lines() const;
  // Lines after the first `from`.
  std::vector<std::string> linesFrom(std::size_t from) const;
  // Waits until the log holds `line` at index `from` or later.
  bool waitFor(const std::string& line, std::chrono::milliseconds timeout,
               std::size_t from = 0) const;

 private:
  std::string path_;
};

}  // namespace e2e
