// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/win32/WaveInBridge.h"

namespace desktop::win32 {

namespace {

::HWAVEIN native(desktop::HWAVEIN device) {
  return reinterpret_cast<::HWAVEIN>(device);
}

}  // namespace

WaveInBridge::~WaveInBridge() {
  // Devices still open at exit are closed, so that the driver does not write
  // into buffers the program frees.
  std::map<::HWAVEIN, bool> open;
  for (auto& [mirror, entry] : headers_)
    if (entry->device) open[entry->device] = true;
  for (auto& [device, unused] : open) close(reinterpret_cast<desktop::HWAVEIN>(device));
}

desktop::MMRESULT WaveInBridge::open(desktop::HWAVEIN* device, unsigned deviceId,
                                     const desktop::WAVEFORMATEX* format,
                                     HWND callbackWindow, std::uintptr_t instance,
                                     std::uint32_t flags) {
  if (!device || !format) return MMSYSERR_INVALPARAM;
  ::WAVEFORMATEX wanted{};
  wanted.wFormatTag = format->wFormatTag;
  wanted.nChannels = format->nChannels;
  wanted.nSamplesPerSec = format->nSamplesPerSec;
  wanted.nAvgBytesPerSec = format->nAvgBytesPerSec;
  wanted.nBlockAlign = format->nBlockAlign;
  wanted.wBitsPerSample = format->wBitsPerSample;
  wanted.cbSize = 0;
  ::HWAVEIN opened = nullptr;
  ::MMRESULT result =
      waveInOpen(&opened, deviceId, &wanted, reinterpret_cast<DWORD_PTR>(callbackWindow),
                 instance, flags);
  *device = result == MMSYSERR_NOERROR ? reinterpret_cast<desktop::HWAVEIN>(opened) : 0;
  return result;
}

WaveInBridge::Native* WaveInBridge::nativeFor(const desktop::WAVEHDR* header) {
  auto it = headers_.find(header);
  return it == headers_.end() ? nullptr : it->second.get();
}

void WaveInBridge::copyBack(const ::WAVEHDR& native, desktop::WAVEHDR& mirror) {
  mirror.dwBytesRecorded = native.dwBytesRecorded;
  mirror.dwFlags = native.dwFlags;
}

desktop::MMRESULT WaveInBridge::prepare(desktop::HWAVEIN device,
                                        desktop::WAVEHDR* header) {
  if (!header) return MMSYSERR_INVALPARAM;
  Native* entry = nativeFor(header);
  if (entry && entry->device && (entry->header.dwFlags & WHDR_PREPARED)) {
    if (entry->device == native(device)) return MMSYSERR_NOERROR;  // as Windows answers
    waveInUnprepareHeader(entry->device, &entry->header, sizeof(::WAVEHDR));
  }
  if (!entry) {
    auto fresh = std::make_unique<Native>();
    entry = fresh.get();
    headers_[header] = std::move(fresh);
  }
  entry->header = ::WAVEHDR{};
  entry->header.lpData = header->lpData;
  entry->header.dwBufferLength = header->dwBufferLength;
  entry->header.dwUser = reinterpret_cast<DWORD_PTR>(header);
  entry->device = native(device);
  // The native record is larger than the program's (48 bytes on x64): the
  // native size goes to the native call whatever size the caller passed.
  ::MMRESULT result =
      waveInPrepareHeader(entry->device, &entry->header, sizeof(::WAVEHDR));
  if (result != MMSYSERR_NOERROR) entry->device = nullptr;
  copyBack(entry->header, *header);
  return result;
}

desktop::MMRESULT WaveInBridge::add(desktop::HWAVEIN device, desktop::WAVEHDR* header) {
  Native* entry = header ? nativeFor(header) : nullptr;
  if (!entry || entry->device != native(device)) return WAVERR_UNPREPARED;
  entry->header.lpData = header->lpData;
  entry->header.dwBufferLength = header->dwBufferLength;
  ::MMRESULT result = waveInAddBuffer(entry->device, &entry->header, sizeof(::WAVEHDR));
  copyBack(entry->header, *header);
  return result;
}

desktop::MMRESULT WaveInBridge::start(desktop::HWAVEIN device) {
  return waveInStart(native(device));
}

desktop::MMRESULT WaveInBridge::reset(desktop::HWAVEIN device) {
  return waveInReset(native(device));
}

desktop::MMRESULT WaveInBridge::close(desktop::HWAVEIN device) {
  if (!device) return MMSYSERR_INVALHANDLE;
  // The program prepares its headers again at every open and never releases
  // them; releasing them here keeps the driver's resources from piling up.
  // A header still queued (no reset before the close) stays prepared, and
  // the close then fails as Windows says.
  for (auto& [mirror, entry] : headers_) {
    if (entry->device != native(device) || (entry->header.dwFlags & WHDR_INQUEUE))
      continue;
    waveInUnprepareHeader(entry->device, &entry->header, sizeof(::WAVEHDR));
  }
  ::MMRESULT result = waveInClose(native(device));
  if (result == MMSYSERR_NOERROR)
    for (auto& [mirror, entry] : headers_)
      if (entry->device == native(device)) entry->device = nullptr;
  return result;
}

bool WaveInBridge::translateData(std::intptr_t& lParam) {
  auto* arrived = reinterpret_cast<::WAVEHDR*>(lParam);
  for (auto& [mirror, entry] : headers_) {
    if (&entry->header != arrived) continue;
    auto* program = const_cast<desktop::WAVEHDR*>(mirror);
    copyBack(entry->header, *program);
    lParam = reinterpret_cast<std::intptr_t>(program);
    return true;
  }
  return false;
}

}  // namespace desktop::win32
