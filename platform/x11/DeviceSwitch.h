// SPDX-License-Identifier: GPL-3.0-or-later
// A whole input device as the switch (a switch interface that presents as a
// keyboard or a mouse): the slave device of that name is floated, so that
// nothing it sends reaches the desktop, and its raw events are read on a
// connection of its own; any key or button of it pressed is the switch down,
// all of them up the switch up. The device is attached to its master again
// when given back. A device not plugged in is floated when it comes.
//
// The X server keeps a floated device floating after its client has gone:
// the guardian is told of each device floated and given back, and attaches
// it again if Quirvenc is killed.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/x11/FdWatcher.h"

struct _XDisplay;

namespace desktop::x11 {

class KeyGuardian;

class DeviceSwitch {
 public:
  using Report = std::function<void(bool pressed, std::uint32_t tick)>;

  DeviceSwitch(const char* displayName, FdWatcher& watcher,
               std::function<std::uint32_t()> clock);
  ~DeviceSwitch();
  DeviceSwitch(const DeviceSwitch&) = delete;
  DeviceSwitch& operator=(const DeviceSwitch&) = delete;

  bool available() const { return display_ != nullptr; }
  // Takes the device named `name`, giving back any taken before; false when
  // no such device is plugged in now (it is taken when it comes).
  bool take(const std::string& name, Report report);
  void giveBack();
  // Tells `guardian` of the device floated now and of every change from now
  // on (null: none).
  void setGuardian(KeyGuardian* guardian);
  // The floated device and the master it goes back to; -1 when none.
  int floated() const { return device_; }
  int attachedTo() const { return master_; }

 private:
  bool floatByName();
  void readEvents();
  // The device is no longer ours: attached again, or unplugged.
  void forget();

  _XDisplay* display_ = nullptr;
  FdWatcher& watcher_;
  KeyGuardian* guardian_ = nullptr;
  std::function<std::uint32_t()> clock_;
  int opcode_ = 0;
  std::string name_;
  Report report_;
  int device_ = -1;
  int master_ = -1;
  int held_ = 0;  // keys and buttons of the device down now
};

}  // namespace desktop::x11
