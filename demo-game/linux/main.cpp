// quirvenc-demo-game [--title T] [--fullscreen] [--log FILE [--timestamps]]
#include <cstdio>

#include "DemoGame.h"

int main(int argc, char** argv) {
  demo::Options options;
  std::string error;
  if (!demo::parseOptions(argc, argv, options, error)) {
    std::fprintf(stderr,
                 "quirvenc-demo-game: %s\nusage: quirvenc-demo-game [--title T] "
                 "[--fullscreen] [--log FILE [--timestamps]]\n",
                 error.c_str());
    return 2;
  }
  demo::KeyLog log;
  if (!options.logPath.empty() && !log.open(options.logPath, options.timestamps)) {
    std::fprintf(stderr, "quirvenc-demo-game: cannot write the key log %s\n",
                 options.logPath.c_str());
    return 1;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr,
                 "quirvenc-demo-game: cannot open the X display (is DISPLAY set?)\n");
    return 1;
  }
  {
    demo::DemoGame game(display, options, log);
    game.run();
  }
  XCloseDisplay(display);
  return 0;
}
