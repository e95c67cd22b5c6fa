// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/x11/GamepadButton.h"

#include <fcntl.h>
#include <libevdev/libevdev.h>
#include <libudev.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace desktop::x11 {

namespace {

// "BTN_SOUTH" or a number ("304").
int buttonCode(const std::string& button) {
  // libevdev_event_code_from_name() gives -1 for a name it lacks, and digits are no name, so "304"
  // goes on to strtol and comes back as 304, the code "BTN_SOUTH" gives directly.
  const int named = libevdev_event_code_from_name(EV_KEY, button.c_str());
  if (named >= 0) return named;
  char* end = nullptr;
  const long number = std::strtol(button.c_str(), &end, 10);
  // An empty string leaves `end` on its terminator and would pass as 0, hence the separate test.
  // "304x" stops at the x and gives -1, and a number too large for a long is clamped by strtol to
  // a value above KEY_MAX, so it fails too.
  if (button.empty() || *end != '\0' || number < 0 || number > KEY_MAX) return -1;
  return int(number);
}

}  // namespace

// Sets up only the udev side; no device is opened before take(). Without udev_ every take() fails,
// while without monitor_ a device can still be taken but its return goes unnoticed.
GamepadButton::GamepadButton(FdWatcher& watcher, std::function<std::uint32_t()> clock)
    : watcher_(watcher), clock_(std::move(clock)) {
  udev_ = udev_new();
  if (!udev_) return;
  // The "udev" source delivers an event after udev has processed the device, so its properties are
  // set by the time hotplug() enumerates.
  monitor_ = udev_monitor_new_from_netlink(udev_, "udev");
  if (monitor_ &&
      udev_monitor_filter_add_match_subsystem_devtype(monitor_, "input", nullptr) >= 0 &&
      udev_monitor_enable_receiving(monitor_) >= 0) {
    watcher_.watch(udev_monitor_get_fd(monitor_), FdWatcher::Direction::Read,
                   [this] { hotplug(); });
  } else if (monitor_) {
    // A null monitor_ tells the destructor that no descriptor was watched.
    udev_monitor_unref(monitor_);
    monitor_ = nullptr;
  }
}

GamepadButton::~GamepadButton() {
  giveBack();
  if (monitor_) {
    // The monitor owns this descriptor, so it is unwatched before the unref closes it.
    watcher_.unwatch(udev_monitor_get_fd(monitor_));
    udev_monitor_unref(monitor_);
  }
  if (udev_) udev_unref(udev_);
}

bool GamepadButton::take(const std::string& device, const std::string& button,
                         Report report) {
  giveBack();
  code_ = buttonCode(button);
  if (code_ < 0 || !udev_) return false;
  // Kept even if openByName() finds nothing now: a name that is not empty is what makes hotplug()
  // try again.
  deviceName_ = device;
  report_ = std::move(report);
  return openByName();
}

void GamepadButton::giveBack() {
  // Comes first, because closing reports the release of a held button through report_, which is
  // dropped below.
  closeDevice();
  deviceName_.clear();
  code_ = -1;
  report_ = nullptr;
}

// The first joystick or gamepad event node whose name matches and which
// has the button.
bool GamepadButton::openByName() {
  if (fd_ >= 0 || deviceName_.empty()) return fd_ >= 0;
  udev_enumerate* list = udev_enumerate_new(udev_);
  udev_enumerate_add_match_subsystem(list, "input");
  udev_enumerate_add_match_property(list, "ID_INPUT_JOYSTICK", "1");
  udev_enumerate_scan_devices(list);
  udev_list_entry* entry = nullptr;
  udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(list)) {
    udev_device* node =
        udev_device_new_from_syspath(udev_, udev_list_entry_get_name(entry));
    // The match also yields parent input devices, which have no device node. The string belongs to
    // `node`, so the unref waits until after open().
    const char* path = node ? udev_device_get_devnode(node) : nullptr;
    const int fd = path ? ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
    if (node) udev_device_unref(node);
    if (fd < 0) continue;
    libevdev* device = nullptr;
    // The grab is tried last, so a device that fails the name or button test is never grabbed. If
    // the grab itself fails, the search goes on.
    if (libevdev_new_from_fd(fd, &device) == 0 &&
        deviceName_ == libevdev_get_name(device) &&
        libevdev_has_event_code(device, EV_KEY, unsigned(code_)) &&
        libevdev_grab(device, LIBEVDEV_GRAB) == 0) {
      fd_ = fd;
      device_ = device;
      down_ = false;
      watcher_.watch(fd_, FdWatcher::Direction::Read, [this] { readDevice(); });
      break;
    }
    if (device) libevdev_free(device);
    ::close(fd);
  }
  udev_enumerate_unref(list);
  return fd_ >= 0;
}

void GamepadButton::closeDevice() {
  if (fd_ < 0) return;
  // Unwatched before the close, since the kernel may give the same number to the next file opened.
  watcher_.unwatch(fd_);
  // A press the device leaves behind ends with it.
  if (down_ && report_) report_(false, clock_());
  libevdev_grab(device_, LIBEVDEV_UNGRAB);
  libevdev_free(device_);
  ::close(fd_);
  fd_ = -1;
  device_ = nullptr;
  down_ = false;
}

void GamepadButton::readDevice() {
  input_event event{};
  int status = 0;
  while (true) {
    status = libevdev_next_event(device_, LIBEVDEV_READ_FLAG_NORMAL, &event);
    // The made-up event below goes through the same test as a real one: if the button was down
    // before and still is, nothing is reported.
    if (status == LIBEVDEV_READ_STATUS_SYNC) {
      // Events were dropped: the button's state is read from the device.
      while (status == LIBEVDEV_READ_STATUS_SYNC)
        status = libevdev_next_event(device_, LIBEVDEV_READ_FLAG_SYNC, &event);
      event = input_event{};
      event.type = EV_KEY;
      event.code = std::uint16_t(code_);
      event.value = libevdev_get_event_value(device_, EV_KEY, unsigned(code_));
    } else if (status != LIBEVDEV_READ_STATUS_SUCCESS) {
      break;
    }
    // Value 2 is the kernel's auto-repeat.
    if (event.type == EV_KEY && event.code == code_ && event.value != 2 && report_) {
      const bool pressed = event.value == 1;
      if (pressed != down_) {
        down_ = pressed;
        report_(pressed, clock_());
      }
    }
  }
  // Unplugged: closed now, found again when it comes back.
  if (status == -ENODEV) closeDevice();
}

void GamepadButton::hotplug() {
  udev_device* change = udev_monitor_receive_device(monitor_);
  if (!change) return;
  const char* action = udev_device_get_action(change);
  // The event only prompts a new search; openByName() checks name and button itself, so it does
  // not matter which input device was added.
  if (action && std::string(action) == "add" && fd_ < 0 && !deviceName_.empty())
    openByName();
  udev_device_unref(change);
}

}  // namespace desktop::x11
