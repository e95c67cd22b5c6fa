// SPDX-License-Identifier: GPL-3.0-or-later
// Auditory scanning: a tick, the highlighted button's name, or both, at each
// scan step, and a chime when a selection is accepted. The desktop plays a
// clip without waiting and cuts it off with the next, so a sound never holds
// up a step or a key. The sound switch must not take our own clips for the
// player: while one plays, and for the devices' delay after it, what the
// microphone hears is ours.
#include <algorithm>
#include <string>

#include "app/ScanOptions.h"
#include "app/UnitQuirvenc.h"
#include "forms/Application.h"
#include "resources/Sounds.h"
#include "sound/WavMax.h"

namespace {

// What a clip takes from its end to the end of its echo in a buffer handed
// over: the output's buffering, the sound servers' on both ways, and the
// capture's 93 ms buffer. At least this long, and at most the longest.
constexpr std::uint32_t kCuaSoPropiMs = 250;
constexpr std::uint32_t kCuaMaximaMs = 500;
// A clip the device is still playing after its time started late (a busy
// machine, a sound server slow to open the device): its tail counts from
// when the device is done with it. But a device that hangs must not leave
// the switch deaf: past this much after its time, a clip is not waited for.
constexpr std::uint32_t kRetardMaximMs = 2000;

// The step's clip for the item just highlighted: the tick, the name, or the
// tick then the name. With no item highlighted there is no name to say.
const sounds::Clip* clipDelPas(std::int32_t item) {
  const bool nom = Escaneig.veuPerPas && item >= 0 && item <= 5;
  if (!nom) return Escaneig.soPerPas ? sounds::find("pas") : nullptr;
  const std::string llengua = forms::app().language() == "es" ? "es" : "ca";
  const std::string veu = "veu-" + llengua + "-" + std::to_string(item);
  return sounds::find(Escaneig.soPerPas ? "pas-" + veu : veu);
}

}  // namespace

void TFormPrincipal::SonaPas() {
  Sona(clipDelPas(ItemActual));
}

void TFormPrincipal::SonaAcceptacio() {
  if (Escaneig.soPerPas || Escaneig.veuPerPas) Sona(sounds::find("accepta"));
}

void TFormPrincipal::Sona(const sounds::Clip* clip) {
  if (!clip) return;
  desktop::DesktopServices& services = desktop::Desktop();
  if (!services.PlaySoundA(
          clip->wav, desktop::SND_ASYNC | desktop::SND_MEMORY | desktop::SND_NODEFAULT))
    return;
  const std::uint32_t fi = services.GetTickCount() + clip->ms;
  soPropiFins_ = fi + kCuaSoPropiMs;
  soPropiMaxim_ = fi + kCuaMaximaMs;
  soPropiLimit_ = fi + kRetardMaximMs;
  silencisSeguits_ = 0;
  soPropi_ = true;
}

bool TFormPrincipal::SentSoPropi(std::int32_t nivell) {
  if (!soPropi_) return false;
  desktop::DesktopServices& services = desktop::Desktop();
  const std::uint32_t ara = services.GetTickCount();
  // Tick counts wrap: differences tell which comes first.
  auto abans = [ara](std::uint32_t moment) {
    return static_cast<std::int32_t>(ara - moment) < 0;
  };
  if (abans(soPropiLimit_) && services.SoundStillPlaying()) {
    soPropiFins_ = ara + kCuaSoPropiMs;
    soPropiMaxim_ = ara + kCuaMaximaMs;
    silencisSeguits_ = 0;
    return true;
  }
  if (abans(soPropiFins_)) return true;
  // The echo may reach the switch later than usual (a busy machine, a sound
  // server's buffering): it is over once two buffers in a row are quiet,
  // as the hold-off has it, and at the latest half a second after the
  // clip, so that a sound that goes on still reaches the switch before the
  // next step.
  silencisSeguits_ = nivell > Llindar ? 0 : silencisSeguits_ + 1;
  if (silencisSeguits_ < 2 && abans(soPropiMaxim_)) return true;
  soPropi_ = false;
  return false;
}
