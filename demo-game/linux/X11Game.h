// SPDX-License-Identifier: GPL-3.0-or-later
// The demo game's windows on X11 (Xlib): the playfield and the "Pause"
// window. They turn X events into the game's events (demo-game/core) and
// show what the game's state and outcomes say. They also log the focus the
// game gains and loses, as a game that pauses on losing it would notice.
#pragma once

#include <X11/Xlib.h>

#include <set>
#include <string>

#include "demo-game/core/Game.h"
#include "demo-game/core/Options.h"

namespace demogame {

class X11Game {
 public:
  X11Game(Display* display, const Options& options, KeyLog& log);
  ~X11Game();
  X11Game(const X11Game&) = delete;
  X11Game& operator=(const X11Game&) = delete;

  // Handles events until the player confirms the exit.
  void run();

 private:
  Window createWindow(const std::string& title, int width, int height);
  void makeFullScreen();
  void handle(const XEvent& event);
  void keyPressed(const XKeyEvent& key);
  void focusChanged(const XFocusChangeEvent& focus);
  void show(Outcome outcome);
  void openPause();
  void closePause();
  void draw();
  void drawPause();

  Display* display_;
  int screen_;
  Game game_;
  Atom wmDeleteWindow_;
  Window playfield_ = 0;
  Window pause_ = 0;
  GC gc_;
  std::set<unsigned long> down_;  // keysyms down, to tell auto-repeat from a press
};

}  // namespace demogame
