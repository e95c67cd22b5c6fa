// SPDX-License-Identifier: GPL-3.0-or-later
// A WAV image in memory, as PlaySound's SND_MEMORY takes it: the RIFF
// header says how long it is, its "fmt " chunk the PCM format and its
// "data" chunk the samples.
#pragma once

#include <cstddef>
#include <optional>

namespace desktop {

struct WaveImage {
  unsigned channels = 0;
  unsigned samplesPerSec = 0;
  unsigned bitsPerSample = 0;  // 8 (unsigned) or 16 (signed, little-endian)
  const unsigned char* data = nullptr;
  std::size_t bytes = 0;  // whole frames only
};

// Nothing for an image that is not RIFF/WAVE PCM of 8 or 16 bits, 1 or 2
// channels, or whose chunks run past the length its header gives.
std::optional<WaveImage> parseWaveImage(const void* image);

}  // namespace desktop
