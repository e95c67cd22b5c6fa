// SPDX-License-Identifier: GPL-3.0-or-later
// Waveform input over winmm. The program's records (desktop::WAVEHDR,
// desktop::WAVEFORMATEX) mirror the native ones; this bridge keeps one native
// header per program header, lets the device fill the program's own buffer,
// and copies the header state back when the device hands a buffer back.
#pragma once

// Our records first: windows.h defines the same constant names as macros.
#include "platform/WaveTypes.h"

#include <windows.h>
// After windows.h, which it builds on.
#include <mmsystem.h>

#include <map>
#include <memory>

namespace desktop::win32 {

class WaveInBridge {
 public:
  WaveInBridge() = default;
  ~WaveInBridge();
  WaveInBridge(const WaveInBridge&) = delete;
  WaveInBridge& operator=(const WaveInBridge&) = delete;

  desktop::MMRESULT open(desktop::HWAVEIN* device, unsigned deviceId,
                         const desktop::WAVEFORMATEX* format, HWND callbackWindow,
                         std::uintptr_t instance, std::uint32_t flags);
  desktop::MMRESULT prepare(desktop::HWAVEIN device, desktop::WAVEHDR* header);
  desktop::MMRESULT add(desktop::HWAVEIN device, desktop::WAVEHDR* header);
  desktop::MMRESULT start(desktop::HWAVEIN device);
  desktop::MMRESULT reset(desktop::HWAVEIN device);
  desktop::MMRESULT close(desktop::HWAVEIN device);

  // An MM_WIM_DATA message arrived at a window: copies the native header's
  // state to the program's header and rewrites lParam to point at it. False
  // when the header is none of ours (the message is then dropped).
  bool translateData(std::intptr_t& lParam);

 private:
  struct Native {
    ::WAVEHDR header{};
    ::HWAVEIN device = nullptr;
  };
  Native* nativeFor(const desktop::WAVEHDR* header);
  static void copyBack(const ::WAVEHDR& native, desktop::WAVEHDR& mirror);

  // Keyed by the program's header; the native headers stay at one address
  // for as long as the program's header is known.
  std::map<const desktop::WAVEHDR*, std::unique_ptr<Native>> headers_;
};

}  // namespace desktop::win32
