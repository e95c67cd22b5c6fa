// SPDX-License-Identifier: GPL-3.0-or-later
#include "X11Game.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace demogame {
namespace {

void setTitle(Display* display, Window window, const std::string& title) {
  // Both the EWMH UTF-8 name and the legacy name, so every reader finds it.
  Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  // Format 8 marks the data as bytes, so the length is the string's size in bytes, not in
  // characters.
  XChangeProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False), utf8, 8,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(title.data()),
                  int(title.size()));
  XTextProperty text;
  char* list[] = {const_cast<char*>(title.c_str())};
  // Negative results are errors, with no text to set; on success Xlib has allocated `text.value`,
  // which is freed once the name is set.
  if (Xutf8TextListToTextProperty(display, list, 1, XStdICCTextStyle, &text) >= Success) {
    XSetWMName(display, window, &text);
    XFree(text.value);
  }
}

// The game's name for a key: its own keys by keysym, any other by the
// keysym's name.
GameKey gameKey(unsigned long keysym) {
  // Left and right Shift, and left and right Alt, become one key each, since the rules make no
  // difference between them.
  switch (keysym) {
    case XK_Left:
      return {Key::Left, {}};
    case XK_Right:
      return {Key::Right, {}};
    case XK_Up:
      return {Key::Up, {}};
    case XK_Down:
      return {Key::Down, {}};
    case XK_space:
      return {Key::Space, {}};
    case XK_Shift_L:
    case XK_Shift_R:
      return {Key::Shift, {}};
    case XK_Return:
      return {Key::Return, {}};
    case XK_Escape:
      return {Key::Escape, {}};
    case XK_Alt_L:
    case XK_Alt_R:
      return {Key::Alt, {}};
    case XK_F4:
      return {Key::F4, {}};
    default:
      break;
  }
  // Xlib gives null for a keysym it has no name for; the decimal number then stands in, so the log
  // line still identifies the key.
  const char* name = XKeysymToString(keysym);
  return {Key::Other, name ? name : std::to_string(keysym)};
}

}  // namespace

// Starts the rules with the default field, then prepares the playfield completely before mapping
// it. The display and the log stay the caller's and must outlive this object.
X11Game::X11Game(Display* display, const Options& options, KeyLog& log)
    : display_(display), screen_(DefaultScreen(display)), game_(log, Field{}) {
  // Looked up before any window is made, because createWindow() registers it.
  wmDeleteWindow_ = XInternAtom(display_, "WM_DELETE_WINDOW", False);
  // Without this, a held key arrives as release/press pairs.
  XkbSetDetectableAutoRepeat(display_, True, nullptr);
  // Comes before createWindow(), which takes its size from the game's field.
  if (options.fullscreen)
    game_.resize(DisplayWidth(display_, screen_), DisplayHeight(display_, screen_));
  playfield_ = createWindow(options.title, game_.field().width, game_.field().height);
  // Replaces the mask that createWindow() set, so it lists the common events again and adds focus
  // changes, which are followed on the playfield alone.
  XSelectInput(display_, playfield_,
               KeyPressMask | KeyReleaseMask | ExposureMask | StructureNotifyMask |
                   FocusChangeMask);
  gc_ = XCreateGC(display_, playfield_, 0, nullptr);
  if (options.fullscreen) makeFullScreen();
  XMapWindow(display_, playfield_);
  XFlush(display_);
}

void X11Game::makeFullScreen() {
  // The state set before mapping is what an EWMH manager applies when it
  // takes the window. Without a manager, the window already covers the
  // screen from the top-left corner, which is all full screen means there.
  XMoveWindow(display_, playfield_, 0, 0);
  XSizeHints position{};
  // Presents the geometry as the user's own, which window managers usually honour rather than
  // placing the window themselves.
  position.flags = USPosition | USSize;
  position.width = game_.field().width;
  position.height = game_.field().height;
  XSetWMNormalHints(display_, playfield_, &position);
  Atom state = XInternAtom(display_, "_NET_WM_STATE", False);
  Atom full = XInternAtom(display_, "_NET_WM_STATE_FULLSCREEN", False);
  // One item of format 32, which Xlib reads as a C long; Atom has that size.
  XChangeProperty(display_, playfield_, state, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&full), 1);
}

// Destroys the pause window if the game ended while it was open; the connection is left for the
// caller to close.
X11Game::~X11Game() {
  if (pause_) XDestroyWindow(display_, pause_);
  XFreeGC(display_, gc_);
  XDestroyWindow(display_, playfield_);
  XFlush(display_);
}

// Gives either window its title, class, hints, process id and close protocol, but does not map it:
// the caller first adds what the window manager should see on mapping.
Window X11Game::createWindow(const std::string& title, int width, int height) {
  Window window = XCreateSimpleWindow(display_, RootWindow(display_, screen_), 100, 100,
                                      width, height, 0, BlackPixel(display_, screen_),
                                      BlackPixel(display_, screen_));
  setTitle(display_, window, title);
  XClassHint classHint{const_cast<char*>("quirvenc-demo-game"),
                       const_cast<char*>("QuirvencDemoGame")};
  XSetClassHint(display_, window, &classHint);
  XWMHints hints{};
  // Only the fields named in `flags` are read: the window accepts keyboard input and starts in its
  // normal state.
  hints.flags = InputHint | StateHint;
  hints.input = True;
  hints.initial_state = NormalState;
  XSetWMHints(display_, window, &hints);
  // Kept in a long because Xlib expects longs for format 32, whatever the size of pid_t.
  long pid = getpid();
  XChangeProperty(display_, window, XInternAtom(display_, "_NET_WM_PID", False),
                  XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&pid), 1);
  // Asks for close requests as messages, which lets the game put its exit question instead of
  // losing its connection.
  XSetWMProtocols(display_, window, &wmDeleteWindow_, 1);
  XSelectInput(display_, window,
               KeyPressMask | KeyReleaseMask | ExposureMask | StructureNotifyMask);
  return window;
}

// The rules decide the end: once a key makes `over()` true, the loop stops after the current
// event.
void X11Game::run() {
  while (!game_.over()) {
    XEvent event;
    XNextEvent(display_, &event);
    handle(event);
  }
}

void X11Game::handle(const XEvent& event) {
  switch (event.type) {
    case KeyPress:
      keyPressed(event.xkey);
      break;
    case KeyRelease: {
      XKeyEvent key = event.xkey;
      // The unmodified keysym, as in keyPressed(); a name that depended on Shift could miss the
      // entry made on the press and leave the key marked as held.
      unsigned long keysym = XLookupKeysym(&key, 0);
      down_.erase(keysym);
      game_.keyUp(gameKey(keysym));
      break;
    }
    case FocusIn:
    case FocusOut:
      focusChanged(event.xfocus);
      break;
    case ConfigureNotify:
      // Skips the pause window, whose size changes arrive here as well and must not resize the
      // field.
      if (event.xconfigure.window == playfield_)
        game_.resize(event.xconfigure.width, event.xconfigure.height);
      break;
    case Expose:
      // Waits for the last Expose of a series, the one with `count` 0, and repaints the whole
      // window once.
      if (event.xexpose.count == 0) event.xexpose.window == pause_ ? drawPause() : draw();
      break;
    case ClientMessage:
      if (Atom(event.xclient.data.l[0]) != wmDeleteWindow_) break;
      // The game chooses the answer: closing the pause window ends the pause, while closing the
      // playfield raises the exit question.
      show(game_.closeRequested(event.xclient.window == pause_ ? Where::PauseWindow
                                                               : Where::Playfield));
      break;
    default:
      break;
  }
}

// Converts the X event into what the rules need: the key, the window, Alt's state and whether it
// is a repeat. The result goes straight to show().
void X11Game::keyPressed(const XKeyEvent& event) {
  XKeyEvent key = event;
  unsigned long keysym = XLookupKeysym(&key, 0);
  // A key already down: the server's auto-repeat.
  bool repeat = !down_.insert(keysym).second;
  // Read from the held keys after the insertion above, so Alt must have been pressed while one of
  // the game's windows had the keyboard.
  bool altHeld = down_.count(XK_Alt_L) || down_.count(XK_Alt_R);
  show(game_.keyDown(gameKey(keysym),
                     key.window == pause_ ? Where::PauseWindow : Where::Playfield,
                     altHeld, repeat));
}

void X11Game::focusChanged(const XFocusChangeEvent& focus) {
  if (focus.window != playfield_) return;
  // A keyboard grab elsewhere (an open menu) is not a change of focus, as
  // SDL and most games take it; nor is focus moving inside the window.
  if (focus.mode == NotifyGrab || focus.mode == NotifyUngrab) return;
  if (focus.detail == NotifyInferior || focus.detail == NotifyPointer) return;
  // Repeated reports of the same state are dropped by the game, which logs changes only.
  game_.focusChanged(focus.type == FocusIn);
}

// Brings the windows in line with a decision the game has already made. `pause_` must follow the
// game's own pause state, so PauseOpened and PauseClosed each have to be carried out once.
void X11Game::show(Outcome outcome) {
  switch (outcome) {
    case Outcome::Moved:
    case Outcome::Acted:
    case Outcome::ExitAsked:
    case Outcome::ExitCancelled:
      draw();
      break;
    case Outcome::PauseOpened:
      openPause();
      break;
    case Outcome::PauseRaised:
      // Safe to use `pause_` here: the game gives this outcome only between PauseOpened and
      // PauseClosed.
      XRaiseWindow(display_, pause_);
      XFlush(display_);
      break;
    case Outcome::PauseClosed:
      closePause();
      break;
    case Outcome::Nothing:
    case Outcome::Exit:  // run() ends
      break;
  }
}

// Needs no check for an open window, since the game answers PauseRaised in that case. The contents
// are painted later, when mapping brings an Expose event.
void X11Game::openPause() {
  pause_ = createWindow(kPauseTitle, 240, 120);
  // Marks the window as belonging to the playfield, so that window managers handle it like a
  // dialog.
  XSetTransientForHint(display_, pause_, playfield_);
  XMapRaised(display_, pause_);
  XFlush(display_);
}

void X11Game::closePause() {
  XDestroyWindow(display_, pause_);
  // From here no event counts as the pause window's, and the destructor does not destroy it twice.
  pause_ = 0;
  XFlush(display_);
}

// Paints the whole state each time, starting with the background, which removes the player from
// its previous place.
void X11Game::draw() {
  const int width = game_.field().width, height = game_.field().height;
  const int player = game_.field().player;
  XSetForeground(display_, gc_, 0x203060);
  XFillRectangle(display_, playfield_, gc_, 0, 0, unsigned(width), unsigned(height));
  // The player changes colour with every action.
  XSetForeground(display_, gc_, game_.actions() % 2 ? 0xff6040 : 0xffe040);
  XFillRectangle(display_, playfield_, gc_, game_.playerX(), game_.playerY(),
                 unsigned(player), unsigned(player));
  XSetForeground(display_, gc_, 0xffffff);
  const char* help = "Fletxes: moure   Espai/Shift/Retorn: accio   Esc: pausa";
  XDrawString(display_, playfield_, gc_, 10, 20, help, int(std::strlen(help)));
  std::string count = "Accions: " + std::to_string(game_.actions());
  // Counted from the bottom edge, so the text follows a resize: at a height of 300 its baseline is
  // at 290.
  XDrawString(display_, playfield_, gc_, 10, height - 10, count.c_str(),
              int(count.size()));
  if (game_.exitAsked()) {
    const char* ask = "Prem Retorn per sortir";
    XDrawString(display_, playfield_, gc_, 130, 80, ask, int(std::strlen(ask)));
  }
  // Sends the requests now, as run() may next wait a long time for an event.
  XFlush(display_);
}

// Uses the same graphics context as the playfield, so it sets its colours each time; the rectangle
// matches the size given in openPause().
void X11Game::drawPause() {
  XSetForeground(display_, gc_, 0x404040);
  XFillRectangle(display_, pause_, gc_, 0, 0, 240, 120);
  XSetForeground(display_, gc_, 0xffffff);
  const char* text = "Pausa - Esc per tornar al joc";
  XDrawString(display_, pause_, gc_, 20, 60, text, int(std::strlen(text)));
  XFlush(display_);
}

}  // namespace demogame
