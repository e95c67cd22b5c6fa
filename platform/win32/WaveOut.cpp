// SPDX-License-Identifier: GPL-3.0-or-later
// Sound output: winmm's PlaySound plays a WAV image from memory on a thread
// of its own (SND_ASYNC) and cuts off the sound it was playing.
#include "platform/win32/Win32Desktop.h"

#include <windows.h>
// After windows.h, which it needs.
#include <mmsystem.h>

namespace desktop::win32 {

bool Win32Desktop::PlaySoundA(const void* sound, std::uint32_t flags) {
  return ::PlaySoundA(static_cast<LPCSTR>(sound), nullptr, flags) != FALSE;
}

}  // namespace desktop::win32
