// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/WaveImage.h"

#include <cstdint>
#include <cstring>

namespace desktop {
namespace {

// The longest image taken: far beyond any clip, short of a wild length.
constexpr std::uint32_t kLongestImage = 64u << 20;

// Built byte by byte, so `p` needs no alignment and the host's byte order doesn't matter.
std::uint32_t le32(const unsigned char* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
         std::uint32_t(p[3]) << 24;
}
unsigned le16(const unsigned char* p) {
  return unsigned(p[0]) | unsigned(p[1]) << 8;
}

}  // namespace

// `image` must have at least 12 readable bytes, since the header is read before any length is
// known. The result's `data` points into the image, which must outlive it.
std::optional<WaveImage> parseWaveImage(const void* image) {
  if (!image) return std::nullopt;
  const auto* p = static_cast<const unsigned char*>(image);
  if (std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0)
    return std::nullopt;
  const std::uint32_t riffBytes = le32(p + 4);
  // The length counts from byte 8, so it includes the 4 bytes of "WAVE".
  if (riffBytes < 4 || riffBytes > kLongestImage) return std::nullopt;
  const unsigned char* end = p + 8 + riffBytes;

  WaveImage wave;
  bool haveFormat = false;
  for (const unsigned char* chunk = p + 12; chunk + 8 <= end;) {
    const std::uint32_t size = le32(chunk + 4);
    const unsigned char* body = chunk + 8;
    // Compared with the bytes left rather than by adding to the pointer, which a huge size could
    // carry past the end.
    if (size > std::uint32_t(end - body)) return std::nullopt;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16 || le16(body) != 1) return std::nullopt;  // PCM only
      wave.channels = le16(body + 2);
      wave.samplesPerSec = le32(body + 4);
      wave.bitsPerSample = le16(body + 14);
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      // The format must come before the samples; the first "data" chunk ends the walk.
      if (!haveFormat) return std::nullopt;
      wave.data = body;
      wave.bytes = size;
      break;
    }
    chunk = body + size + (size & 1);  // chunks are word-aligned
  }
  if (!haveFormat || !wave.data) return std::nullopt;
  if ((wave.bitsPerSample != 8 && wave.bitsPerSample != 16) || wave.channels < 1 ||
      wave.channels > 2 || wave.samplesPerSec < 1000 || wave.samplesPerSec > 192000)
    return std::nullopt;
  const std::size_t frame = wave.channels * wave.bitsPerSample / 8;
  // Drops a partial last frame: 16-bit stereo has 4-byte frames, so 10 bytes become 8.
  wave.bytes -= wave.bytes % frame;
  return wave;
}

}  // namespace desktop
