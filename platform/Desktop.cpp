// SPDX-License-Identifier: GPL-3.0-or-later
#include <stdexcept>

#include "platform/DesktopServices.h"

namespace desktop {

namespace {
// Holds the one pointer that InstallDesktop sets and Desktop dereferences, throwing while it is
// null; nothing here deletes it.
DesktopServices* installed = nullptr;
}

DesktopServices& Desktop() {
  if (!installed) throw std::logic_error("no desktop services installed");
  return *installed;
}

void InstallDesktop(DesktopServices* services) {
  installed = services;
}

}  // namespace desktop
