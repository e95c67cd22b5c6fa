/*
 * Runs a small keyboard game straight on Xlib, with its rules and its windows in one class. The
 * constructor creates and maps the playfield, then run() takes one event at a time and handle()
 * sends it to the key, focus, close or drawing code. Those methods share the player's position,
 * the pending exit question, the pause window's id and the set of held keys, and they write each
 * change to the key log. The display connection and the log come from the caller and must outlive
 * the game.
 */
#include "DemoGame.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace demo {
namespace {

constexpr int kPlayer = 20;
constexpr int kStep = 10;

void setTitle(Display* display, Window window, const std::string& title) {
  // Both the EWMH UTF-8 name and the legacy name, so every reader finds it.
  Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  XChangeProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False), utf8, 8,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(title.data()),
                  int(title.size()));
  XTextProperty text;
  char* list[] = {const_cast<char*>(title.c_str())};
  // Negative results are errors and leave no text to use; on success the converted buffer belongs
  // to the caller, hence the XFree() below.
  if (Xutf8TextListToTextProperty(display, list, 1, XStdICCTextStyle, &text) >= Success) {
    XSetWMName(display, window, &text);
    XFree(text.value);
  }
}

}  // namespace

// Starts at 1 to skip the program's name. Names must match in exact case, and --title or --log as
// the last argument is an error because no value follows.
bool parseOptions(int argc, char** argv, Options& options, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--timestamps") {
      options.timestamps = true;
    } else if (arg == "--fullscreen") {
      options.fullscreen = true;
    } else if ((arg == "--title" || arg == "--log") && i + 1 < argc) {
      (arg == "--title" ? options.title : options.logPath) = argv[++i];
    } else {
      error = "unknown or incomplete option: " + arg;
      return false;
    }
  }
  return true;
}

DemoGame::DemoGame(Display* display, const Options& options, KeyLog& log)
    : display_(display), log_(log), screen_(DefaultScreen(display)) {
  // Must be known before createWindow(), which registers it on each window.
  wmDeleteWindow_ = XInternAtom(display_, "WM_DELETE_WINDOW", False);
  // Without this, a held key arrives as release/press pairs.
  XkbSetDetectableAutoRepeat(display_, True, nullptr);
  // The size has to be settled before the window is created, as the constructor passes it on.
  if (options.fullscreen) {
    width_ = DisplayWidth(display_, screen_);
    height_ = DisplayHeight(display_, screen_);
  }
  game_ = createWindow(options.title, width_, height_);
  // XSelectInput() replaces the mask set in createWindow(), so the common events are repeated
  // here; only the playfield adds focus changes.
  XSelectInput(display_, game_,
               KeyPressMask | KeyReleaseMask | ExposureMask | StructureNotifyMask |
                   FocusChangeMask);
  gc_ = XCreateGC(display_, game_, 0, nullptr);
  if (options.fullscreen) makeFullScreen();
  XMapWindow(display_, game_);
  XFlush(display_);
}

void DemoGame::makeFullScreen() {
  // The state set before mapping is what an EWMH manager applies when it
  // takes the window. Without a manager, the window already covers the
  // screen from the top-left corner, which is all full screen means there.
  XMoveWindow(display_, game_, 0, 0);
  XSizeHints position{};
  // Marks the position and size as the user's choice, which window managers generally respect over
  // their own placement.
  position.flags = USPosition | USSize;
  position.width = width_;
  position.height = height_;
  XSetWMNormalHints(display_, game_, &position);
  Atom state = XInternAtom(display_, "_NET_WM_STATE", False);
  Atom full = XInternAtom(display_, "_NET_WM_STATE_FULLSCREEN", False);
  // Format 32 means an array of C longs to Xlib, and an Atom is an unsigned long, so its address
  // can be passed as it is.
  XChangeProperty(display_, game_, state, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&full), 1);
}

DemoGame::~DemoGame() {
  // The pause window may still be open when the game ends. The display itself is not closed here,
  // as the caller owns it.
  if (pause_) XDestroyWindow(display_, pause_);
  XFreeGC(display_, gc_);
  XDestroyWindow(display_, game_);
  XFlush(display_);
}

// Serves both the playfield and the pause window, and returns it unmapped so that the caller can
// add properties the window manager reads on mapping.
Window DemoGame::createWindow(const std::string& title, int width, int height) {
  Window window = XCreateSimpleWindow(display_, RootWindow(display_, screen_), 100, 100,
                                      width, height, 0, BlackPixel(display_, screen_),
                                      BlackPixel(display_, screen_));
  setTitle(display_, window, title);
  XClassHint classHint{const_cast<char*>("quirvenc-demo-game"),
                       const_cast<char*>("QuirvencDemoGame")};
  XSetClassHint(display_, window, &classHint);
  XWMHints hints{};
  hints.flags = InputHint | StateHint;
  hints.input = True;
  hints.initial_state = NormalState;
  XSetWMHints(display_, window, &hints);
  // A long, not a pid_t, because Xlib reads format 32 data as longs even where a long has 64 bits.
  long pid = getpid();
  XChangeProperty(display_, window, XInternAtom(display_, "_NET_WM_PID", False),
                  XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&pid), 1);
  // With this protocol set, a close request arrives as a ClientMessage that the game can answer,
  // instead of the window manager cutting the connection.
  XSetWMProtocols(display_, window, &wmDeleteWindow_, 1);
  XSelectInput(display_, window,
               KeyPressMask | KeyReleaseMask | ExposureMask | StructureNotifyMask);
  return window;
}

// XNextEvent() blocks until something arrives, so the loop uses no time when idle; `done_` is
// looked at after each event.
void DemoGame::run() {
  while (!done_) {
    XEvent event;
    XNextEvent(display_, &event);
    handle(event);
  }
}

void DemoGame::handle(const XEvent& event) {
  switch (event.type) {
    case KeyPress: {
      XKeyEvent key = event.xkey;
      // Index 0 gives the keysym without modifiers, so a letter pressed alone and released with
      // Shift down has the same keysym both times and is found in `down_` again.
      unsigned long keysym = XLookupKeysym(&key, 0);
      if (!down_.insert(keysym).second) return;  // auto-repeat of a held key
      // Logged before it is acted on, so "down Escape" stands ahead of the "pause-open" it causes.
      log_.keyDown(keysym);
      keyPressed(key.window, keysym);
      break;
    }
    case KeyRelease: {
      XKeyEvent key = event.xkey;
      unsigned long keysym = XLookupKeysym(&key, 0);
      down_.erase(keysym);
      log_.keyUp(keysym);
      break;
    }
    case FocusIn:
    case FocusOut:
      focusChanged(event.xfocus);
      break;
    case ConfigureNotify:
      // The pause window reports its structure changes too; without this test its 240 by 120 would
      // become the playfield's size.
      if (event.xconfigure.window == game_) {
        width_ = event.xconfigure.width;
        height_ = event.xconfigure.height;
      }
      break;
    case Expose:
      // `count` is the number of Expose events still to come for the window, so a burst of them
      // ends in a single repaint.
      if (event.xexpose.count == 0) event.xexpose.window == pause_ ? drawPause() : draw();
      break;
    case ClientMessage:
      // Other client messages can reach the window, so the first data item must be the registered
      // atom.
      if (Atom(event.xclient.data.l[0]) != wmDeleteWindow_) break;
      if (event.xclient.window == pause_) {
        closePause();
      } else {
        askExit();
      }
      break;
    default:
      break;
  }
}

void DemoGame::focusChanged(const XFocusChangeEvent& focus) {
  if (focus.window != game_) return;
  // A keyboard grab elsewhere (an open menu) is not a change of focus, as
  // SDL and most games take it; nor is focus moving inside the window.
  if (focus.mode == NotifyGrab || focus.mode == NotifyUngrab) return;
  if (focus.detail == NotifyInferior || focus.detail == NotifyPointer) return;
  bool in = focus.type == FocusIn;
  // Several focus events can report the same state; only a real change is logged.
  if (in == focused_) return;
  focused_ = in;
  log_.line(in ? "focus in" : "focus out");
}

void DemoGame::keyPressed(Window window, unsigned long keysym) {
  // The pause window takes Escape and ignores other keys, which therefore neither move the player
  // nor answer the exit question.
  if (window == pause_) {
    if (keysym == XK_Escape) closePause();
    return;
  }
  switch (keysym) {
    case XK_Left:
      playerX_ = std::max(0, playerX_ - kStep);
      break;
    case XK_Right:
      // In a window 400 wide the player's left edge stops at 380, which keeps its 20 pixels
      // inside.
      playerX_ = std::min(width_ - kPlayer, playerX_ + kStep);
      break;
    case XK_Up:
      playerY_ = std::max(0, playerY_ - kStep);
      break;
    case XK_Down:
      playerY_ = std::min(height_ - kPlayer, playerY_ + kStep);
      break;
    case XK_Return:
      // Return has two meanings: it confirms the exit while the question is up, and otherwise
      // counts as an action.
      if (exitAsked_) {
        log_.line("exit");
        done_ = true;
        return;
      }
      ++actions_;
      break;
    case XK_space:
    case XK_Shift_L:
    case XK_Shift_R:
      ++actions_;
      break;
    case XK_Escape:
      openPause();
      return;
    case XK_F4:
      // Alt is looked up among the held keys, where handle() put it on its own press.
      if (down_.count(XK_Alt_L) || down_.count(XK_Alt_R)) askExit();
      return;
    default:
      return;
  }
  draw();
}

void DemoGame::openPause() {
  // A non-zero id means the window is open, so there is at most one and "pause-open" is logged
  // once per opening.
  if (pause_) return;
  pause_ = createWindow("Pause", 240, 120);
  // Ties the window to the playfield, so that a window manager treats it as its dialog.
  XSetTransientForHint(display_, pause_, game_);
  XMapRaised(display_, pause_);
  XFlush(display_);
  log_.line("pause-open");
}

void DemoGame::closePause() {
  if (!pause_) return;
  XDestroyWindow(display_, pause_);
  // Zero marks it closed for openPause(), handle() and the destructor, which would otherwise use a
  // destroyed window.
  pause_ = 0;
  XFlush(display_);
  log_.line("pause-close");
}

void DemoGame::askExit() {
  exitAsked_ = true;
  log_.line("exit-asked");
  // The question is part of draw(), so it appears only after a repaint.
  draw();
}

// Repaints everything from the state; the background goes first and wipes the player's old square.
void DemoGame::draw() {
  XSetForeground(display_, gc_, 0x203060);
  XFillRectangle(display_, game_, gc_, 0, 0, unsigned(width_), unsigned(height_));
  // The player changes colour with every action.
  XSetForeground(display_, gc_, actions_ % 2 ? 0xff6040 : 0xffe040);
  XFillRectangle(display_, game_, gc_, playerX_, playerY_, kPlayer, kPlayer);
  XSetForeground(display_, gc_, 0xffffff);
  const char* help = "Fletxes: moure   Espai/Shift/Retorn: accio   Esc: pausa";
  XDrawString(display_, game_, gc_, 10, 20, help, int(std::strlen(help)));
  std::string count = "Accions: " + std::to_string(actions_);
  XDrawString(display_, game_, gc_, 10, height_ - 10, count.c_str(), int(count.size()));
  if (exitAsked_) {
    const char* ask = "Prem Retorn per sortir";
    XDrawString(display_, game_, gc_, 130, 80, ask, int(std::strlen(ask)));
  }
  XFlush(display_);
}

void DemoGame::drawPause() {
  XSetForeground(display_, gc_, 0x404040);
  // The same 240 by 120 that openPause() gives the window.
  XFillRectangle(display_, pause_, gc_, 0, 0, 240, 120);
  XSetForeground(display_, gc_, 0xffffff);
  const char* text = "Pausa - Esc per tornar al joc";
  XDrawString(display_, pause_, gc_, 20, 60, text, int(std::strlen(text)));
  XFlush(display_);
}

}  // namespace demo
