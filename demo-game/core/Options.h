// SPDX-License-Identifier: GPL-3.0-or-later
// The demo game's command line, the same in every build:
//   [--title T] [--fullscreen] [--log FILE [--timestamps]]
#pragma once

#include <string>
#include <vector>

namespace demogame {

inline constexpr char kDefaultTitle[] = "Joc de prova";
inline constexpr char kPauseTitle[] = "Pause";
inline constexpr char kUsage[] = "[--title T] [--fullscreen] [--log FILE [--timestamps]]";

struct Options {
  std::string title = kDefaultTitle;
  std::string logPath;      // empty: no key log
  bool timestamps = false;  // each log line ends in its time (see KeyLog)
  bool fullscreen = false;  // a borderless window over the whole screen
};

// Reads the arguments after the program's name (UTF-8). Option names in any
// case: Quirvenc upper-cases a game's command line on Windows. False, with
// a message in `error`, on an unknown option or one without its value.
bool parseOptions(const std::vector<std::string>& args, Options& options,
                  std::string& error);

}  // namespace demogame
