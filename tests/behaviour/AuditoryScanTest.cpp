// SPDX-License-Identifier: GPL-3.0-or-later
// Auditory scanning: the clip asked of the desktop at each scan step and on
// an accepted selection, in order and in the scan's time; the spoken names
// follow the interface language; with both options off nothing is played;
// the sound switch does not take our own clips for the player.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/ScanOptions.h"
#include "resources/Sounds.h"
#include "tests/behaviour/ScanWorld.h"
#include "tests/behaviour/SoundBuffers.h"

namespace {

using namespace scan_world;

using Heard = std::vector<std::pair<std::uint32_t, std::string>>;  // ms from start, clip

// The clips the desktop was asked to play since `start`, by name.
Heard clipsSince(const desktop::fake::FakeDesktop& desktop, std::uint32_t start) {
  Heard heard;
  for (const auto& played : desktop.playedSounds()) {
    std::string name = "?";
    for (std::size_t i = 0; i < sounds::kClipCount; ++i)
      if (sounds::kClips[i].wav == played.sound)
        name = std::string(sounds::kClips[i].name);
    EXPECT_EQ(played.flags,
              desktop::SND_ASYNC | desktop::SND_MEMORY | desktop::SND_NODEFAULT)
        << "a clip must never make the window thread wait";
    heard.emplace_back(played.tick - start, name);
  }
  return heard;
}

struct StepCase {
  const char* name;
  bool tick;
  bool voice;
  bool spanish;
  Heard heard;
};

void PrintTo(const StepCase& c, std::ostream* os) {
  *os << c.name;
}

// Every key in use, steps of 1200 ms, 800 ms more on the first item shown:
// items 1 at 1200, 2 at 3200, 3 at 4400; Dreta selected at 5000; then 4 at
// 5600 (first after the selection, so the next comes 2000 later) and 5 at
// 7600.
const StepCase kSteps[] = {
    {"TickOnly",
     true,
     false,
     false,
     {{1200, "pas"},
      {3200, "pas"},
      {4400, "pas"},
      {5000, "accepta"},
      {5600, "pas"},
      {7600, "pas"}}},
    {"CatalanNames",
     false,
     true,
     false,
     {{1200, "veu-ca-1"},
      {3200, "veu-ca-2"},
      {4400, "veu-ca-3"},
      {5000, "accepta"},
      {5600, "veu-ca-4"},
      {7600, "veu-ca-5"}}},
    {"SpanishNames",
     false,
     true,
     true,
     {{1200, "veu-es-1"},
      {3200, "veu-es-2"},
      {4400, "veu-es-3"},
      {5000, "accepta"},
      {5600, "veu-es-4"},
      {7600, "veu-es-5"}}},
    {"TickThenName",
     true,
     true,
     false,
     {{1200, "pas-veu-ca-1"},
      {3200, "pas-veu-ca-2"},
      {4400, "pas-veu-ca-3"},
      {5000, "accepta"},
      {5600, "pas-veu-ca-4"},
      {7600, "pas-veu-ca-5"}}},
};

class AuditorySteps : public ScanWorld, public ::testing::WithParamInterface<StepCase> {};

TEST_P(AuditorySteps, EachStepAndTheAcceptedSelectionAskForTheirClipInTheScansTime) {
  const StepCase& c = GetParam();
  useKeys(kAllKeys);
  if (c.spanish) w.chooseMenu("MenuCastellano");
  Escaneig.tempsPrimerElement = 800;
  Escaneig.soPerPas = c.tick;
  Escaneig.veuPerPas = c.voice;
  const std::uint32_t start = w.now();
  resume();
  w.backend.at(start + 5000, [] { FormPrincipal->SeleccionaItemActual(nullptr); });
  w.backend.advance(8000);
  EXPECT_EQ(clipsSince(w.desktop, start), c.heard);

  // The acceptance comes after the key has gone out, never before it.
  const std::vector<std::string> order =
      w.desktop.log({"keybd_event", "PlaySoundA", "SetCursorPos"});
  const auto keyUp = std::find(order.begin(), order.end(), desktop::fake::keyUp(39));
  ASSERT_NE(keyUp, order.end());
  ASSERT_NE(keyUp + 1, order.end());
  EXPECT_EQ(keyUp[1].rfind("PlaySoundA", 0), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, AuditorySteps, ::testing::ValuesIn(kSteps),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScanWorld, WithBothSoundOptionsOffNothingIsPlayed) {
  useKeys(kAllKeys);
  holdMode(true);
  resume();
  w.backend.advance(2400);
  FormPrincipal->SeleccionaItemActual(nullptr);  // Esquerra, held
  w.backend.advance(1200);
  FormPrincipal->SeleccionaItemActual(nullptr);  // Para
  FormPrincipal->SpeedButtonDisparaMouseDown(nullptr, forms::MouseButton::Left);
  w.backend.advance(2400);
  EXPECT_TRUE(w.desktop.playedSounds().empty());
}

TEST_F(ScanWorld, ALanguageSwitchChangesTheNamesFromTheNextStep) {
  useKeys({0, 37, 39, 0, 0});
  Escaneig.veuPerPas = true;
  const std::uint32_t start = w.now();
  resume();
  w.backend.advance(2400);  // Esquerra, Dreta in Catalan
  w.chooseMenu("MenuCastellano");
  resume();
  w.backend.advance(2400);  // from the first item again, in Spanish
  w.chooseMenu("MenuCatala");
  resume();
  w.backend.advance(1200);
  EXPECT_EQ(clipsSince(w.desktop, start), (Heard{{1200, "veu-ca-2"},
                                                 {2400, "veu-ca-3"},
                                                 {3600, "veu-es-2"},
                                                 {4800, "veu-es-3"},
                                                 {6000, "veu-ca-2"}}));
}

TEST_F(ScanWorld, InHoldModeParaIsNamedAndItsSelectionAccepted) {
  useKeys({0, 37, 0, 0, 0});
  holdMode(true);
  Escaneig.veuPerPas = true;
  const std::uint32_t start = w.now();
  resume();
  w.backend.advance(1200);
  FormPrincipal->SeleccionaItemActual(nullptr);  // Esquerra, held
  w.backend.advance(1200);                       // Para under the pointer
  FormPrincipal->SeleccionaItemActual(nullptr);
  w.backend.advance(1200);
  EXPECT_EQ(clipsSince(w.desktop, start), (Heard{{1200, "veu-ca-2"},
                                                 {1200, "accepta"},
                                                 {2400, "veu-ca-0"},
                                                 {2400, "accepta"},
                                                 {3600, "veu-ca-2"}}));
}

TEST_F(ScanWorld, AStepWithNothingToHighlightTicksButSaysNoName) {
  useKeys(kNoKeys);
  Escaneig.soPerPas = true;
  Escaneig.veuPerPas = true;
  const std::uint32_t start = w.now();
  FormPrincipal->PopupMenuActiuClick(nullptr);
  w.backend.advance(1200);
  EXPECT_EQ(clipsSince(w.desktop, start), (Heard{{1200, "pas"}}));
}

// The names spoken are the buttons' own captions, in either language.
TEST_F(ScanWorld, TheSpokenNamesAreTheButtonsCaptions) {
  for (const char* menu : {"MenuCatala", "MenuCastellano"}) {
    w.chooseMenu(menu);
    const std::string language = forms::app().language();
    for (int item = 0; item < 6; ++item) {
      std::string caption = button(item)->caption();
      std::erase(caption, '&');
      for (const std::string prefix : {"veu-", "pas-veu-"}) {
        const sounds::Clip* clip =
            sounds::find(prefix + language + "-" + std::to_string(item));
        ASSERT_NE(clip, nullptr) << prefix << language << item;
        EXPECT_EQ(clip->text, caption);
      }
    }
  }
}

// --- the sound switch and our own clips ---

// The scan steps 1200 ms after the switch is turned on; buffers come every
// 93 ms from then, the 13th the first after the step.
class OwnClips : public ScanWorld {
 protected:
  void SetUp() override {
    useKeys({0, 37, 39, 0, 0});
    w.chooseMenu("PopupMenuFuncionaAmbVeu");
    ASSERT_TRUE(FormPrincipal->PopupMenuFuncionaAmbVeu->checked());
    ASSERT_EQ(interval(), 1200u);
    w.desktop.clearLog();
  }
  // Buffers at the device's pace, one a character: 'L' loud, 'q' quiet.
  void hearPaced(const std::string& pattern) {
    std::uint32_t at = 0;
    for (char c : pattern) {
      at += 93;
      const int level = c == 'L' ? 100 : 0;
      w.backend.after(
          at, [this, level] { w.desktop.deliverBuffer(sound_buffers::withPeak(level)); });
    }
    w.backend.advance(at + 1);
  }
  long keysSent() { return long(w.desktop.log({"keybd_event down"}).size()); }
  static inline const std::string kBeforeTheStep = std::string(12, 'q');
};

TEST_F(OwnClips, TheEchoOfAClipSelectsNothing) {
  Escaneig.veuPerPas = true;  // "Esquerra", 477 ms
  hearPaced(kBeforeTheStep + "LLLLLLLL" + "qqqq");
  EXPECT_EQ(keysSent(), 0);
  EXPECT_EQ(w.desktop.log({"PlaySoundA"}).size(), 1u);
}

// A busy machine hands the echo over late, past the clip's usual delay: it
// still ends only with two quiet buffers.
TEST_F(OwnClips, AnEchoHandedOverLateSelectsNothing) {
  Escaneig.veuPerPas = true;
  hearPaced(kBeforeTheStep + "qqq" + "LLLLLLL" + "qqq");
  EXPECT_EQ(keysSent(), 0);
}

// A clip the device starts late is still coming out past its time and
// the half second after: the switch stays deaf until the device is done
// with it, then hears the player again after the usual tail.
TEST_F(OwnClips, AClipTheDevicePlaysLateSelectsNothing) {
  Escaneig.veuPerPas = true;
  w.desktop.soundStillPlaying = true;
  // "Esquerra" is due to end at 1677 ms; it comes out from 1488 to 2325.
  w.backend.after(2330, [this] { w.desktop.soundStillPlaying = false; });
  hearPaced(kBeforeTheStep + "qqq" + "LLLLLLLLLL");
  EXPECT_EQ(keysSent(), 0);
}

// A device that never says it is done is not waited for past two seconds
// after the clip's time, and the half-second tail after that.
TEST_F(OwnClips, ADeviceThatNeverFinishesDoesNotLeaveTheSwitchDeaf) {
  Escaneig.veuPerPas = true;
  w.desktop.soundStillPlaying = true;
  const sounds::Clip* clip = sounds::find("veu-ca-2");
  ASSERT_NE(clip, nullptr);
  // No step after the first: the player's sound comes past the limit.
  w.backend.after(2300, [] { FormPrincipal->TimerEscaneig->setEnabled(false); });
  const std::size_t quietBuffers = (1200 + clip->ms + 2500) / 93 - 12 + 1;
  hearPaced(kBeforeTheStep + std::string(quietBuffers, 'q') + "L" + "q");
  EXPECT_EQ(w.desktop.log({"keybd_event down"}),
            std::vector<std::string>{desktop::fake::keyDown(37)});
}

TEST_F(OwnClips, ThePlayersSoundAfterTheEchoSelects) {
  Escaneig.veuPerPas = true;
  hearPaced(kBeforeTheStep + "LLLLLL" + "qqqq" + "L" + "q");
  EXPECT_EQ(w.desktop.log({"keybd_event down"}),
            std::vector<std::string>{desktop::fake::keyDown(37)});
}

TEST_F(OwnClips, WithoutSoundsTheSwitchHearsAsBefore) {
  hearPaced(kBeforeTheStep + "L" + "q");
  EXPECT_EQ(keysSent(), 1);
}

// The chime follows a selection by sound: the hold-off ends after two quiet
// buffers, but the chime's echo after them must not select again.
TEST_F(OwnClips, TheAcceptanceChimeDoesNotSelectAgain) {
  Escaneig.soPerPas = true;
  hearPaced(kBeforeTheStep + "qqqqq" + "L" + "qq" + "L" + "qqq");
  EXPECT_EQ(keysSent(), 1);
  EXPECT_EQ(w.desktop.log({"PlaySoundA"}).size(), 2u);  // the tick, the chime
}

}  // namespace
