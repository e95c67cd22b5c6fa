// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/x11/GamepadListener.h"

#include <fcntl.h>
#include <libevdev/libevdev.h>
#include <libudev.h>
#include <unistd.h>

namespace desktop::x11 {

// Opens and grabs the joysticks present at the moment of the call and hands the first button press
// on any of them to a callback, once. listen() fills pads_ and has each descriptor watched; read()
// drains the one that became readable and, on a press, ends the whole session through stop()
// before it calls back. stop() also runs at the start of listen(), so one session never overlaps
// another, and it does nothing when no device is open.
bool GamepadListener::listen(Heard heard) {
  stop();
  udev* context = udev_new();
  if (!context) return false;
  udev_enumerate* list = udev_enumerate_new(context);
  udev_enumerate_add_match_subsystem(list, "input");
  udev_enumerate_add_match_property(list, "ID_INPUT_JOYSTICK", "1");
  udev_enumerate_scan_devices(list);
  udev_list_entry* entry = nullptr;
  udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(list)) {
    udev_device* node =
        udev_device_new_from_syspath(context, udev_list_entry_get_name(entry));
    const char* path = node ? udev_device_get_devnode(node) : nullptr;
    const int fd = path ? ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
    if (node) udev_device_unref(node);
    if (fd < 0) continue;
    libevdev* device = nullptr;
    if (libevdev_new_from_fd(fd, &device) != 0) {
      ::close(fd);
      continue;
    }
    libevdev_grab(device, LIBEVDEV_GRAB);  // the press goes nowhere else
    pads_.push_back({fd, device});
  }
  udev_enumerate_unref(list);
  udev_unref(context);
  heard_ = std::move(heard);
  for (const Pad& pad : pads_)
    watcher_.watch(pad.fd, FdWatcher::Direction::Read, [this, pad] { read(pad); });
  return !pads_.empty();
}

void GamepadListener::stop() {
  for (const Pad& pad : pads_) {
    // The watch ends before the device is freed, because its callback reads from that device.
    watcher_.unwatch(pad.fd);
    libevdev_grab(pad.device, LIBEVDEV_UNGRAB);
    libevdev_free(pad.device);
    ::close(pad.fd);
  }
  pads_.clear();
  heard_ = nullptr;
}

void GamepadListener::read(const Pad& pad) {
  input_event event{};
  while (libevdev_next_event(pad.device, LIBEVDEV_READ_FLAG_NORMAL, &event) ==
         LIBEVDEV_READ_STATUS_SUCCESS) {
    // Value 1 is a press; releases (0), auto-repeat (2) and stick movements are passed over.
    if (event.type != EV_KEY || event.value != 1) continue;
    const char* button = libevdev_event_code_get_name(EV_KEY, event.code);
    // A code without a name is written as its number, a form buttonCode() in GamepadButton.cpp
    // reads as well.
    const std::string heard = std::string(libevdev_get_name(pad.device)) + "," +
                              (button ? button : std::to_string(event.code));
    Heard report = heard_;
    stop();  // `pad` is gone from here on
    if (report) report(heard);
    return;
  }
}

}  // namespace desktop::x11
