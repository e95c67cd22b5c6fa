// SPDX-License-Identifier: GPL-3.0-or-later
// The WAV images the scan's sounds are shipped as: every clip reads back as
// the PCM format it was made in and lasts as long as its table says, and an
// image that is not PCM WAV, or whose chunks run past its length, is refused
// rather than played from beyond its end.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/WaveImage.h"
#include "resources/Sounds.h"

namespace {

TEST(WaveImage, EveryClipReadsBackWholeAsSixteenBitMono) {
  ASSERT_GT(sounds::kClipCount, 0u);
  for (std::size_t i = 0; i < sounds::kClipCount; ++i) {
    const sounds::Clip& clip = sounds::kClips[i];
    const auto wave = desktop::parseWaveImage(clip.wav);
    ASSERT_TRUE(wave) << clip.name;
    EXPECT_EQ(wave->channels, 1u) << clip.name;
    EXPECT_EQ(wave->bitsPerSample, 16u) << clip.name;
    EXPECT_EQ(wave->data + wave->bytes, clip.wav + clip.size) << clip.name;
    const std::uint64_t ms =
        (wave->bytes / 2 * 1000 + wave->samplesPerSec - 1) / wave->samplesPerSec;
    EXPECT_EQ(ms, clip.ms) << clip.name;
  }
}

// A small image: a 16-byte "fmt " chunk and four bytes of data.
std::vector<unsigned char> image() {
  // clang-format off
  const unsigned char bytes[] = {
      'R', 'I', 'F', 'F', 40, 0, 0, 0, 'W', 'A', 'V', 'E',     //
      'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0, 1, 0,             // PCM, mono
      0x22, 0x56, 0, 0, 0x44, 0xAC, 0, 0, 2, 0, 16, 0,         // 22050 Hz, 16 bits
      'd', 'a', 't', 'a', 4, 0, 0, 0, 1, 2, 3, 4};
  // clang-format on
  return {std::begin(bytes), std::end(bytes)};
}

struct BadImage {
  const char* name;
  std::size_t at;  // the byte changed
  unsigned char value;
};

const BadImage kBad[] = {
    {"NotRiff", 0, 'X'},         {"NotWave", 8, 'X'},
    {"NotPcm", 20, 3},           {"TwentyFourBits", 34, 24},
    {"DataPastTheEnd", 40, 200}, {"RiffLengthTooShortForItsChunks", 4, 20},
};

class BadWaveImage : public ::testing::TestWithParam<BadImage> {};

TEST_P(BadWaveImage, IsRefused) {
  std::vector<unsigned char> bytes = image();
  ASSERT_TRUE(desktop::parseWaveImage(bytes.data()));
  bytes[GetParam().at] = GetParam().value;
  EXPECT_FALSE(desktop::parseWaveImage(bytes.data()));
}

INSTANTIATE_TEST_SUITE_P(Cases, BadWaveImage, ::testing::ValuesIn(kBad),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WaveImage, NullIsNoImage) {
  EXPECT_FALSE(desktop::parseWaveImage(nullptr));
}

}  // namespace
