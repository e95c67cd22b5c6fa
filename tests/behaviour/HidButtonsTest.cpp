// SPDX-License-Identifier: GPL-3.0-or-later
// A HID joystick's or gamepad's button as the settings file names it on
// Windows: the Linux kernel's name for the same button, so that a file
// written by one build is read by the other.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/HidButtons.h"

namespace {

using desktop::hidButtonOfLinuxCode;
using desktop::linuxButtonOfName;
using desktop::linuxCodeOfHidButton;
using desktop::nameOfLinuxButton;

struct Case {
  bool gamepad;
  unsigned usage;
  const char* name;  // as the Linux build writes it
};

// The kernel's hid-input gives a joystick's buttons 1 to 16 the codes from
// BTN_TRIGGER, a gamepad's from BTN_SOUTH, and later buttons the
// BTN_TRIGGER_HAPPY ones; a code with no name is written as its number.
const Case kCases[]{
    {false, 1, "BTN_TRIGGER"},
    {false, 2, "BTN_THUMB"},
    {false, 12, "BTN_BASE6"},
    {false, 13, "300"},
    {false, 16, "BTN_DEAD"},
    {true, 1, "BTN_SOUTH"},
    {true, 2, "BTN_EAST"},
    {true, 4, "BTN_NORTH"},
    {true, 15, "BTN_THUMBR"},
    {true, 16, "319"},
    {true, 17, "BTN_TRIGGER_HAPPY1"},
    {false, 18, "BTN_TRIGGER_HAPPY2"},
};

TEST(HidButtons, EachButtonHasTheLinuxBuildsNameAndReadsBack) {
  for (const Case& c : kCases) {
    const unsigned code = linuxCodeOfHidButton(c.gamepad, c.usage);
    EXPECT_EQ(nameOfLinuxButton(code), c.name) << c.usage;
    EXPECT_EQ(linuxButtonOfName(c.name), code) << c.name;
    EXPECT_EQ(hidButtonOfLinuxCode(c.gamepad, code), c.usage) << c.name;
  }
}

TEST(HidButtons, AButtonOfTheOtherKindIsNoneOfThisDevice) {
  EXPECT_EQ(hidButtonOfLinuxCode(false, *linuxButtonOfName("BTN_SOUTH")), std::nullopt);
  EXPECT_EQ(hidButtonOfLinuxCode(true, *linuxButtonOfName("BTN_TRIGGER")), std::nullopt);
  EXPECT_EQ(hidButtonOfLinuxCode(true, 0x110), std::nullopt);  // a mouse's left button
}

TEST(HidButtons, NamesTheFileMayHold) {
  EXPECT_EQ(linuxButtonOfName("304"), 0x130u);
  for (const char* unknown : {"", "BTN_SOUTHX", "btn_south", "BTN_TRIGGER_HAPPY0",
                              "BTN_TRIGGER_HAPPY41", "BTN_TRIGGER_HAPPY", "3 04", "-1"})
    EXPECT_EQ(linuxButtonOfName(unknown), std::nullopt) << '"' << unknown << '"';
}

}  // namespace
