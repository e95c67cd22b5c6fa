// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/x11/DeviceSwitch.h"

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

#include <string_view>

#include "platform/x11/KeyGuardian.h"

namespace desktop::x11 {

namespace {

// Floats one named slave device and turns its raw key and button events into a single pressed or
// released report. take stores the name and calls floatByName; if nothing matches, the name stays
// and a later hierarchy event tries again. readEvents counts what is held and reports only the
// first press and the last release. While a device is floated, device_ and master_ hold the pair
// giveBack needs to attach it again. Hierarchy changes are selected for all devices, raw events
// only for the floated one.
void selectEvents(Display* display, int device, bool raw) {
  unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
  XIEventMask mask{device, sizeof bits, bits};
  if (raw) {
    XISetMask(bits, XI_RawKeyPress);
    XISetMask(bits, XI_RawKeyRelease);
    XISetMask(bits, XI_RawButtonPress);
    XISetMask(bits, XI_RawButtonRelease);
  } else {
    XISetMask(bits, XI_HierarchyChanged);
  }
  XISelectEvents(display, DefaultRootWindow(display), &mask, 1);
}

}  // namespace

DeviceSwitch::DeviceSwitch(const char* displayName, FdWatcher& watcher,
                           std::function<std::uint32_t()> clock)
    : watcher_(watcher), clock_(std::move(clock)) {
  Display* display = XOpenDisplay(displayName);
  if (!display) return;
  int event = 0;
  int error = 0;
  int major = 2;
  int minor = 2;
  // On failure display_ stays null, which available() shows and the other methods test before
  // using the connection.
  if (!XQueryExtension(display, "XInputExtension", &opcode_, &event, &error) ||
      XIQueryVersion(display, &major, &minor) != Success) {
    XCloseDisplay(display);
    return;
  }
  display_ = display;
  selectEvents(display_, XIAllDevices, false);
  // Xlib buffers requests, and the watcher only waits for input, so the selection is sent now.
  XFlush(display_);
  watcher_.watch(ConnectionNumber(display_), FdWatcher::Direction::Read,
                 [this] { readEvents(); });
}

DeviceSwitch::~DeviceSwitch() {
  if (!display_) return;
  watcher_.unwatch(ConnectionNumber(display_));
  giveBack();
  XCloseDisplay(display_);
}

bool DeviceSwitch::take(const std::string& name, Report report) {
  // This also clears the old name and report, so it must come before the new ones are stored.
  giveBack();
  if (!display_) return false;
  name_ = name;
  report_ = std::move(report);
  return floatByName();
}

// A device of that name that is attached now, never one of the XTEST
// devices (Quirvenc's and other programs' injected input).
bool DeviceSwitch::floatByName() {
  int count = 0;
  XIDeviceInfo* devices = XIQueryDevice(display_, XIAllDevices, &count);
  for (int i = 0; i < count && device_ < 0; ++i) {
    const XIDeviceInfo& info = devices[i];
    const bool slave = info.use == XISlaveKeyboard || info.use == XISlavePointer;
    // A device already floating has another use value, so it is not picked and its attachment is
    // never taken for a master.
    if (!slave || name_ != info.name ||
        std::string_view(info.name).find("XTEST") != std::string_view::npos)
      continue;
    // The guardian knows where it belongs before it is taken away.
    if (guardian_) guardian_->floated(info.deviceid, info.attachment);
    XIDetachSlaveInfo detach{XIDetachSlave, info.deviceid};
    XIChangeHierarchy(display_, reinterpret_cast<XIAnyHierarchyChangeInfo*>(&detach), 1);
    device_ = info.deviceid;
    master_ = info.attachment;
    held_ = 0;
    selectEvents(display_, device_, true);
  }
  XIFreeDeviceInfo(devices);
  // Waits until the server has carried out the detach, so the device is floating when take
  // returns.
  XSync(display_, False);
  return device_ >= 0;
}

void DeviceSwitch::giveBack() {
  if (!display_) return;
  if (device_ >= 0) {
    unsigned char none[XIMaskLen(XI_LASTEVENT)] = {};
    XIEventMask mask{device_, sizeof none, none};
    // An empty mask replaces the earlier selection and ends the raw events.
    XISelectEvents(display_, DefaultRootWindow(display_), &mask, 1);
    XIAttachSlaveInfo attach{XIAttachSlave, device_, master_};
    XIChangeHierarchy(display_, reinterpret_cast<XIAnyHierarchyChangeInfo*>(&attach), 1);
    XSync(display_, False);
    // The guardian hears of it only after the server has attached the device; until then it still
    // knows what to put back.
    forget();
  }
  name_.clear();
  report_ = nullptr;
}

void DeviceSwitch::setGuardian(KeyGuardian* guardian) {
  guardian_ = guardian;
  // A guardian set late still learns of a device floated earlier.
  if (guardian_ && device_ >= 0) guardian_->floated(device_, master_);
}

void DeviceSwitch::forget() {
  if (guardian_ && device_ >= 0) guardian_->givenBack(device_);
  device_ = -1;
  master_ = -1;
  held_ = 0;
}

void DeviceSwitch::readEvents() {
  while (XPending(display_) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    XGenericEventCookie* cookie = &event.xcookie;
    // The event data is fetched last, only for this extension's events, so the continue skips
    // nothing that needs freeing.
    if (cookie->type != GenericEvent || cookie->extension != opcode_ ||
        !XGetEventData(display_, cookie))
      continue;
    if (cookie->evtype == XI_HierarchyChanged) {
      // The device plugged in again (or for the first time) is taken.
      if (!name_.empty() && device_ < 0) floatByName();
      // Unplugged: it went with its switch up.
      const auto* change = static_cast<const XIHierarchyEvent*>(cookie->data);
      for (int i = 0; i < change->num_info; ++i)
        if (change->info[i].deviceid == device_ &&
            (change->info[i].flags & XISlaveRemoved)) {
          // No release will come from a removed device, so a held switch is reported up here,
          // before forget sets held_ to 0. name_ stays, so the device is taken again when it
          // returns.
          if (held_ > 0 && report_) report_(false, clock_());
          forget();
        }
    } else if (report_) {
      const auto* raw = static_cast<const XIRawEvent*>(cookie->data);
      const bool press =
          cookie->evtype == XI_RawKeyPress || cookie->evtype == XI_RawButtonPress;
      const bool release =
          cookie->evtype == XI_RawKeyRelease || cookie->evtype == XI_RawButtonRelease;
      if (raw->deviceid == device_ && (press || release)) {
        const bool repeat = (raw->flags & XIKeyRepeat) != 0;
        // Press A, press B, release A, release B takes held_ through 1, 2, 1, 0: down is reported
        // at the first step and up at the last. Auto-repeat presses are not counted, as they have
        // no release of their own.
        if (press && !repeat && held_++ == 0) report_(true, clock_());
        // A key already down when the device was floated releases with held_ at 0 and is ignored.
        if (release && held_ > 0 && --held_ == 0) report_(false, clock_());
      }
    }
    XFreeEventData(display_, cookie);
  }
}

}  // namespace desktop::x11
