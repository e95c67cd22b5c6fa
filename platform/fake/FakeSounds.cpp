// SPDX-License-Identifier: GPL-3.0-or-later
// The fake desktop's sound output: every clip asked for is logged with its
// virtual time, and nothing waits, as on the real desktops.
#include "platform/DesktopServices.h"
#include "platform/fake/FakeDesktop.h"

namespace desktop::fake {

bool FakeDesktop::PlaySoundA(const void* sound, std::uint32_t flags) {
  record("PlaySoundA " + hex(reinterpret_cast<std::uintptr_t>(sound)) + " " +
         std::to_string(flags));
  played_.push_back(PlayedSound{clock_(), sound, flags});
  return true;
}

}  // namespace desktop::fake
