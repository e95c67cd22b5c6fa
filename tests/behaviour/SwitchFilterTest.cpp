// SPDX-License-Identifier: GPL-3.0-or-later
// The switch filter over every switch: sequences of presses and releases at
// exact virtual times against the acceptance and release times, and the
// selections they give. The game uses only the left arrow in tap mode, so
// the scan always highlights Esquerra and each selection taps the left
// arrow once.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "tests/behaviour/ScanWorld.h"
#include "tests/behaviour/SoundBuffers.h"

namespace {

using desktop::fake::keyDown;

enum class Source { Mouse, Key, Device, Button };

const char* nameOf(Source source) {
  switch (source) {
    case Source::Mouse:
      return "Mouse";
    case Source::Key:
      return "Key";
    case Source::Device:
      return "Device";
    case Source::Button:
      return "Button";
  }
  return "";
}

struct SequenceCase {
  const char* what;
  int acceptance;
  int release;
  // "P0 R100 P300 R400": press or release, at ms after the start.
  const char* events;
  // The times (ms after the start) the selections happen at.
  std::vector<std::uint32_t> selections;
  // For the mouse with both times 0: today's click, which selects when the
  // button comes up.
  std::vector<std::uint32_t> byClick = {};
};

void PrintTo(const SequenceCase& c, std::ostream* os) {
  *os << c.events << " with " << c.acceptance << "/" << c.release;
}

const SequenceCase kSequences[] = {
    {"OffEveryPressSelects", 0, 0, "P0 R50 P200 R250", {0, 200}, {50, 250}},
    {"OffRepeatsOfAHeldSwitchDoNot",
     0,
     0,
     "P0 P30 P60 R100 P400 R450",
     {0, 400},
     {100, 450}},
    {"ShortPressSelectsNothing", 300, 0, "P0 R100", {}},
    {"JustShortSelectsNothing", 300, 0, "P0 R299", {}},
    {"LongPressSelectsOnceWhenItsTimeIsReached", 300, 0, "P0 R400", {300}},
    {"PressOfExactlyTheTimeSelects", 300, 0, "P0 R300", {300}},
    {"RepeatsDuringALongPressSelectNothingMore", 300, 0, "P0 P100 P350 P600 R900", {300}},
    {"DoubleHitSelectsOnce", 0, 500, "P0 R50 P200 R250", {0}},
    {"PressJustInsideTheReleaseTimeIsIgnored", 0, 500, "P0 R50 P499 R550", {0}},
    {"PressAtTheReleaseTimeSelects", 0, 500, "P0 R50 P500 R550", {0, 500}},
    {"IgnoredPressDoesNotRestartTheReleaseTime",
     0,
     500,
     "P0 R10 P300 R310 P600 R610",
     {0, 600}},
    {"ReleaseTimeCountsFromTheAcceptedSelection", 300, 500, "P0 R400 P600 R1000", {300}},
    {"BothTimesSecondPressLateEnough", 300, 500, "P0 R400 P900 R1300", {300, 1200}},
};

// Presses and releases of the switch of one kind, as its source reports
// them.
class FilteredSwitch
    : public scan_world::ScanWorld,
      public ::testing::WithParamInterface<std::tuple<Source, SequenceCase>> {
 protected:
  void SetUp() override {
    useKeys({0, 37, 0, 0, 0});
    for (int item = 0; item < 6; ++item) button(item)->setEnabled(true);
    w.desktop.pluggedDevices = {"Switch Interface", "Pad"};
    const SequenceCase& c = std::get<1>(GetParam());
    Opcions = {true, "F13", "Switch Interface", "Pad,BTN_SOUTH", c.acceptance, c.release};
    FormPrincipal->AplicaOpcions();
    resume();
    w.backend.advance(interval());  // the first step highlights Esquerra
    ASSERT_EQ(FormPrincipal->ItemActual, 2);
    w.desktop.clearLog();
  }

  void act(bool press) {
    const Source source = std::get<0>(GetParam());
    auto* esquerra = FormPrincipal->SpeedButtonEsquerra;
    switch (source) {
      case Source::Mouse:
        if (press) {
          esquerra->userMouseDown(forms::MouseButton::Left);
        } else {
          esquerra->userMouseUp(forms::MouseButton::Left);
          esquerra->userClick();
        }
        return;
      case Source::Key:
      case Source::Device:
      case Source::Button: {
        const auto kind = source == Source::Key      ? desktop::SwitchKind::Key
                          : source == Source::Device ? desktop::SwitchKind::Device
                                                     : desktop::SwitchKind::Button;
        ASSERT_TRUE(press ? w.desktop.pressSwitch(kind) : w.desktop.releaseSwitch(kind));
        w.application.processMessages();
        return;
      }
    }
  }
};

TEST_P(FilteredSwitch, SelectsExactlyWhenTheFilterAccepts) {
  const SequenceCase& c = std::get<1>(GetParam());
  const std::uint32_t start = w.now();
  std::istringstream events(c.events);
  std::string event;
  std::uint32_t last = 0;
  while (events >> event) {
    const bool press = event[0] == 'P';
    last = std::uint32_t(std::stoul(event.substr(1)));
    w.backend.at(start + last, [this, press] { act(press); });
  }
  w.backend.advance(last + 1000);

  std::vector<std::uint32_t> selections;
  for (const desktop::fake::Call& call : w.desktop.calls())
    if (call.text == keyDown(37)) selections.push_back(call.tick - start);
  const bool clicks = std::get<0>(GetParam()) == Source::Mouse && !c.byClick.empty();
  EXPECT_EQ(selections, clicks ? c.byClick : c.selections);
  EXPECT_TRUE(w.desktop.heldKeys().empty());
}

INSTANTIATE_TEST_SUITE_P(EverySource, FilteredSwitch,
                         ::testing::Combine(::testing::Values(Source::Mouse, Source::Key,
                                                              Source::Device,
                                                              Source::Button),
                                            ::testing::ValuesIn(kSequences)),
                         [](const auto& info) {
                           return std::string(nameOf(std::get<0>(info.param))) + "_" +
                                  std::get<1>(info.param).what;
                         });

// The sound switch: loud buffers are the switch down, quiet ones up, at the
// device's pace; its own hold-off (two quiet buffers after a selection)
// stays and the filter's times add to it.
constexpr std::uint32_t kBufferMs = 93;  // 1024 samples at 11025 a second

struct SoundCase {
  const char* what;
  int acceptance;
  int release;
  const char* buffers;  // 'L' loud, 'q' quiet, one per buffer
  long selections;
};

const SoundCase kSounds[] = {
    {"OffEachSoundAfterTheHoldOffSelects", 0, 0, "LqqLqq", 2},
    {"OffHoldOffStillSwallowsASoundTooSoon", 0, 0, "LqLqq", 1},
    {"ShortSoundSelectsNothing", 300, 0, "LLqqq", 0},
    {"LongSoundSelectsOnce", 300, 0, "LLLLLLqqq", 1},
    {"SecondSoundWithinTheReleaseTimeIsIgnored", 0, 500, "LqqLqq", 1},
    {"SecondSoundAfterTheReleaseTimeSelects", 0, 500, "LqqqqqqLq", 2},
};

class FilteredSound : public scan_world::ScanWorld,
                      public ::testing::WithParamInterface<SoundCase> {
 protected:
  void SetUp() override {
    useKeys({0, 37, 0, 0, 0});
    Opcions.tempsAcceptacio = GetParam().acceptance;
    Opcions.tempsAlliberament = GetParam().release;
    FormPrincipal->AplicaOpcions();
    w.chooseMenu("PopupMenuFuncionaAmbVeu");
    ASSERT_TRUE(FormPrincipal->PopupMenuFuncionaAmbVeu->checked());
    w.backend.advance(interval());
    ASSERT_EQ(FormPrincipal->ItemActual, 2);
    w.desktop.clearLog();
  }
};

TEST_P(FilteredSound, SelectsAsTheHoldOffAndTheFilterAllow) {
  std::uint32_t at = 0;
  for (const char* c = GetParam().buffers; *c; ++c) {
    at += kBufferMs;
    const int level = *c == 'L' ? 100 : 0;
    w.backend.after(
        at, [this, level] { w.desktop.deliverBuffer(sound_buffers::withPeak(level)); });
  }
  w.backend.advance(at + 1000);
  const auto log = w.desktop.log({"keybd_event"});
  EXPECT_EQ(std::count(log.begin(), log.end(), keyDown(37)), GetParam().selections);
}

INSTANTIATE_TEST_SUITE_P(Buffers, FilteredSound, ::testing::ValuesIn(kSounds),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
