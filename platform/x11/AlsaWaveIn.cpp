// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/x11/AlsaWaveIn.h"

#include <alsa/asoundlib.h>
#include <poll.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace desktop::x11 {
namespace {

// Captures sound from an ALSA PCM opened non-blocking and fills the caller's queued WAVEHDR
// buffers. open sets the format, start runs the PCM and watches its descriptors, and each wake-up
// goes from deviceReady through readAvailable to handBack, which announces a full buffer. Errors
// go to recover, which lets reading go on, waits on a timer for a resume, or ends in fail. The
// queue holds bare pointers, so a header must stay valid until it is handed back. The buffer asked
// for is 8 * 1024 = 8192 frames, about 186 ms at 44100 Hz.
constexpr unsigned kPeriodsInBuffer = 8;  // room for the window thread to fall behind
// Recoveries in a row without a frame read: beyond this the device is taken
// for failed rather than tried again for ever.
constexpr int kRecoveriesWithoutData = 16;
// While the device resumes from a suspend: how often to ask, and how long.
constexpr long kResumeStepMs = 200;
constexpr int kResumeSteps = 50;  // ten seconds

// ALSA returns negative errno values, so the sign is turned before matching: -EBUSY becomes
// MMSYSERR_ALLOCATED.
MMRESULT openError(int error) {
  switch (-error) {
    case EBUSY:
      return MMSYSERR_ALLOCATED;
    case ENOENT:
    case ENODEV:
    case ENXIO:
      return MMSYSERR_BADDEVICEID;
    case ENOMEM:
      return MMSYSERR_NOMEM;
    default:
      return MMSYSERR_NODRIVER;
  }
}

// open relies on false for anything but 8 or 16 bits: frameBytes_ is then 1 to 4, never a 0 for
// readAvailable to divide by.
bool setFormat(snd_pcm_t* pcm, const WAVEFORMATEX& format) {
  snd_pcm_format_t sampleFormat;
  if (format.wBitsPerSample == 8)
    sampleFormat = SND_PCM_FORMAT_U8;
  else if (format.wBitsPerSample == 16)
    sampleFormat = SND_PCM_FORMAT_S16_LE;
  else
    return false;
  snd_pcm_hw_params_t* hw;
  snd_pcm_hw_params_alloca(&hw);
  // Both sizes are in frames, and the calls below overwrite them with the nearest the device
  // takes; the period so found becomes the wake-up threshold.
  snd_pcm_uframes_t period = AlsaWaveIn::kPeriodFrames;
  snd_pcm_uframes_t buffer = period * kPeriodsInBuffer;
  int dir = 0;
  if (snd_pcm_hw_params_any(pcm, hw) < 0 ||
      snd_pcm_hw_params_set_access(pcm, hw, SND_PCM_ACCESS_RW_INTERLEAVED) < 0 ||
      snd_pcm_hw_params_set_format(pcm, hw, sampleFormat) < 0 ||
      snd_pcm_hw_params_set_channels(pcm, hw, format.nChannels) < 0 ||
      snd_pcm_hw_params_set_rate(pcm, hw, format.nSamplesPerSec, 0) < 0 ||
      snd_pcm_hw_params_set_period_size_near(pcm, hw, &period, &dir) < 0 ||
      snd_pcm_hw_params_set_buffer_size_near(pcm, hw, &buffer) < 0 ||
      snd_pcm_hw_params(pcm, hw) < 0)
    return false;
  snd_pcm_sw_params_t* sw;
  snd_pcm_sw_params_alloca(&sw);
  // Wake once per period, not for every few frames.
  return snd_pcm_sw_params_current(pcm, sw) >= 0 &&
         snd_pcm_sw_params_set_avail_min(pcm, sw, period) >= 0 &&
         snd_pcm_sw_params(pcm, sw) >= 0;
}

}  // namespace

AlsaWaveIn::AlsaWaveIn(FdWatcher& watcher, Announce announce)
    : watcher_(watcher), announce_(std::move(announce)) {}

AlsaWaveIn::~AlsaWaveIn() {
  unwatchDevice();
  stopResumeTimer();
  if (pcm_) snd_pcm_close(pcm_);
}

std::string AlsaWaveIn::deviceName() {
  const char* name = std::getenv("QUIRVENC_ALSA_DEVICE");
  return name && *name ? name : "default";
}

MMRESULT AlsaWaveIn::open(HWAVEIN* device, unsigned deviceId, const WAVEFORMATEX* format,
                          std::uintptr_t window) {
  if (!device || !format) return MMSYSERR_INVALPARAM;
  if (deviceId != 0 && deviceId != 0xFFFFFFFFu)
    return MMSYSERR_BADDEVICEID;  // 0 or the mapper
  if (pcm_) return MMSYSERR_ALLOCATED;
  if (format->wFormatTag != WAVE_FORMAT_PCM || format->nChannels < 1 ||
      format->nChannels > 2)
    return WAVERR_BADFORMAT;
  snd_pcm_t* pcm = nullptr;
  int error =
      snd_pcm_open(&pcm, deviceName().c_str(), SND_PCM_STREAM_CAPTURE, SND_PCM_NONBLOCK);
  if (error < 0) return openError(error);
  if (!setFormat(pcm, *format)) {
    snd_pcm_close(pcm);
    return WAVERR_BADFORMAT;
  }
  // Members change only once the device has taken the format, so a refused open leaves the object
  // closed and free to try again.
  pcm_ = pcm;
  window_ = window;
  failed_ = false;
  recoveries_ = 0;
  // 16 bit stereo gives 2 * (16 / 8) = 4 bytes a frame, and so 4096 scratch bytes.
  frameBytes_ = format->nChannels * (format->wBitsPerSample / 8);
  scratch_.assign(std::size_t(kPeriodFrames) * frameBytes_, 0);
  *device = kHandle;
  return MMSYSERR_NOERROR;
}

MMRESULT AlsaWaveIn::prepareHeader(HWAVEIN device, WAVEHDR* header) {
  if (!isOpen(device)) return MMSYSERR_INVALHANDLE;
  if (!header || !header->lpData) return MMSYSERR_INVALPARAM;
  header->dwFlags |= WHDR_PREPARED;
  return MMSYSERR_NOERROR;
}

MMRESULT AlsaWaveIn::addBuffer(HWAVEIN device, WAVEHDR* header) {
  if (!isOpen(device)) return MMSYSERR_INVALHANDLE;
  if (failed_) return MMSYSERR_NODRIVER;
  // A buffer without room for one whole frame would make readAvailable ask for 0 frames and never
  // fill.
  if (!header || !header->lpData || header->dwBufferLength < frameBytes_)
    return MMSYSERR_INVALPARAM;
  // A buffer used before still carries WHDR_DONE and its old byte count; both are cleared as it
  // joins the queue.
  header->dwFlags = (header->dwFlags | WHDR_INQUEUE) & ~WHDR_DONE;
  header->dwBytesRecorded = 0;
  queue_.push_back(header);
  return MMSYSERR_NOERROR;
}

MMRESULT AlsaWaveIn::start(HWAVEIN device) {
  if (!isOpen(device)) return MMSYSERR_INVALHANDLE;
  if (failed_) return MMSYSERR_NODRIVER;
  if (running_) return MMSYSERR_NOERROR;
  if (snd_pcm_state(pcm_) != SND_PCM_STATE_PREPARED) snd_pcm_prepare(pcm_);
  // Started by hand, because reads happen only on a wake-up and a capture not yet running delivers
  // no data to cause one.
  if (snd_pcm_start(pcm_) < 0) return MMSYSERR_ERROR;
  running_ = true;
  watchDevice();
  return MMSYSERR_NOERROR;
}

MMRESULT AlsaWaveIn::reset(HWAVEIN device) {
  if (!isOpen(device)) return MMSYSERR_INVALHANDLE;
  // Watch and timer stop first, so nothing reads or resumes the PCM while the buffers go back.
  // Partly filled ones keep their dwBytesRecorded. failed_ is left alone: a failed device must be
  // closed and opened again.
  unwatchDevice();
  stopResumeTimer();
  running_ = false;
  snd_pcm_drop(pcm_);
  snd_pcm_prepare(pcm_);
  while (!queue_.empty()) {
    WAVEHDR* header = queue_.front();
    queue_.pop_front();
    handBack(header);
  }
  return MMSYSERR_NOERROR;
}

MMRESULT AlsaWaveIn::close(HWAVEIN device) {
  if (!isOpen(device)) return MMSYSERR_INVALHANDLE;
  if (!queue_.empty()) return 33;  // WAVERR_STILLPLAYING: reset first
  // The watched descriptors belong to the PCM, so they are let go before it is closed.
  unwatchDevice();
  stopResumeTimer();
  running_ = false;
  failed_ = false;
  snd_pcm_close(pcm_);
  pcm_ = nullptr;
  window_ = 0;
  return MMSYSERR_NOERROR;
}

void AlsaWaveIn::watchDevice() {
  int count = snd_pcm_poll_descriptors_count(pcm_);
  if (count <= 0) return;
  std::vector<pollfd> fds(count);
  count = snd_pcm_poll_descriptors(pcm_, fds.data(), unsigned(count));
  for (int i = 0; i < count; ++i) {
    auto direction = (fds[i].events & POLLOUT) ? FdWatcher::Direction::Write
                                               : FdWatcher::Direction::Read;
    watcher_.watch(fds[i].fd, direction, [this] { deviceReady(); });
    watched_.push_back(fds[i].fd);
  }
}

void AlsaWaveIn::unwatchDevice() {
  for (int fd : watched_) watcher_.unwatch(fd);
  watched_.clear();
}

void AlsaWaveIn::deviceReady() {
  if (!pcm_ || !running_) return;
  // The descriptors may stand for something else than "data ready" (a
  // plugin's wake-up pipe); ALSA translates what they report.
  int count = snd_pcm_poll_descriptors_count(pcm_);
  std::vector<pollfd> fds(std::max(count, 0));
  // The watcher tells only that some descriptor woke; a poll with timeout 0 fetches the events
  // themselves without blocking the window thread.
  count = snd_pcm_poll_descriptors(pcm_, fds.data(), unsigned(fds.size()));
  ::poll(fds.data(), nfds_t(count), 0);
  unsigned short revents = 0;
  snd_pcm_poll_descriptors_revents(pcm_, fds.data(), unsigned(count), &revents);
  // The PCM's state tells a suspend from other errors, and recover is given the code a failed read
  // would have returned.
  if (revents & POLLERR) {
    switch (snd_pcm_state(pcm_)) {
      case SND_PCM_STATE_SUSPENDED:
        if (!recover(-ESTRPIPE)) return;
        break;
      case SND_PCM_STATE_DISCONNECTED:
        fail();
        return;
      default:
        if (!recover(-EPIPE)) return;
    }
  }
  readAvailable();
}

void AlsaWaveIn::readAvailable() {
  // At most 64 reads a wake-up, so a steady supply cannot hold the window thread. pcm_ and
  // running_ are tested on each pass because the announce callback may reset or close the device.
  for (int guard = 0; guard < 64 && pcm_ && running_; ++guard) {
    WAVEHDR* header = queue_.empty() ? nullptr : queue_.front();
    unsigned char* into;
    snd_pcm_uframes_t frames;
    if (header) {
      into = reinterpret_cast<unsigned char*>(header->lpData) + header->dwBytesRecorded;
      frames = (header->dwBufferLength - header->dwBytesRecorded) / frameBytes_;
    } else {
      // Sound is read and dropped while no buffer waits, which keeps the PCM from overrunning.
      into = scratch_.data();
      frames = kPeriodFrames;
    }
    snd_pcm_sframes_t got = snd_pcm_readi(pcm_, into, frames);
    if (got == -EAGAIN) return;
    if (got < 0) {
      if (!recover(long(got))) return;
      continue;
    }
    if (got == 0) return;
    recoveries_ = 0;
    if (!header) continue;
    header->dwBytesRecorded += std::uint32_t(got) * frameBytes_;
    // With 4 byte frames a 4098 byte buffer is full at 4096, since the last 2 bytes cannot hold a
    // frame.
    if (header->dwBufferLength - header->dwBytesRecorded < frameBytes_) {
      queue_.pop_front();
      handBack(header);
    }
  }
}

bool AlsaWaveIn::recover(long error) {
  // Sixteen recoveries are tried and the 17th in a row fails; a read that brings frames sets the
  // count back to 0.
  if (++recoveries_ > kRecoveriesWithoutData) {
    fail();
    return false;
  }
  if (error == -ESTRPIPE) {
    // Suspended: ALSA's own recovery would sleep on this thread until the
    // device has resumed; instead the device is asked again from a timer.
    const int resumed = snd_pcm_resume(pcm_);
    if (resumed == -EAGAIN) {
      // The caller must stop reading although capture has not ended: running_ stays true and
      // resumeStep carries on from the timer.
      waitForResume();
      return false;
    }
    if (resumed == 0) return true;
    return restart();  // a device that cannot resume starts afresh
  }
  if (error == -EPIPE) return restart();  // an overrun: the window thread fell behind
  // Gone (-ENODEV when unplugged) or broken: nothing more will come.
  fail();
  return false;
}

bool AlsaWaveIn::restart() {
  if (snd_pcm_prepare(pcm_) < 0 || snd_pcm_start(pcm_) < 0) {
    fail();
    return false;
  }
  return true;
}

void AlsaWaveIn::fail() {
  unwatchDevice();
  stopResumeTimer();
  running_ = false;
  // Set before the buffers go back, so a callback that queues one again is refused by addBuffer
  // and the loop below ends.
  failed_ = true;
  // Every buffer goes back; the program finds the device refusing the next.
  while (!queue_.empty()) {
    WAVEHDR* header = queue_.front();
    queue_.pop_front();
    handBack(header);
  }
}

void AlsaWaveIn::waitForResume() {
  unwatchDevice();
  if (resumeTimer_ < 0) {
    resumeTimer_ = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (resumeTimer_ < 0) {
      fail();
      return;
    }
    watcher_.watch(resumeTimer_, FdWatcher::Direction::Read, [this] { resumeStep(); });
  }
  itimerspec every{};
  // 200 * 1000000 = 200000000 ns, below the full second tv_nsec may not reach. The first expiry
  // must be set too, as a zero it_value disarms the timer.
  every.it_interval.tv_nsec = every.it_value.tv_nsec = kResumeStepMs * 1000000L;
  ::timerfd_settime(resumeTimer_, 0, &every, nullptr);
  resumeSteps_ = 0;
}

void AlsaWaveIn::resumeStep() {
  std::uint64_t expirations = 0;
  // Reading the count clears the timerfd; unread, it would stay ready and wake the loop without
  // pause.
  if (::read(resumeTimer_, &expirations, sizeof expirations) < 0) return;
  if (!pcm_) return;
  const int resumed = snd_pcm_resume(pcm_);
  // While the device answers -EAGAIN, ticks 1 to 49 return here and the 50th falls through to a
  // restart.
  if (resumed == -EAGAIN && ++resumeSteps_ < kResumeSteps) return;
  stopResumeTimer();
  if (resumed == 0 || restart()) {
    recoveries_ = 0;
    watchDevice();
  }
}

void AlsaWaveIn::stopResumeTimer() {
  if (resumeTimer_ < 0) return;
  // Unwatched before the close, because the system may give the number to another file straight
  // after.
  watcher_.unwatch(resumeTimer_);
  ::close(resumeTimer_);
  resumeTimer_ = -1;
}

void AlsaWaveIn::handBack(WAVEHDR* header) {
  // The flags change before the announcement, since the receiver may queue the header again at
  // once.
  header->dwFlags = (header->dwFlags | WHDR_DONE) & ~WHDR_INQUEUE;
  announce_(window_, MM_WIM_DATA, kHandle, reinterpret_cast<std::intptr_t>(header));
}

}  // namespace desktop::x11
