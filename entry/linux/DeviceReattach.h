// SPDX-License-Identifier: GPL-3.0-or-later
// The guardian's giving back of the devices Quirvenc floated: each one that
// is floating still is attached to the master it was taken from. A device
// unplugged since, or one whose id now names another device attached
// elsewhere, is left alone.
#pragma once

#include <X11/Xlib.h>

#include <vector>

#include "platform/KeyGuardMessages.h"

namespace quirvenc::linux_entry {

// False when the server has no X Input 2 (nothing can have been floated).
bool canAttachDevices(Display* display);
// Sends the attach of every device of `devices` floating now; true when it
// sent any.
bool attachFloating(Display* display,
                    const std::vector<desktop::keyguard::FloatedDevice>& devices);

}  // namespace quirvenc::linux_entry
