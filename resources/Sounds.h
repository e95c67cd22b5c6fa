// SPDX-License-Identifier: GPL-3.0-or-later
// The sounds of auditory scanning, made at build time (sounds/make_clips.py):
// a tick for a step ("pas"), a chime for an accepted selection ("accepta"),
// each scan button's name in each language ("veu-ca-2": Catalan, item 2)
// and the tick followed by the name ("pas-veu-ca-2"). Each is a whole WAV
// image (RIFF, 16-bit mono PCM) in memory, as PlaySound's SND_MEMORY takes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace sounds {

struct Clip {
  std::string_view name;
  std::string_view text;  // the words spoken; empty for the tick and the chime
  const unsigned char* wav;
  std::size_t size;
  std::uint32_t ms;  // how long it sounds, rounded up
};

extern const Clip kClips[];
extern const std::size_t kClipCount;

// The clip of that name; null when there is none.
const Clip* find(std::string_view name);

}  // namespace sounds
