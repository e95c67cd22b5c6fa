// SPDX-License-Identifier: GPL-3.0-or-later
// Waveform input on ALSA with the Windows calls' meanings: buffers are
// queued, filled in order and handed back one message each. The PCM is
// "default" unless QUIRVENC_ALSA_DEVICE names another. Reading happens on the
// window thread, woken by the event loop's watcher of the PCM's descriptors.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/WaveTypes.h"
#include "platform/x11/FdWatcher.h"

using snd_pcm_t = struct _snd_pcm;

namespace desktop::x11 {

class AlsaWaveIn {
 public:
  // Delivers one device notification (MM_WIM_DATA) to a window.
  using Announce = std::function<void(std::uintptr_t window, std::uint32_t message,
                                      std::uintptr_t wParam, std::intptr_t lParam)>;
  static constexpr unsigned kPeriodFrames = 1024;

  AlsaWaveIn(FdWatcher& watcher, Announce announce);
  ~AlsaWaveIn();
  AlsaWaveIn(const AlsaWaveIn&) = delete;
  AlsaWaveIn& operator=(const AlsaWaveIn&) = delete;

  // The PCM name in force: $QUIRVENC_ALSA_DEVICE or "default".
  static std::string deviceName();

  MMRESULT open(HWAVEIN* device, unsigned deviceId, const WAVEFORMATEX* format,
                std::uintptr_t window);
  MMRESULT prepareHeader(HWAVEIN device, WAVEHDR* header);
  MMRESULT addBuffer(HWAVEIN device, WAVEHDR* header);
  MMRESULT start(HWAVEIN device);
  MMRESULT reset(HWAVEIN device);
  MMRESULT close(HWAVEIN device);

  // The PCM's descriptors became ready: take what the device has.
  void deviceReady();

 private:
  bool isOpen(HWAVEIN device) const { return pcm_ && device == kHandle; }
  void watchDevice();
  void unwatchDevice();
  void readAvailable();
  // After a read error: true when reading may go on now.
  bool recover(long error);
  bool restart();
  // The device has gone or failed for good: capture ends, every queued
  // buffer is handed back and no buffer is taken until it is closed.
  void fail();
  void waitForResume();
  void resumeStep();
  void stopResumeTimer();
  void handBack(WAVEHDR* header);

  static constexpr HWAVEIN kHandle = 1;  // one device at a time
  FdWatcher& watcher_;
  Announce announce_;
  snd_pcm_t* pcm_ = nullptr;
  std::uintptr_t window_ = 0;
  unsigned frameBytes_ = 1;
  bool running_ = false;
  bool failed_ = false;
  int recoveries_ = 0;    // in a row, without a frame read
  int resumeTimer_ = -1;  // a timerfd while the device resumes
  int resumeSteps_ = 0;
  std::deque<WAVEHDR*> queue_;
  std::vector<int> watched_;
  std::vector<unsigned char> scratch_;  // where sound goes while no buffer is queued
};

}  // namespace desktop::x11
