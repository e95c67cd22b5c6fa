// SPDX-License-Identifier: GPL-3.0-or-later
#include "harness/SwitchKeyboard.h"

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>

#include <cstring>

namespace e2e {

namespace {

// Adds a second master pointer and keyboard pair to the X server and sends key events through it
// with XTest. The constructor creates the pair, finds its pointer by name and makes that the
// connection's client pointer, which ties later fake keys to the pair. prepare() works on a
// connection of its own and records the keycode it assigns in codes_, where send() looks first, so
// it has to run before a key missing from the map is pressed.
constexpr const char* kName = "Commutador de prova";

int masterPointerNamed(Display* display, const std::string& name) {
  int count = 0;
  int found = -1;
  XIDeviceInfo* devices = XIQueryDevice(display, XIAllMasterDevices, &count);
  for (int i = 0; i < count; ++i)
    if (devices[i].use == XIMasterPointer && name == devices[i].name)
      found = devices[i].deviceid;
  XIFreeDeviceInfo(devices);
  return found;
}

}  // namespace

SwitchKeyboard::SwitchKeyboard(const std::string& display) : displayName_(display) {
  display_ = XOpenDisplay(display.c_str());
  if (!display_) return;
  int major = 2;
  int minor = 2;
  // XInput2 wants the version agreed before its other requests. On failure master_ stays -1, so
  // ready() is false and the destructor only closes the connection.
  if (XIQueryVersion(display_, &major, &minor) != Success) return;
  XIAddMasterInfo add{};
  add.type = XIAddMaster;
  add.name = const_cast<char*>(kName);
  add.send_core = True;
  add.enable = True;
  XIChangeHierarchy(display_, reinterpret_cast<XIAnyHierarchyChangeInfo*>(&add), 1);
  XSync(display_, False);
  // The server makes two devices from the one name, adding " pointer" and " keyboard" to it, and
  // the id has to be looked up by the first.
  master_ = masterPointerNamed(display_, std::string(kName) + " pointer");
  // XTest events of this connection now come from the new pair's XTEST
  // devices.
  if (master_ > 0) XISetClientPointer(display_, None, master_);
  XSync(display_, False);
}

SwitchKeyboard::~SwitchKeyboard() {
  if (!display_) return;
  if (master_ > 0) {
    XIRemoveMasterInfo remove{};
    remove.type = XIRemoveMaster;
    remove.deviceid = master_;
    // Devices still attached to the pair are left floating, so no other master has to be named to
    // take them.
    remove.return_mode = XIFloating;
    XIChangeHierarchy(display_, reinterpret_cast<XIAnyHierarchyChangeInfo*>(&remove), 1);
    XSync(display_, False);
  }
  XCloseDisplay(display_);
}

void SwitchKeyboard::prepare(const std::string& keysymName) {
  // The core keyboard's map, the one programs read: a connection that
  // never chose a pointer of its own changes that one.
  Display* core = XOpenDisplay(displayName_.c_str());
  if (!core) return;
  KeySym keysym = XStringToKeysym(keysymName.c_str());
  // An unknown name, or a key the map already has, needs no change; codes_ gets no entry and
  // send() looks the keycode up itself.
  if (keysym == NoSymbol || XKeysymToKeycode(core, keysym) != 0) {
    XCloseDisplay(core);
    return;
  }
  int first = 0;
  int last = 0;
  XDisplayKeycodes(core, &first, &last);
  int perCode = 0;
  KeySym* map = XGetKeyboardMapping(core, KeyCode(first), last - first + 1, &perCode);
  // Searches from the highest keycode down and takes the first with no keysym in any column. The
  // map holds perCode entries for each code: with first 8 and perCode 7, code 10 starts at entry
  // 14.
  for (int code = last; code >= first; --code) {
    bool unused = true;
    for (int i = 0; i < perCode; ++i)
      if (map[(code - first) * perCode + i] != NoSymbol) unused = false;
    if (!unused) continue;
    XChangeKeyboardMapping(core, code, 1, &keysym, 1);
    codes_[keysymName] = code;
    break;
  }
  XFree(map);
  // Makes sure the server has the new mapping before the caller presses the key from the other
  // connection.
  XSync(core, False);
  XCloseDisplay(core);
}

void SwitchKeyboard::press(const std::string& keysymName) {
  send(keysymName, true);
}

void SwitchKeyboard::release(const std::string& keysymName) {
  send(keysymName, false);
}

void SwitchKeyboard::send(const std::string& keysymName, bool down) {
  if (!display_) return;
  // This connection reads its own pair's map, which a prepared key is
  // missing from.
  auto prepared = codes_.find(keysymName);
  const KeyCode code =
      prepared != codes_.end()
          ? KeyCode(prepared->second)
          : XKeysymToKeycode(display_, XStringToKeysym(keysymName.c_str()));
  XTestFakeKeyEvent(display_, code, down ? True : False, CurrentTime);
  // XTest requests wait in the connection's buffer until flushed. This sends them without waiting
  // for the server to handle them.
  XFlush(display_);
}

}  // namespace e2e
