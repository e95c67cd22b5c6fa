// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/x11/KeySwitch.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

#include <cstring>
#include <string_view>

namespace desktop::x11 {

namespace {

// Grabs one named key on the slave keyboards other than the injecting one and turns its events
// into press and release reports. take() stores the name and grabKeyByName() turns it into a
// keycode, again whenever the keyboard map changes. readEvents() runs when the connection has data
// and handles map changes, keyboards plugged in and key events. A listen() session grabs whole
// keyboards for one press, and while listeningOn_ is not empty the switch itself reports nothing.
// This function asks for the hierarchy events that announce a new keyboard.
void selectHierarchy(Display* display) {
  unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
  XISetMask(bits, XI_HierarchyChanged);
  XIEventMask mask{XIAllDevices, sizeof bits, bits};
  XISelectEvents(display, DefaultRootWindow(display), &mask, 1);
}

}  // namespace

// display_ is set only once the server has passed the version test. The early returns leave it
// null, which available() and the public methods check.
KeySwitch::KeySwitch(const char* displayName, Display* injecting, FdWatcher& watcher,
                     std::function<std::uint32_t()> clock)
    : watcher_(watcher), clock_(std::move(clock)) {
  Display* display = XOpenDisplay(displayName);
  if (!display) return;
  int event = 0;
  int error = 0;
  int major = 2;
  int minor = 2;  // 2.1 and later mark auto-repeated presses
  // XIQueryVersion() puts the version the server agrees to into major and minor: an answer of 2.1
  // fails on minor < 2, and the connection is closed again.
  if (!XQueryExtension(display, "XInputExtension", &opcode_, &event, &error) ||
      XIQueryVersion(display, &major, &minor) != Success || major < 2 ||
      (major == 2 && minor < 2)) {
    XCloseDisplay(display);
    return;
  }
  display_ = display;
  // Found before any grab, since both grabbing loops skip this device. With -1 no device matches
  // and none is skipped.
  ownKeyboard_ = ownInjectionKeyboard(injecting);
  int xkbOpcode = 0;
  int xkbError = 0;
  int xkbMajor = XkbMajorVersion;
  int xkbMinor = XkbMinorVersion;
  if (XkbQueryExtension(display_, &xkbOpcode, &xkbEvent_, &xkbError, &xkbMajor,
                        &xkbMinor))
    XkbSelectEvents(display_, XkbUseCoreKbd, XkbMapNotifyMask, XkbMapNotifyMask);
  selectHierarchy(display_);
  XFlush(display_);
  watcher_.watch(ConnectionNumber(display_), FdWatcher::Direction::Read,
                 [this] { readEvents(); });
}

KeySwitch::~KeySwitch() {
  if (!display_) return;
  // Unwatched first, so that readEvents() is not called on a connection being taken down.
  watcher_.unwatch(ConnectionNumber(display_));
  giveBack();
  stopListening();
  XSync(display_, False);
  XCloseDisplay(display_);
}

// The XTEST slave of the master keyboard paired with the injecting
// connection's pointer: the server names it after its master.
int KeySwitch::ownInjectionKeyboard(Display* injecting) const {
  // The answer is the pointer in use whether or not one was ever set.
  int pointer = 0;
  if (!injecting) return -1;
  XIGetClientPointer(injecting, None, &pointer);
  int count = 0;
  XIDeviceInfo* devices = XIQueryDevice(display_, XIAllDevices, &count);
  std::string masterName;
  int master = -1;
  // Never set: XTest takes the first master pointer, the core one.
  if (pointer <= 0)
    for (int i = count - 1; i >= 0; --i)
      if (devices[i].use == XIMasterPointer &&
          (pointer <= 0 || devices[i].deviceid < pointer))
        pointer = devices[i].deviceid;
  // The attachment of a master pointer is the master keyboard paired with it.
  for (int i = 0; i < count; ++i)
    if (devices[i].deviceid == pointer) master = devices[i].attachment;
  for (int i = 0; i < count; ++i)
    if (devices[i].deviceid == master) masterName = devices[i].name;
  int own = -1;
  const std::string suffix = " keyboard";
  // "Virtual core keyboard" loses " keyboard" and becomes "Virtual core XTEST keyboard". A master
  // named in any other way leaves -1.
  if (masterName.size() > suffix.size() && masterName.ends_with(suffix)) {
    const std::string xtest =
        masterName.substr(0, masterName.size() - suffix.size()) + " XTEST keyboard";
    for (int i = 0; i < count; ++i)
      if (devices[i].use == XISlaveKeyboard && xtest == devices[i].name)
        own = devices[i].deviceid;
  }
  XIFreeDeviceInfo(devices);
  return own;
}

bool KeySwitch::take(const std::string& keyName, Report report) {
  giveBack();
  if (!display_) return false;
  // The name stays even if the grab below fails, so that readEvents() can try it on the next map.
  keyName_ = keyName;
  report_ = std::move(report);
  return grabKeyByName();
}

// The key the name has in the keyboard map now; a name the map lacks is
// taken once a new map has it.
bool KeySwitch::grabKeyByName() {
  const KeySym keysym = XStringToKeysym(keyName_.c_str());
  const KeyCode keycode = keysym == NoSymbol ? 0 : XKeysymToKeycode(display_, keysym);
  // An unchanged keycode keeps its grabs, so a map change that does not move the key leaves a
  // press in progress alone. If the key moves from 191 to 192, 191 is given back everywhere and
  // 192 grabbed. A name still without a key compares 0 with 0 and returns false.
  if (keycode == keycode_) return keycode != 0;
  // Has to run before the assignment, because it ungrabs the code still in keycode_.
  ungrabKey();
  keycode_ = keycode;
  if (keycode_ != 0) grabOnEveryKeyboard();
  XFlush(display_);
  return keycode_ != 0;
}

void KeySwitch::grabOnEveryKeyboard() {
  int count = 0;
  // Called again at each hierarchy change; grabbed_ limits the work to keyboards not seen before.
  XIDeviceInfo* devices = XIQueryDevice(display_, XIAllDevices, &count);
  for (int i = 0; i < count; ++i)
    if (devices[i].use == XISlaveKeyboard && devices[i].deviceid != ownKeyboard_ &&
        !grabbed_.count(devices[i].deviceid))
      grabOn(devices[i].deviceid);
  XIFreeDeviceInfo(devices);
}

void KeySwitch::grabOn(int device) {
  unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
  XISetMask(bits, XI_KeyPress);
  XISetMask(bits, XI_KeyRelease);
  XIEventMask mask{device, sizeof bits, bits};
  // With any modifier the grab also holds while Shift, Caps Lock or Num Lock is on; a grab for no
  // modifiers would miss those presses.
  XIGrabModifiers any{static_cast<int>(XIAnyModifier), 0};
  // The asynchronous modes keep the devices running during the grab; synchronous ones would freeze
  // them until events are allowed again.
  XIGrabKeycode(display_, device, int(keycode_), DefaultRootWindow(display_),
                XIGrabModeAsync, XIGrabModeAsync, False, &mask, 1, &any);
  grabbed_.insert(device);
}

void KeySwitch::ungrabKey() {
  XIGrabModifiers any{static_cast<int>(XIAnyModifier), 0};
  for (int device : grabbed_)
    XIUngrabKeycode(display_, device, int(keycode_), DefaultRootWindow(display_), 1,
                    &any);
  grabbed_.clear();
  keycode_ = 0;
  down_ = false;
}

void KeySwitch::giveBack() {
  if (!display_) return;
  ungrabKey();
  keyName_.clear();
  report_ = nullptr;
  XFlush(display_);
}

bool KeySwitch::listen(Heard heard, bool deviceName) {
  if (!display_) return false;
  // Before heard_ is set, because stopListening() clears it.
  stopListening();
  heard_ = std::move(heard);
  hearDevice_ = deviceName;
  unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
  XISetMask(bits, XI_KeyPress);
  XIEventMask mask{0, sizeof bits, bits};
  int count = 0;
  XIDeviceInfo* devices = XIQueryDevice(display_, XIAllDevices, &count);
  for (int i = 0; i < count; ++i) {
    if (devices[i].use != XISlaveKeyboard || devices[i].deviceid == ownKeyboard_)
      continue;
    mask.deviceid = devices[i].deviceid;
    // This takes the whole keyboard at once, unlike the grab of a single key in grabOn(). Only
    // devices that granted it are noted, and a set that is not empty is what puts readEvents()
    // into listening.
    if (XIGrabDevice(display_, devices[i].deviceid, DefaultRootWindow(display_),
                     CurrentTime, None, XIGrabModeAsync, XIGrabModeAsync, False,
                     &mask) == Success)
      listeningOn_.insert(devices[i].deviceid);
  }
  XIFreeDeviceInfo(devices);
  XFlush(display_);
  return !listeningOn_.empty();
}

std::string KeySwitch::deviceNameOf(int device) const {
  std::string name;
  int count = 0;
  XIDeviceInfo* info = XIQueryDevice(display_, device, &count);
  // Copied before the device information that holds it is freed.
  if (info && count > 0) name = info[0].name;
  if (info) XIFreeDeviceInfo(info);
  return name;
}

void KeySwitch::stopListening() {
  for (int device : listeningOn_) XIUngrabDevice(display_, device, CurrentTime);
  listeningOn_.clear();
  heard_ = nullptr;
}

void KeySwitch::readEvents() {
  // Runs until nothing is pending: Xlib may have read several events from the socket at once, and
  // the descriptor does not become readable again for those already in its queue.
  while (XPending(display_) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    // A new keyboard map may give the switch's name a key, or another key.
    if (event.type == MappingNotify) {
      // Xlib keeps its own copy of the map, so it is refreshed before grabKeyByName() looks the
      // key up.
      XRefreshKeyboardMapping(&event.xmapping);
      if (!keyName_.empty()) grabKeyByName();
      continue;
    }
    if (xkbEvent_ >= 0 && event.type == xkbEvent_) {
      // Only map notifications were selected from this extension, hence the cast to that event
      // type.
      XkbRefreshKeyboardMapping(reinterpret_cast<XkbMapNotifyEvent*>(&event));
      if (!keyName_.empty()) grabKeyByName();
      continue;
    }
    XGenericEventCookie* cookie = &event.xcookie;
    // XGetEventData() comes last in the test, so an event skipped here has no data to free; the
    // others reach XFreeEventData() at the end of the loop.
    if (cookie->type != GenericEvent || cookie->extension != opcode_ ||
        !XGetEventData(display_, cookie))
      continue;
    if (cookie->evtype == XI_HierarchyChanged) {
      // A keyboard plugged in is grabbed too.
      if (keycode_ != 0) grabOnEveryKeyboard();
    } else if (cookie->evtype == XI_KeyPress || cookie->evtype == XI_KeyRelease) {
      const auto* key = static_cast<const XIDeviceEvent*>(cookie->data);
      const bool press = cookie->evtype == XI_KeyPress;
      if (!listeningOn_.empty() && press) {
        // Group 0, level 0 gives the name without modifiers, so Shift+A is heard as "a". sourceid
        // below is the keyboard the press came from.
        const KeySym keysym = XkbKeycodeToKeysym(display_, KeyCode(key->detail), 0, 0);
        const char* keyName = XKeysymToString(keysym);
        const std::string name = hearDevice_ ? deviceNameOf(key->sourceid)
                                             : std::string(keyName ? keyName : "");
        // Copied out because stopListening() clears heard_. The keyboards are given back before
        // the callback runs.
        Heard heard = heard_;
        stopListening();
        if (heard && !name.empty()) heard(name);
      } else if (listeningOn_.empty() && unsigned(key->detail) == keycode_ && report_) {
        // Repeats of a held key, and a second keyboard's press while one
        // holds it, are the same press.
        const bool repeat = (key->flags & XIKeyRepeat) != 0;
        // With the key pressed on keyboard A and then on B, only A's press is reported, as down_
        // is already true for B's. The first release from either sets down_ to false and is
        // reported, and the second one is dropped.
        if (press && !repeat && !down_) {
          down_ = true;
          report_(true, clock_());
        } else if (!press && down_) {
          down_ = false;
          report_(false, clock_());
        }
      }
    }
    XFreeEventData(display_, cookie);
  }
  XFlush(display_);
}

}  // namespace desktop::x11
