// SPDX-License-Identifier: GPL-3.0-or-later
// A whole device as the switch on Windows: the pairing of the low-level
// hook's report of a key with Raw Input's, in both orders, and the names a
// device is chosen by. Each case is a sequence of reports with what must
// follow from each: swallowed or passed, reported as the switch or not,
// given back to the game or not.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/DeviceNames.h"
#include "platform/SwitchDeviceEvents.h"

namespace {

using desktop::SwitchDeviceEvents;

// Keys go by their Windows virtual-key codes; a letter's code is its capital as a character, so kA
// is 65.
constexpr std::uint16_t kF13 = 124;
constexpr std::uint16_t kSpace = 32;
constexpr std::uint16_t kA = 'A';
// Mouse buttons share the 16-bit code with keys, set off by kMouseButton, so one Step can carry
// either.
constexpr std::uint16_t kLeftButton = SwitchDeviceEvents::kMouseButton + 1;

enum class From { Hook, SwitchRaw, OtherRaw };
// Bits to be combined with |. A hook step can yield only Swallow and Report, a Raw Input step only
// Report and GiveBack, so a row expecting any other bit can't pass.
enum Outcome : unsigned { None = 0, Swallow = 1, Report = 2, GiveBack = 4 };

struct Step {
  From from;
  std::uint16_t code;
  bool down;
  // Compared for equality, so a bit left out is asserted to be absent.
  unsigned outcome;
};

struct Case {
  const char* name;
  std::vector<std::uint16_t> known;  // codes the device was chosen by
  std::vector<Step> steps;
};

// Feeds one report to the object and folds its verdict into Outcome bits. The verdict depends on
// the reports before it, so call this once per step, in order.
unsigned outcomeOf(SwitchDeviceEvents& events, const Step& step) {
  const SwitchDeviceEvents::Event event{step.code, step.down};
  if (step.from == From::Hook) {
    const auto verdict = events.hooked(event);
    return (verdict.swallow ? Swallow : None) | (verdict.report ? Report : None);
  }
  // Both raw origins come here; only the flag tells the switch's own report from another device's.
  const auto verdict = events.raw(event, step.from == From::SwitchRaw);
  return (verdict.report ? Report : None) | (verdict.giveBack ? GiveBack : None);
}

// The order of the rows is what is tested. With Space known, a hook press ahead of its raw report
// must give Swallow | Report (3); if the raw report then comes from another keyboard, it must give
// GiveBack (4). In the last case two raw presses of Space wait, the switch's first, so the first
// hook press is taken and the second passes: reports of one code pair oldest first.
const std::vector<Case> kCases{
    {"RawFirstFromTheSwitchIsSwallowedAndReported",
     {},
     {{From::SwitchRaw, kF13, true, None},
      {From::Hook, kF13, true, Swallow | Report},
      {From::SwitchRaw, kF13, false, None},
      {From::Hook, kF13, false, Swallow | Report}}},
    {"RawFirstFromAnotherKeyboardPassesEvenForTheSwitchsKey",
     {kSpace},
     {{From::OtherRaw, kSpace, true, None},
      {From::Hook, kSpace, true, None},
      {From::OtherRaw, kSpace, false, None},
      {From::Hook, kSpace, false, None}}},
    {"HookFirstForANewKeyLeaksOnceThenTheKeyIsTaken",
     {},
     {{From::Hook, kF13, true, None},
      {From::SwitchRaw, kF13, true, Report},
      // Its release goes where the press went: to the game, whole.
      {From::Hook, kF13, false, None},
      {From::SwitchRaw, kF13, false, Report},
      {From::Hook, kF13, true, Swallow | Report},
      {From::SwitchRaw, kF13, true, None},
      {From::Hook, kF13, false, Swallow | Report},
      {From::SwitchRaw, kF13, false, None}}},
    {"HookFirstTakesTheKeyTheDeviceWasChosenBy",
     {kF13},
     {{From::Hook, kF13, true, Swallow | Report},
      {From::SwitchRaw, kF13, true, None},
      {From::Hook, kF13, false, Swallow | Report},
      {From::SwitchRaw, kF13, false, None}}},
    {"AnotherKeyboardsPressOfTheSwitchsKeyIsGivenBack",
     {kSpace},
     {{From::Hook, kSpace, true, Swallow | Report},
      {From::OtherRaw, kSpace, true, GiveBack},
      {From::Hook, kSpace, false, None},
      {From::OtherRaw, kSpace, false, None}}},
    {"APressAndReleaseBothAheadOfTheirRawInputAreBothGivenBack",
     {kSpace},
     {{From::Hook, kSpace, true, Swallow | Report},
      {From::Hook, kSpace, false, Swallow | Report},
      {From::OtherRaw, kSpace, true, GiveBack},
      {From::OtherRaw, kSpace, false, GiveBack}}},
    {"TypingOnTheKeyboardBetweenTheSwitchsEventsPasses",
     {kF13},
     {{From::Hook, kF13, true, Swallow | Report},
      {From::Hook, kA, true, None},
      {From::OtherRaw, kA, true, None},
      {From::SwitchRaw, kF13, true, None},
      {From::OtherRaw, kA, false, None},
      {From::Hook, kA, false, None},
      {From::SwitchRaw, kF13, false, None},
      {From::Hook, kF13, false, Swallow | Report}}},
    {"AMouseButtonIsNeverTakenOnAGuess",
     {kLeftButton},
     {{From::Hook, kLeftButton, true, None},
      {From::SwitchRaw, kLeftButton, true, Report},
      {From::Hook, kLeftButton, false, None},
      {From::SwitchRaw, kLeftButton, false, Report},
      {From::Hook, kLeftButton, true, None},
      {From::OtherRaw, kLeftButton, true, None},
      {From::SwitchRaw, kLeftButton, true, None},
      {From::Hook, kLeftButton, true, Swallow | Report}}},
    {"TheSameKeyFromBothInOrderIsTold",
     {},
     {{From::SwitchRaw, kSpace, true, None},
      {From::OtherRaw, kSpace, true, None},
      {From::Hook, kSpace, true, Swallow | Report},
      {From::Hook, kSpace, true, None}}},
};

// GoogleTest finds this through Case's namespace and prints the name instead of the object's raw
// bytes.
void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

class SwitchDeviceEventsTest : public testing::TestWithParam<Case> {};

TEST_P(SwitchDeviceEventsTest, EachReportHasItsOutcome) {
  SwitchDeviceEvents events;
  // Must come before the first step: a hook press of F13 ahead of any raw report is expected to
  // pass when the code is unknown and to be swallowed when it is known.
  for (std::uint16_t code : GetParam().known) events.knowCode(code);
  // One object lives through all the steps. A mismatch doesn't stop the loop, so later failures
  // may only follow from the first; start with the lowest step, counted from 0.
  for (std::size_t i = 0; i < GetParam().steps.size(); ++i)
    EXPECT_EQ(outcomeOf(events, GetParam().steps[i]), GetParam().steps[i].outcome)
        << "step " << i;
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Pairs, SwitchDeviceEventsTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The raw and hook presses pair up first, so the device has sent F13. After clear() a hook press
// arriving first must pass again, as for a new key.
TEST(SwitchDeviceEventsClear, ForgetsTheKeysTheDeviceSent) {
  SwitchDeviceEvents events;
  events.raw({kF13, true}, true);
  events.hooked({kF13, true});
  events.clear();
  EXPECT_FALSE(events.hooked({kF13, true}).swallow);
}

struct NameCase {
  const char* chosen;
  const char* shown;
  bool matches;
};

// Case and blanks at either end don't matter, but the whole name must agree, and two empty names
// don't match. In the last row only the T differs; the accented letter has the same UTF-8 bytes on
// both sides.
TEST(DeviceNames, ChosenNameMatchesTheShownOne) {
  const NameCase cases[]{
      {"USB Switch Interface", "USB Switch Interface", true},
      {"usb switch interface", "USB Switch Interface", true},
      {"  USB Switch Interface\t", "USB Switch Interface ", true},
      {"USB Switch", "USB Switch Interface", false},
      {"USB Switch Interface 2", "USB Switch Interface", false},
      {"", "", false},
      {" ", "USB Switch Interface", false},
      {"Teclat \xC3\x80", "teclat \xC3\x80", true},
  };
  // The quotes in the message make leading and trailing blanks visible.
  for (const NameCase& c : cases)
    EXPECT_EQ(desktop::deviceNameMatches(c.chosen, c.shown), c.matches)
        << '"' << c.chosen << "\" against \"" << c.shown << '"';
}

// A product name is shown trimmed; one that is empty or only blanks counts as none and gives the
// path unchanged.
TEST(DeviceNames, AProductNameIsShownElseThePath) {
  const std::string path = R"(\\?\HID#VID_1234&PID_0001#7&1&0000#{884b96c3})";
  EXPECT_EQ(desktop::shownDeviceName(" Switch Click ", path), "Switch Click");
  EXPECT_EQ(desktop::shownDeviceName("", path), path);
  EXPECT_EQ(desktop::shownDeviceName("  ", path), path);
}

}  // namespace
