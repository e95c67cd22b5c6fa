// SPDX-License-Identifier: GPL-3.0-or-later
// An XInput pad's button as the switch on Windows: the names the settings
// file gives pads and buttons (the Linux build's names for the same
// buttons, so one file serves both), and a pad's readings turned into the
// switch's presses and releases.
#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "platform/GamepadButtons.h"

namespace {

using desktop::buttonChange;
using desktop::firstNewlyPressed;
using desktop::nameOfXInputButton;
using desktop::xinputButtonOfName;

constexpr std::uint16_t kA = 0x1000;  // XINPUT_GAMEPAD_A
constexpr std::uint16_t kB = 0x2000;
constexpr std::uint16_t kStart = 0x0010;
constexpr std::uint16_t kUp = 0x0001;

TEST(GamepadButtons, NamesAreTheLinuxBuildsForThePadsButtons) {
  EXPECT_EQ(xinputButtonOfName("BTN_SOUTH"), kA);
  EXPECT_EQ(xinputButtonOfName("BTN_EAST"), kB);
  EXPECT_EQ(xinputButtonOfName("BTN_START"), kStart);
  EXPECT_EQ(xinputButtonOfName("BTN_DPAD_UP"), kUp);
  for (const char* unknown : {"", "BTN_TRIGGER", "btn_south", "BTN_SOUTH ", "A"})
    EXPECT_EQ(xinputButtonOfName(unknown), std::nullopt) << '"' << unknown << '"';
}

TEST(GamepadButtons, EveryButtonHasOneNameThatReadsBack) {
  std::set<std::string> names;
  for (int bit = 0; bit < 16; ++bit) {
    const auto mask = std::uint16_t(1u << bit);
    const std::string name = nameOfXInputButton(mask);
    // 0x0400 and 0x0800 are no buttons of an XInput pad.
    if (mask == 0x0400 || mask == 0x0800) {
      EXPECT_EQ(name, "");
      continue;
    }
    ASSERT_FALSE(name.empty()) << "bit " << bit;
    EXPECT_TRUE(names.insert(name).second) << name << " twice";
    EXPECT_EQ(xinputButtonOfName(name), mask) << name;
  }
}

TEST(GamepadButtons, PadsAreNumberedOneToFour) {
  struct Case {
    const char* name;
    std::optional<int> pad;
  };
  const Case cases[]{{"XInput 1", 0},
                     {"XInput 4", 3},
                     {"XInput 0", std::nullopt},
                     {"XInput 5", std::nullopt},
                     {"XInput 12", std::nullopt},
                     {"xinput 1", std::nullopt},
                     {"XInput", std::nullopt},
                     {"", std::nullopt}};
  for (const Case& c : cases)
    EXPECT_EQ(desktop::xinputPadOfName(c.name), c.pad) << '"' << c.name << '"';
  for (int pad = 0; pad < 4; ++pad)
    EXPECT_EQ(desktop::xinputPadOfName(desktop::nameOfXInputPad(pad)), pad);
}

TEST(GamepadButtons, ReadingsGiveTheButtonsPressesAndReleases) {
  struct Case {
    std::uint16_t before, now;
    std::optional<bool> change;
  };
  const Case cases[]{
      {0, kA, true},           // pressed
      {kA, 0, false},          // released
      {kA, kA, std::nullopt},  // held
      {0, 0, std::nullopt},    // idle
      {0, kB, std::nullopt},   // another button
      {kB, kA | kB, true},     // pressed while another is held
      {kA | kB, kB, false},    // released while another is held
      {kA, kA | kStart, std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(buttonChange(c.before, c.now, kA), c.change)
        << std::hex << c.before << " -> " << c.now;
}

TEST(GamepadButtons, TheButtonHeardIsOneNewlyPressed) {
  EXPECT_EQ(firstNewlyPressed(0, kB), kB);
  EXPECT_EQ(firstNewlyPressed(kA, kA | kB), kB);  // A was held before listening
  EXPECT_EQ(firstNewlyPressed(kA | kB, kB), 0);   // a release is no press
  EXPECT_EQ(firstNewlyPressed(kA, kA), 0);
  const std::uint16_t both = firstNewlyPressed(0, kA | kStart);
  EXPECT_TRUE(both == kA || both == kStart);
}

}  // namespace
