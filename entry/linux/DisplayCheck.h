// SPDX-License-Identifier: GPL-3.0-or-later
// Quirvenc needs an X display. Without one Qt would abort (with a core
// dump and advice to reinstall); this says what is missing instead.
#pragma once

#include <string>

namespace quirvenc::linux_entry {

// Empty when the display DISPLAY names answers; otherwise a message for the
// user, naming XWayland under a Wayland session.
std::string missingDisplay();

}  // namespace quirvenc::linux_entry
