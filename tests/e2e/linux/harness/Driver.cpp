// SPDX-License-Identifier: GPL-3.0-or-later
#include "Driver.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include "Process.h"
#include "platform/x11/X11Windows.h"
#include "text/Text.h"

namespace e2e {

// Drives an X server over one connection: windows are found and described through the X11Windows
// helper or plain Xlib queries, input is injected through XTest, and screenshots are left to an
// external `import` command. The constructor opens the connection and installs an error handler,
// so a window that vanishes between two calls shows up as a failed result and does not end the
// test program. Methods that send input or requests call XSync, so the server has processed them
// before the test reads anything back.
struct Driver::Windows {
  explicit Windows(Display* display) : atoms(display), windows(display, atoms) {}
  // Must stay declared before `windows`, whose constructor receives it: members are built in
  // declaration order.
  desktop::x11::Atoms atoms;
  desktop::x11::X11Windows windows;
};

namespace {
// Xlib's default handler prints the error and exits the process. Xlib ignores the value returned
// here.
int ignoreErrors(Display*, XErrorEvent*) {
  return 0;
}
}  // namespace

Driver::Driver(const std::string& display) : name_(display) {
  display_ = XOpenDisplay(display.c_str());
  if (!display_) throw std::runtime_error("cannot open display " + display);
  // The handler belongs to the whole process, not to this connection, so it replaces the one used
  // for other displays too.
  XSetErrorHandler(ignoreErrors);
  windows_ = std::make_unique<Windows>(display_);
}

Driver::~Driver() {
  XCloseDisplay(display_);
}

unsigned long Driver::findWindow(const std::string& title) {
  for (Window window : windows_->windows.topLevelWindows())
    if (windows_->windows.viewable(window) &&
        text::equalIgnoringCase(windows_->windows.title(window), title))
      return window;
  return 0;
}

unsigned long Driver::waitForWindow(const std::string& title,
                                    std::chrono::milliseconds timeout) {
  unsigned long found = 0;
  // The condition stores each lookup in `found`, so after a timeout it holds the 0 of the last
  // failed try.
  waitUntil([&] { return (found = findWindow(title)) != 0; }, timeout);
  return found;
}

bool Driver::visible(unsigned long window) {
  return windows_->windows.viewable(window);
}

std::string Driver::title(unsigned long window) {
  return windows_->windows.title(window);
}

std::vector<std::string> Driver::visibleTitles() {
  std::vector<std::string> out;
  for (Window window : windows_->windows.topLevelWindows())
    if (windows_->windows.viewable(window))
      out.push_back(windows_->windows.title(window));
  return out;
}

// Looks only at the root's direct children, which is enough because a window manager does not
// reparent override-redirect windows into frames.
int Driver::popupsShown() {
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children,
                  &count))
    return 0;
  int shown = 0;
  for (unsigned i = 0; i < count; ++i) {
    XWindowAttributes attributes;
    // A zero result means the window went away after the tree was read; it is then skipped and
    // `attributes` is not looked at.
    if (XGetWindowAttributes(display_, children[i], &attributes) &&
        attributes.override_redirect && attributes.map_state == IsViewable)
      ++shown;
  }
  // Xlib allocates the list, and leaves it null when the root has no children.
  if (children) XFree(children);
  return shown;
}

unsigned long Driver::activeWindow() {
  return windows_->windows.activeWindow();
}

bool Driver::activate(unsigned long window) {
  return windows_->windows.activate(window, 5000);
}

unsigned long Driver::focusWindow() {
  Window focus = 0;
  int revert;
  XGetInputFocus(display_, &focus, &revert);
  // None is 0 and PointerRoot is 1; both are special values, so only a larger number is a window
  // id.
  return focus > PointerRoot ? focus : 0;
}

ScreenPoint Driver::clientOrigin(unsigned long window) {
  int x = 0, y = 0, width = 0, height = 0;
  windows_->windows.clientGeometry(window, x, y, width, height);
  return {x, y};
}

ScreenPoint Driver::clientSize(unsigned long window) {
  int x = 0, y = 0, width = 0, height = 0;
  windows_->windows.clientGeometry(window, x, y, width, height);
  return {width, height};
}

ScreenPoint Driver::pointer() {
  Window root, child;
  int rootX = 0, rootY = 0, x, y;
  unsigned mask;
  XQueryPointer(display_, DefaultRootWindow(display_), &root, &child, &rootX, &rootY, &x,
                &y, &mask);
  return {rootX, rootY};
}

unsigned long Driver::windowUnderPointer() {
  Window root, child = 0;
  int rootX, rootY, x, y;
  unsigned mask;
  XQueryPointer(display_, DefaultRootWindow(display_), &root, &child, &rootX, &rootY, &x,
                &y, &mask);
  // Down from the root's child to the window bearing WM_STATE: a client.
  Atom wmState = XInternAtom(display_, "WM_STATE", False);
  for (Window window = child; window;) {
    Atom type = 0;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    // A requested length of 0 fetches no contents: the type alone tells whether the property
    // exists, staying 0 when it does not.
    XGetWindowProperty(display_, window, wmState, 0, 0, False, AnyPropertyType, &type,
                       &format, &count, &after, &data);
    if (data) XFree(data);
    if (type) return window;
    Window inner = 0;
    // Asked relative to `window`, the server names the child of it that holds the pointer. With no
    // such child `inner` is 0 and the loop ends.
    if (!XQueryPointer(display_, window, &root, &inner, &rootX, &rootY, &x, &y, &mask))
      break;
    window = inner;
  }
  // Nothing on the way down bore WM_STATE, as with a pop-up menu, so the root's child is the
  // answer; it is 0 over the bare root.
  return child;
}

bool Driver::hasState(unsigned long window, const std::string& state) {
  Atom wanted = XInternAtom(display_, state.c_str(), False);
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  bool found = false;
  // The length counts 32-bit units, so up to 64 states are read.
  if (XGetWindowProperty(display_, window, XInternAtom(display_, "_NET_WM_STATE", False),
                         0, 64, False, XA_ATOM, &type, &format, &count, &after,
                         &data) == Success &&
      data && format == 32) {
    // Xlib hands out format 32 data as an array of longs, even where a long has 64 bits, which
    // matches the size of Atom.
    auto* atoms = reinterpret_cast<Atom*>(data);
    found = std::find(atoms, atoms + count, wanted) != atoms + count;
  }
  if (data) XFree(data);
  return found;
}

void Driver::movePointer(ScreenPoint at) {
  // Screen -1 means the one the pointer is on. The last argument of the XTest calls is a delay in
  // milliseconds, and CurrentTime is 0, so the event is sent at once.
  XTestFakeMotionEvent(display_, -1, at.x, at.y, CurrentTime);
  XSync(display_, False);
}

void Driver::click(int button) {
  XTestFakeButtonEvent(display_, unsigned(button), True, CurrentTime);
  XSync(display_, False);
  // The window manager grabs the press to focus the window (the pointer
  // stays frozen meanwhile), then replays it to the window; a release sent
  // before that reaches the manager instead, and the window sees a press
  // that never ends (a check box then stays clear). A loaded machine can
  // keep the manager from replaying it for well over any fixed pause, so
  // the release waits until the pointer is no longer frozen. Only for the
  // first button: a right press opens a pop-up menu, whose own grab this
  // look would disturb.
  if (button != 1) {
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
    XTestFakeButtonEvent(display_, unsigned(button), False, CurrentTime);
    XSync(display_, False);
    return;
  }
  waitUntil(
      [&] {
        // The grab is only a probe: the server answers GrabFrozen while another client's grab
        // holds the pointer frozen. Other refusals, such as AlreadyGrabbed, also count as no
        // longer frozen.
        int status = XGrabPointer(display_, DefaultRootWindow(display_), False, 0,
                                  GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
        // A grab that succeeds must be given up at once, or the button release below would be
        // reported to this client rather than to the window.
        if (status == GrabSuccess) XUngrabPointer(display_, CurrentTime);
        XSync(display_, False);
        return status != GrabFrozen;
      },
      std::chrono::seconds(5));
  // Sent even when the five seconds ran out, so the button is not left down for later steps.
  XTestFakeButtonEvent(display_, unsigned(button), False, CurrentTime);
  XSync(display_, False);
}

void Driver::clickAt(ScreenPoint at, int button) {
  // Motion and press go out together: the scan, which moves the pointer
  // too, gets no chance to slip in between.
  XTestFakeMotionEvent(display_, -1, at.x, at.y, CurrentTime);
  click(button);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

void Driver::tapKey(const std::string& keysymName) {
  // "alt+m": the modifiers held down around the last key, as a hand does.
  std::vector<KeyCode> codes;
  std::size_t from = 0;
  while (true) {
    // For "alt+m" the first pass finds the plus at 3 and takes "alt"; the second starts at 4,
    // finds none and takes "m" as the last key.
    const std::size_t plus = keysymName.find('+', from + 1);
    std::string name = keysymName.substr(from, plus - from);
    // The short names are translated only when a plus follows. A lone "alt" is looked up as it
    // stands, so the key alone has to be asked for as "Alt_L".
    if (plus != std::string::npos) {
      if (name == "alt") name = "Alt_L";
      if (name == "ctrl") name = "Control_L";
      if (name == "shift") name = "Shift_L";
    }
    KeyCode code = XKeysymToKeycode(display_, XStringToKeysym(name.c_str()));
    // Every name is resolved before the first press, so an unknown one throws with no key left
    // down.
    if (!code) throw std::runtime_error("no key for " + name + " in " + keysymName);
    codes.push_back(code);
    if (plus == std::string::npos) break;
    from = plus + 1;
  }
  // Pressed in the order written and released in reverse: Alt down, m down, m up, Alt up.
  for (KeyCode code : codes) XTestFakeKeyEvent(display_, code, True, CurrentTime);
  for (auto code = codes.rbegin(); code != codes.rend(); ++code)
    XTestFakeKeyEvent(display_, *code, False, CurrentTime);
  XSync(display_, False);
}

std::vector<std::string> Driver::keysDown() {
  char keys[32];
  XQueryKeymap(display_, keys);
  std::vector<std::string> out;
  // The map holds one bit per keycode, and X keycodes start at 8. Keycode 38, for example, is bit
  // 6 of byte 4.
  for (int code = 8; code < 256; ++code)
    if (keys[code / 8] & (1 << (code % 8))) {
      // Group 0, level 0 is the unshifted symbol, so a capital A held down reads as "a" beside the
      // shift key.
      KeySym keysym = XkbKeycodeToKeysym(display_, KeyCode(code), 0, 0);
      const char* name = XKeysymToString(keysym);
      out.push_back(name ? name : std::to_string(code));
    }
  return out;
}

void Driver::requestClose(unsigned long window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = long(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the server delivers the event to the client that created the window.
  XSendEvent(display_, window, False, NoEventMask, &event);
  XSync(display_, False);
}

int Driver::countYellowPixels(unsigned long window, int left, int top, int width,
                              int height) {
  XImage* image = XGetImage(display_, window, left, top, unsigned(width),
                            unsigned(height), AllPlanes, ZPixmap);
  // The read fails, for one, when the rectangle reaches outside the window; -1 keeps that apart
  // from a count of 0.
  if (!image) return -1;
  int count = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      unsigned long pixel = XGetPixel(image, x, y);
      long red = (pixel >> 16) & 0xFF, green = (pixel >> 8) & 0xFF, blue = pixel & 0xFF;
      // Blue must lie at least 80 below the weaker of the other two: (255, 220, 130) counts, since
      // 210 <= 220, while (255, 220, 150) does not, since 230 > 220.
      if (red >= 180 && green >= 180 && blue + 80 <= std::min(red, green)) ++count;
    }
  XDestroyImage(image);
  return count;
}

long Driver::pixel(unsigned long window, int x, int y) {
  XImage* image = XGetImage(display_, window, x, y, 1, 1, AllPlanes, ZPixmap);
  if (!image) return -1;
  // Drops bits above the 24 of the colour, such as alpha, so a colour read can never be mistaken
  // for -1.
  const long colour = long(XGetPixel(image, 0, 0) & 0xFFFFFF);
  XDestroyImage(image);
  return colour;
}

unsigned long Driver::rootWindow() {
  return DefaultRootWindow(display_);
}

void Driver::killClient(unsigned long window) {
  XKillClient(display_, window);
  XSync(display_, False);
}

bool Driver::screenshot(unsigned long window, const std::string& path) {
  // `import` is a separate program with its own connection, so it is given the display by name.
  // The path stands in single quotes for the shell and must not contain one.
  std::string command = "DISPLAY=" + name_ + " import -silent -frame -window " +
                        std::to_string(window) + " '" + path + "'";
  return std::system(command.c_str()) == 0;
}

bool Driver::screenshotScreen(const std::string& path) {
  std::string command =
      "DISPLAY=" + name_ + " import -silent -window root '" + path + "'";
  return std::system(command.c_str()) == 0;
}

void Driver::moveWindow(unsigned long window, ScreenPoint to) {
  XMoveWindow(display_, window, to.x, to.y);
  XSync(display_, False);
}

bool Driver::screenshotRegion(ScreenPoint topLeft, ScreenPoint size,
                              const std::string& path) {
  // A size of 300 by 200 at (10, 20) gives "300x200+10+20"; +repage then drops that offset from
  // the saved image.
  std::string command = "DISPLAY=" + name_ + " import -silent -window root -crop " +
                        std::to_string(size.x) + "x" + std::to_string(size.y) + "+" +
                        std::to_string(topLeft.x) + "+" + std::to_string(topLeft.y) +
                        " +repage '" + path + "'";
  return std::system(command.c_str()) == 0;
}

void Driver::sync() {
  XSync(display_, False);
}

}  // namespace e2e
