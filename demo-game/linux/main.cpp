// SPDX-License-Identifier: GPL-3.0-or-later
// quirvenc-demo-game [--title T] [--fullscreen] [--log FILE [--timestamps]]
#include <cstdio>

#include "X11Game.h"

// Exit codes tell a caller what failed: 2 for bad arguments, 1 for a key log or display that
// cannot be opened, 0 once run() returns.
int main(int argc, char** argv) {
  demogame::Options options;
  std::string error;
  if (!demogame::parseOptions({argv + 1, argv + argc}, options, error)) {
    std::fprintf(stderr, "quirvenc-demo-game: %s\nusage: quirvenc-demo-game %s\n",
                 error.c_str(), demogame::kUsage);
    return 2;
  }
  std::FILE* file = nullptr;
  // Without --log the path is empty, fopen is skipped and file stays null on purpose.
  if (!options.logPath.empty() && !(file = std::fopen(options.logPath.c_str(), "w"))) {
    std::fprintf(stderr, "quirvenc-demo-game: cannot write the key log %s\n",
                 options.logPath.c_str());
    return 1;
  }
  demogame::KeyLog log(file, options.timestamps);
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr,
                 "quirvenc-demo-game: cannot open the X display (is DISPLAY set?)\n");
    return 1;
  }
  {
    // The inner block destroys the game, which holds the display pointer, before XCloseDisplay
    // ends the connection.
    demogame::X11Game game(display, options, log);
    game.run();
  }
  XCloseDisplay(display);
  return 0;
}
