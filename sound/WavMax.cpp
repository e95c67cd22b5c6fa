// SPDX-License-Identifier: GPL-3.0-or-later
// Capture from waveform input device 0 into two buffers that the device fills
// in turn; each buffer handed back full is reduced to its peak level.
#include "sound/WavMax.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>

#include "app/Notices.h"

std::int32_t Llindar = 30;
std::int32_t ComptadorRepos = 0;

std::uint8_t* Buffer1 = nullptr;
std::uint8_t* Buffer2 = nullptr;
desktop::WAVEHDR Capcalera1{};
desktop::WAVEHDR Capcalera2{};
desktop::WAVEFORMATEX FormatOna{};
desktop::HWAVEIN DispositiuEntrada = 0;
bool Aturat = false;
std::uint8_t BufferActual = 0;
std::int32_t LongitudBuffer = 512;
std::int32_t Canals = 1;
std::int32_t BitsPerMostra = 8;
std::int32_t MostresPerSegon = 11025;

namespace {

const char* const kNoDevice =
    "No \u00e9s possible obrir el dispositiu d'entrada de so. O no hi ha tarja de so o "
    "hi ha una altre aplicaci\u00f3 que la fa servir. Si \u00e9s aix\u00ed pareu "
    "aquesta aplicaci\u00f3 i torneu-ho a provar.";
const char* const kNoDeviceCaption =
    "Control del valor m\u00e0xim detectat en el micr\u00f2fon";

// The system's settings page with the microphone's privacy switches.
const char* const kMicrophonePrivacyPage = "ms-settings:privacy-microphone";

// Every header call passes the size of the record the device is given.
constexpr unsigned kHeaderSize = sizeof(desktop::WAVEHDR);

// The nearest whole number, a half going to the even neighbour, whatever
// rounding mode the floating-point unit is in. Nothing for a value that is
// not finite or does not fit the 32-bit field it is meant for: the format
// arithmetic's error.
std::optional<std::uint32_t> roundHalfToEven(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  double whole = std::floor(value);
  double fraction = value - whole;
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
  if (whole < 0.0 || whole > 4294967295.0) return std::nullopt;
  return static_cast<std::uint32_t>(whole);
}

void freeBuffers() {
  delete[] Buffer2;
  Buffer2 = nullptr;
  delete[] Buffer1;
  Buffer1 = nullptr;
  // The headers must not keep pointing at freed memory.
  Capcalera1.lpData = nullptr;
  Capcalera2.lpData = nullptr;
}

// Set when the device refused a buffer while capturing: it has gone (a
// microphone unplugged) or failed for good, and hands nothing back again.
bool deviceLost = false;

// Queues a header again and remembers it as the one queued last; false when
// the device refuses it.
bool queue(desktop::WAVEHDR& header, std::uint8_t number) {
  BufferActual = number;
  return desktop::Desktop().waveInAddBuffer(DispositiuEntrada, &header, kHeaderSize) ==
         desktop::MMSYSERR_NOERROR;
}

}  // namespace

void InicialitzaWavMax() {
  // Initialised again for a fresh run (the behaviour tests make one per
  // test): the earlier run's buffers go first.
  freeBuffers();
  Buffer1 = new std::uint8_t[MidaBuffer]();
  Buffer2 = new std::uint8_t[MidaBuffer]();
  Canals = 1;
  MostresPerSegon = 11025;
  BitsPerMostra = 8;
  Llindar = 30;
  LongitudBuffer = 512;
  ComptadorRepos = 0;
  Capcalera1 = {};
  Capcalera2 = {};
  FormatOna = {};
  DispositiuEntrada = 0;
  Aturat = false;
  BufferActual = 0;
  deviceLost = false;
}

namespace {

// The unit's own initialisation, at program start before any window exists,
// so every entry gets its buffers; InicialitzaWavMax may run again later.
[[maybe_unused]] const bool initialisedAtStart = (InicialitzaWavMax(), true);

}  // namespace

bool PreparaFormat(std::int32_t Longitud) {
  // A length the buffers cannot hold would let the device write, and the
  // peak detector read, past their end. An open device keeps its headers:
  // changing them, or forgetting its handle, would lose it.
  if (Longitud < 1 || Longitud > MidaBuffer || DispositiuEntrada != 0) return false;

  double bytesPerSample = BitsPerMostra * 0.125;
  auto average = roundHalfToEven(MostresPerSegon * bytesPerSample * Canals);
  auto blockAlign = roundHalfToEven(bytesPerSample * Canals);
  if (!average || !blockAlign) return false;

  LongitudBuffer = Longitud;
  FormatOna = {};
  FormatOna.wFormatTag = desktop::WAVE_FORMAT_PCM;
  FormatOna.nChannels = static_cast<std::uint16_t>(Canals);
  FormatOna.nSamplesPerSec = static_cast<std::uint32_t>(MostresPerSegon);
  FormatOna.nAvgBytesPerSec = *average;
  FormatOna.nBlockAlign = static_cast<std::uint16_t>(*blockAlign);
  FormatOna.wBitsPerSample = static_cast<std::uint16_t>(BitsPerMostra);
  FormatOna.cbSize = 0;

  Capcalera1 = {};
  Capcalera1.lpData = reinterpret_cast<char*>(Buffer1);
  Capcalera1.dwBufferLength = static_cast<std::uint32_t>(LongitudBuffer);
  Capcalera2 = {};
  Capcalera2.lpData = reinterpret_cast<char*>(Buffer2);
  Capcalera2.dwBufferLength = static_cast<std::uint32_t>(LongitudBuffer);

  DispositiuEntrada = 0;
  ComptadorRepos = 0;
  Llindar = 30;
  return true;
}

std::int32_t ObreCaptura(desktop::WindowHandle Finestra) {
  if (DispositiuEntrada != 0) return 0;
  auto& services = desktop::Desktop();

  desktop::MMRESULT result = desktop::MMSYSERR_NOMEM;
  desktop::HWAVEIN device = 0;
  // Once the buffers are freed there is nothing to capture into.
  if (Buffer1 && Buffer2)
    result = services.waveInOpen(&device, 0, &FormatOna, Finestra, 0,
                                 desktop::CALLBACK_WINDOW);
  if (result != desktop::MMSYSERR_NOERROR) {
    AvisaSenseDispositiu(Finestra);
    return static_cast<std::int32_t>(result);
  }
  DispositiuEntrada = device;
  deviceLost = false;

  std::memset(Buffer1, 0, MidaBuffer);
  std::memset(Buffer2, 0, MidaBuffer);
  const bool wasStopped = Aturat;
  const std::uint8_t wasCurrent = BufferActual;
  Aturat = false;
  services.waveInPrepareHeader(DispositiuEntrada, &Capcalera1, kHeaderSize);
  result = services.waveInAddBuffer(DispositiuEntrada, &Capcalera1, kHeaderSize);
  BufferActual = 1;
  if (result == desktop::MMSYSERR_NOERROR) {
    services.waveInPrepareHeader(DispositiuEntrada, &Capcalera2, kHeaderSize);
    result = services.waveInAddBuffer(DispositiuEntrada, &Capcalera2, kHeaderSize);
    BufferActual = 2;
  }
  if (result == desktop::MMSYSERR_NOERROR)
    result = services.waveInStart(DispositiuEntrada);
  if (result == desktop::MMSYSERR_NOERROR) return 0;

  // A device that opens but will not capture would leave the sound switch
  // on and deaf: it fails like one that cannot be opened, and is closed.
  // The reset's notifications find Aturat set and touch no buffer.
  Aturat = true;
  services.waveInReset(DispositiuEntrada);
  services.waveInClose(DispositiuEntrada);
  DispositiuEntrada = 0;
  Aturat = wasStopped;
  BufferActual = wasCurrent;
  AvisaSenseDispositiu(Finestra);
  return static_cast<std::int32_t>(result);
}

std::int32_t ValorMaxim() {
  if (Aturat || DispositiuEntrada == 0 || !Buffer1 || !Buffer2) return 0;

  // The device hands the buffers back in the order they were queued: the one
  // back now is the one not queued last.
  bool first = BufferActual == 2;
  desktop::WAVEHDR& header = first ? Capcalera1 : Capcalera2;
  const std::uint8_t* samples = first ? Buffer1 : Buffer2;
  // A header the device still holds was announced before a close and has
  // been queued again by a new open: its memory is the device's.
  if (header.dwFlags & desktop::WHDR_INQUEUE) return 0;

  // Only the swings above the silence line (128) count.
  std::uint8_t peak = 128;
  std::int32_t length = std::clamp(LongitudBuffer, 0, MidaBuffer);
  for (std::int32_t i = 0; i < length; ++i) peak = std::max(peak, samples[i]);
  std::int32_t level = peak - 128;

  std::int32_t result = level;
  if (ComptadorRepos > 0) {
    result = 0;
    // Only a quiet buffer runs the hold-off down, so a long sound counts once.
    if (level <= Llindar) --ComptadorRepos;
  }
  // A buffer handed back by a device that has failed holds no new sound.
  if (!queue(header, first ? 1 : 2)) {
    deviceLost = true;
    return 0;
  }
  return result;
}

bool CapturaPerduda() {
  return deviceLost && DispositiuEntrada != 0;
}

// A device the privacy setting refuses is there and free: blaming the sound
// card or another program would send the user the wrong way. The setting's
// page is offered instead.
void AvisaSenseDispositiu(desktop::WindowHandle Finestra) {
  auto& services = desktop::Desktop();
  if (services.MicrophoneAccessRefused()) {
    if (services.MessageBoxA(
            Finestra, TextOf(Notice::MicrophoneRefused), kNoDeviceCaption,
            desktop::MB_ICONWARNING | desktop::MB_YESNO) == desktop::IDYES)
      services.ShellExecuteA(Finestra, "open", kMicrophonePrivacyPage, nullptr, nullptr,
                             desktop::SW_SHOWNORMAL);
    return;
  }
  services.MessageBoxA(Finestra, kNoDevice, kNoDeviceCaption,
                       desktop::MB_ICONWARNING | desktop::MB_OK);
}

void TancaCaptura() {
  // Set before the reset, so the notifications for the buffers it hands back
  // find capture stopped.
  Aturat = true;
  auto& services = desktop::Desktop();
  services.waveInReset(DispositiuEntrada);
  services.waveInClose(DispositiuEntrada);
  DispositiuEntrada = 0;
  deviceLost = false;
}

void AlliberaMemoria() {
  // The device must never fill freed memory: still open here, it is closed
  // first.
  if (DispositiuEntrada != 0) TancaCaptura();
  freeBuffers();
}
