// SPDX-License-Identifier: GPL-3.0-or-later
// A program an end-to-end test needs and does not find fails the test at
// once, with one line naming it and what installs it, instead of a time-out.
#pragma once

#include <string>
#include <vector>

namespace e2e {

struct RequiredProgram {
  std::string program;  // as looked up in PATH
  std::string package;  // the Debian package that has it
};

// Throws std::runtime_error naming the first program not found in PATH.
void requirePrograms(const std::vector<RequiredProgram>& programs);

// The program's path as PATH finds it; "" when it does not.
std::string findInPath(const std::string& program);

}  // namespace e2e
