// SPDX-License-Identifier: GPL-3.0-or-later
#include "entry/linux/DeviceReattach.h"

#include <X11/extensions/XInput2.h>

#include <map>

namespace quirvenc::linux_entry {

// Gives floated devices back in two steps: the caller asks here whether the server speaks X Input
// 2, since attachFloating makes its requests without asking again, then hands over the devices it
// remembers.
bool canAttachDevices(Display* display) {
  int opcode = 0;
  int event = 0;
  int error = 0;
  int major = 2;
  int minor = 0;
  return XQueryExtension(display, "XInputExtension", &opcode, &event, &error) &&
         XIQueryVersion(display, &major, &minor) == Success;
}

bool attachFloating(Display* display,
                    const std::vector<desktop::keyguard::FloatedDevice>& devices) {
  // One listing of every device: a query of one id that has gone would be
  // an X error.
  std::map<int, int> useOf;
  int count = 0;
  XIDeviceInfo* listed = XIQueryDevice(display, XIAllDevices, &count);
  for (int i = 0; i < count; ++i) useOf[listed[i].deviceid] = listed[i].use;
  XIFreeDeviceInfo(listed);
  bool sent = false;
  for (const desktop::keyguard::FloatedDevice& floated : devices) {
    const auto device = useOf.find(floated.device);
    const auto master = useOf.find(floated.master);
    // Presence in the listing is not enough, since an id may have passed to another device: the
    // device must still be floating and its master still a master. One already attached is
    // skipped, so calling again is harmless.
    if (device == useOf.end() || device->second != XIFloatingSlave ||
        master == useOf.end() ||
        (master->second != XIMasterKeyboard && master->second != XIMasterPointer))
      continue;
    XIAttachSlaveInfo attach{XIAttachSlave, floated.device, floated.master};
    XIChangeHierarchy(display, reinterpret_cast<XIAnyHierarchyChangeInfo*>(&attach), 1);
    sent = true;
  }
  // The attach requests may still sit in Xlib's buffer; XSync sends them and waits until the
  // server has handled them.
  if (sent) XSync(display, False);
  return sent;
}

}  // namespace quirvenc::linux_entry
