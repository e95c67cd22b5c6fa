// SPDX-License-Identifier: GPL-3.0-or-later
// Sample buffers for the sound tests: 8-bit unsigned samples, silence at 128.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sound_buffers {

inline constexpr std::size_t kLength = 1024;  // the bytes of one full buffer in use

// Silence with one sample `level` above the silence line, in the middle.
inline std::vector<std::uint8_t> withPeak(int level, std::size_t length = kLength) {
  std::vector<std::uint8_t> samples(length, 128);
  samples[length / 2] = static_cast<std::uint8_t>(128 + level);
  return samples;
}

}  // namespace sound_buffers
