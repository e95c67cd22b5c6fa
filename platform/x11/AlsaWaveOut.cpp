// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/x11/AlsaWaveOut.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "platform/WaveImage.h"

namespace desktop::x11 {
namespace {

// Room for a whole clip: it goes in at once, before the device starts, so
// a busy machine cannot starve the device in the middle of a word (a sound
// server counts a late write as an underrun and drops what was buffered).
constexpr unsigned kLatencyUs = 1000000;

}  // namespace

AlsaWaveOut::~AlsaWaveOut() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    quit_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
  closeDevice();
}

std::string AlsaWaveOut::deviceName() {
  const char* name = std::getenv("QUIRVENC_ALSA_PLAYBACK_DEVICE");
  return name && *name ? name : "default";
}

bool AlsaWaveOut::play(const void* image) {
  if (image && !parseWaveImage(image)) return false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    requested_ = true;
    request_ = image;
    playing_ = image != nullptr;
    if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
  }
  wake_.notify_all();
  return true;
}

bool AlsaWaveOut::requestWithin(long ms) {
  std::unique_lock<std::mutex> lock(mutex_);
  return wake_.wait_for(lock, std::chrono::milliseconds(ms),
                        [this] { return requested_ || quit_; });
}

void AlsaWaveOut::run() {
  for (;;) {
    const void* image;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [this] { return requested_ || quit_; });
      if (quit_) return;
      requested_ = false;
      image = request_;
    }
    // The clip playing is cut off, whatever comes next.
    if (pcm_) snd_pcm_drop(pcm_);
    const std::optional<WaveImage> wave = parseWaveImage(image);
    if (wave && openFor(*wave)) write(*wave);
    finished();
  }
}

void AlsaWaveOut::finished() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!requested_) playing_ = false;
}

bool AlsaWaveOut::openFor(const WaveImage& wave) {
  if (pcm_ && (wave.channels != channels_ || wave.samplesPerSec != rate_ ||
               wave.bitsPerSample != bits_))
    closeDevice();
  if (!pcm_) {
    if (snd_pcm_open(&pcm_, deviceName().c_str(), SND_PCM_STREAM_PLAYBACK, 0) < 0) {
      pcm_ = nullptr;
      return false;
    }
    const snd_pcm_format_t format =
        wave.bitsPerSample == 8 ? SND_PCM_FORMAT_U8 : SND_PCM_FORMAT_S16_LE;
    // Resampled by ALSA where the device lacks the clip's rate.
    if (snd_pcm_set_params(pcm_, format, SND_PCM_ACCESS_RW_INTERLEAVED, wave.channels,
                           wave.samplesPerSec, 1, kLatencyUs) < 0) {
      closeDevice();
      return false;
    }
    channels_ = wave.channels;
    rate_ = wave.samplesPerSec;
    bits_ = wave.bitsPerSample;
  }
  return snd_pcm_prepare(pcm_) >= 0;
}

void AlsaWaveOut::write(const WaveImage& wave) {
  const std::size_t frameBytes = wave.channels * wave.bitsPerSample / 8;
  const snd_pcm_uframes_t frames = wave.bytes / frameBytes;
  for (snd_pcm_uframes_t done = 0; done < frames;) {
    const snd_pcm_sframes_t written =
        snd_pcm_writei(pcm_, wave.data + done * frameBytes, frames - done);
    if (written < 0) {
      // An underrun or a suspend is recovered; anything else loses the
      // device, opened afresh for the next clip.
      if (snd_pcm_recover(pcm_, int(written), 1) < 0) {
        closeDevice();
        return;
      }
      continue;
    }
    done += snd_pcm_uframes_t(written);
    // A clip shorter than the buffer has not started it by itself.
    if (snd_pcm_state(pcm_) == SND_PCM_STATE_PREPARED) snd_pcm_start(pcm_);
    if (requestWithin(0)) return;
  }
  // It plays on; a newer clip may cut in meanwhile.
  snd_pcm_sframes_t left = 0;
  if (snd_pcm_delay(pcm_, &left) == 0 && left > 0 &&
      requestWithin(long(left) * 1000 / long(wave.samplesPerSec) + 1))
    return;
  snd_pcm_drain(pcm_);
}

void AlsaWaveOut::closeDevice() {
  if (pcm_) snd_pcm_close(pcm_);
  pcm_ = nullptr;
}

}  // namespace desktop::x11
