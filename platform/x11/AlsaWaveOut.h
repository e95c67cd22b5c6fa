// SPDX-License-Identifier: GPL-3.0-or-later
// PlaySound's asynchronous play of a WAV image on ALSA. A thread of its own
// opens the PCM and writes the samples, so the window thread only hands a
// clip over and never waits for the device (an open through a sound server
// can take long). A newer clip cuts off the one playing. The PCM is
// "default" unless QUIRVENC_ALSA_PLAYBACK_DEVICE names another.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

using snd_pcm_t = struct _snd_pcm;

namespace desktop {
struct WaveImage;
}

namespace desktop::x11 {

class AlsaWaveOut {
 public:
  AlsaWaveOut() = default;
  ~AlsaWaveOut();
  AlsaWaveOut(const AlsaWaveOut&) = delete;
  AlsaWaveOut& operator=(const AlsaWaveOut&) = delete;

  static std::string deviceName();

  // Starts `image` (null: stops what plays) and returns at once; false when
  // the image is no PCM WAV this can play.
  bool play(const void* image);
  // From a clip's start until the device has played it all, or it is
  // cut off or cannot be played.
  bool playing() const { return playing_; }

 private:
  void run();
  // Writes the clip; returns early when another request comes.
  void write(const WaveImage& wave);
  bool openFor(const WaveImage& wave);
  void closeDevice();
  // The request taken is done with, unless a newer one waits.
  void finished();
  // Waits up to `ms` for a request; true when one is there.
  bool requestWithin(long ms);

  std::mutex mutex_;
  std::condition_variable wake_;
  bool requested_ = false;  // under mutex_
  const void* request_ = nullptr;
  bool quit_ = false;
  std::atomic<bool> playing_ = false;  // set under mutex_
  std::thread thread_;                 // started with the first clip

  // The thread's own.
  snd_pcm_t* pcm_ = nullptr;
  unsigned channels_ = 0, rate_ = 0, bits_ = 0;
};

}  // namespace desktop::x11
