// SPDX-License-Identifier: GPL-3.0-or-later
// `quirvenc --help` and `quirvenc --version`: answered before any display or
// Qt is touched, so they work on a console, over ssh and in a package test.
// Only a lone option counts; anything else is the game's command line.
#pragma once

#include <optional>

namespace quirvenc::linux_entry {

// The exit status when the command line is one of the two options (after
// printing the answer on standard output); nothing otherwise.
std::optional<int> answerInfoOption(int argc, char** argv);

}  // namespace quirvenc::linux_entry
