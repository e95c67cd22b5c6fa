// A small keyboard game to practise with and to test against: a player moved
// by the arrow keys, an action on Space, Shift or Return, a window titled
// "Pause" on Escape, and an exit that asks for Return after Alt+F4 or a close
// request from the window manager. It logs the focus it gains and loses, as
// a game that pauses on losing it would notice.
#pragma once

#include <X11/Xlib.h>

#include <set>
#include <string>

#include "KeyLog.h"

namespace demo {

struct Options {
  std::string title = "Joc de prova";
  std::string logPath;
  bool timestamps = false;
  bool fullscreen = false;
};

class DemoGame {
 public:
  DemoGame(Display* display, const Options& options, KeyLog& log);
  ~DemoGame();
  DemoGame(const DemoGame&) = delete;
  DemoGame& operator=(const DemoGame&) = delete;

  // Handles events until the player confirms the exit.
  void run();

 private:
  Window createWindow(const std::string& title, int width, int height);
  void makeFullScreen();
  void handle(const XEvent& event);
  void keyPressed(Window window, unsigned long keysym);
  void focusChanged(const XFocusChangeEvent& focus);
  void openPause();
  void closePause();
  void askExit();
  void draw();
  void drawPause();

  Display* display_;
  KeyLog& log_;
  int screen_;
  Atom wmDeleteWindow_;
  Window game_ = 0;
  Window pause_ = 0;
  GC gc_;
  std::set<unsigned long> down_;  // keys down, to tell auto-repeat from a press
  int width_ = 400;
  int height_ = 300;
  int playerX_ = 190;
  int playerY_ = 140;
  int actions_ = 0;
  bool focused_ = false;
  bool exitAsked_ = false;
  bool done_ = false;
};

// Parses --title T, --log FILE, --timestamps and --fullscreen; false (with a
// message) on anything else.
bool parseOptions(int argc, char** argv, Options& options, std::string& error);

}  // namespace demo
