// SPDX-License-Identifier: GPL-3.0-or-later
// The scan's timing options: extra time on the first item shown after the
// scan (re)starts or after a selection, and the loops without a selection
// after which the scan pauses until the switch or "Actiu" starts it again.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameProfiles.h"
#include "app/Quirvenc.h"
#include "app/ScanOptions.h"
#include "platform/IniText.h"
#include "tests/behaviour/ScanWorld.h"

namespace {

using namespace scan_world;

// --- first-item time ---

struct FirstItemCase {
  const char* name;
  std::int32_t extraMs;
  bool pauseAfterSelection;  // of 1000 ms
  std::uint32_t atMs;        // when `act` runs, from "Actiu"
  std::function<void()> act;
  // Ticks of the steps (pointer moves) in the first 9000 ms, from "Actiu".
  std::vector<std::uint32_t> steps;
};

void PrintTo(const FirstItemCase& c, std::ostream* os) {
  *os << c.name;
}

void selectHighlighted() {
  FormPrincipal->SeleccionaItemActual(nullptr);
}

void suspendAndResume() {
  FormPrincipal->PopupMenu1Popup(nullptr);
  FormPrincipal->PopupMenuActiuClick(nullptr);
}

const FirstItemCase kFirstItem[] = {
    {"Off",
     0,
     false,
     4000,
     selectHighlighted,
     {1200, 2400, 3600, 4800, 6000, 7200, 8400}},
    // The first item (shown at 1200) stays 1200 + 800.
    {"AfterActiu", 800, false, 0, {}, {1200, 3200, 4400, 5600, 6800, 8000}},
    // The selection of item 2 at 4000 leaves the timer running: the item
    // shown at 4400 is the first after it and stays longer.
    {"AfterASelection",
     800,
     false,
     4000,
     selectHighlighted,
     {1200, 3200, 4400, 6400, 7600, 8800}},
    // With the pause after a selection the scan starts again at 5000, its
    // first step comes a full interval later and stays longer.
    {"AfterThePauseThatFollowsASelection",
     800,
     true,
     4000,
     selectHighlighted,
     {1200, 3200, 6200, 8200}},
    // "Actiu" again during the lengthened first step: the scan starts with
    // a full interval of its own length, not the lengthened one.
    {"SuspendedDuringTheLongerStep",
     800,
     false,
     2500,
     suspendAndResume,
     {1200, 3700, 5700, 6900, 8100}},
};

class FirstItemTime : public ScanWorld,
                      public ::testing::WithParamInterface<FirstItemCase> {};

TEST_P(FirstItemTime, TheFirstItemShownStaysLongerByTheExtraTime) {
  const FirstItemCase& c = GetParam();
  useKeys(kAllKeys);
  pauseOption(c.pauseAfterSelection);
  FormPrincipal->TextTimerParo->setText("10");
  Escaneig.tempsPrimerElement = c.extraMs;
  const std::uint32_t start = w.now();
  resume();
  if (c.act) w.backend.at(start + c.atMs, c.act);
  w.backend.advance(9000);
  std::vector<std::uint32_t> steps;
  for (std::uint32_t tick : ticksOf("SetCursorPos")) steps.push_back(tick - start);
  EXPECT_EQ(steps, c.steps);
}

INSTANTIATE_TEST_SUITE_P(Cases, FirstItemTime, ::testing::ValuesIn(kFirstItem),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScanWorld, AnExtraTimeNeverStartsAScanWhoseStepLengthIsZero) {
  useKeys(kAllKeys);
  Escaneig.tempsPrimerElement = 800;
  FormPrincipal->SpinEditTempsTimer->userSetText("0");
  resume();
  w.backend.advance(10000);
  EXPECT_TRUE(ticksOf("SetCursorPos").empty());
}

// --- loops, then a pause ---

struct LoopsCase {
  const char* name;
  Profile keys;
  std::int32_t loops;
  std::vector<int> highlights;  // before the scan pauses by itself
};

void PrintTo(const LoopsCase& c, std::ostream* os) {
  *os << c.name;
}

const LoopsCase kLoops[] = {
    {"TwoLoopsOfEveryItem", kAllKeys, 2, {1, 2, 3, 4, 5, 1, 2, 3, 4, 5}},
    {"OneLoopOfTwoItems", {0, 37, 0, 38, 0}, 1, {2, 4}},
    {"ThreeLoopsOfOneItem", {0, 0, 39, 0, 0}, 3, {3, 3, 3}},
    // Nothing usable: each step is a loop.
    {"NoUsableItem", kNoKeys, 2, {6, 6}},
};

class LoopsThenPause : public ScanWorld, public ::testing::WithParamInterface<LoopsCase> {
 protected:
  // The items highlighted at each step until the scan stops stepping, the
  // last 60 seconds at most.
  std::vector<int> stepsUntilItStops() {
    std::vector<int> seen;
    for (int step = 0; step < 50; ++step) {
      const std::size_t before = ticksOf("SetCursorPos").size();
      w.backend.advance(1200);
      if (ticksOf("SetCursorPos").size() == before) break;
      seen.push_back(FormPrincipal->ItemActual);
    }
    return seen;
  }
};

TEST_P(LoopsThenPause, TheScanPausesAfterTheFullLoopsAndTheSwitchStartsItAgain) {
  const LoopsCase& c = GetParam();
  useKeys(c.keys);
  Escaneig.voltes = c.loops;
  resume();
  EXPECT_EQ(stepsUntilItStops(), c.highlights);
  // Paused as the pop-up menu pauses it: nothing lit, "Actiu" unchecked.
  EXPECT_EQ(highlighted(), -1);
  EXPECT_FALSE(FormPrincipal->PopupMenuActiu->checked());
  EXPECT_FALSE(FormPrincipal->TimerEscaneig->enabled());

  // The switch starts it again and selects nothing; the loops count anew.
  w.desktop.clearLog();
  selectHighlighted();
  EXPECT_TRUE(gameSees().empty());
  EXPECT_TRUE(FormPrincipal->PopupMenuActiu->checked());
  EXPECT_EQ(stepsUntilItStops(), c.highlights);
}

INSTANTIATE_TEST_SUITE_P(Cases, LoopsThenPause, ::testing::ValuesIn(kLoops),
                         [](const auto& info) { return std::string(info.param.name); });

using Loops = LoopsThenPause;

TEST_F(Loops, ASelectionStartsTheCountAgain) {
  useKeys(kAllKeys);
  Escaneig.voltes = 1;
  resume();
  w.backend.advance(1200 * 3);  // 1, 2, 3
  selectHighlighted();          // Dreta, tapped
  EXPECT_EQ(stepsUntilItStops(), (std::vector<int>{4, 5, 1, 2, 3}));
}

TEST_F(Loops, NoLoopCountsWhileAMovementKeyIsHeld) {
  useKeys(kAllKeys);
  holdMode(true);
  Escaneig.voltes = 1;
  resume();
  w.backend.advance(1200 * 2);
  selectHighlighted();  // Esquerra, held: Para under the pointer at each step
  w.backend.advance(1200 * 20);
  EXPECT_TRUE(FormPrincipal->PopupMenuActiu->checked());
  EXPECT_EQ(highlighted(), 0);
  // Para releases it; then one loop and the pause.
  selectHighlighted();
  EXPECT_EQ(stepsUntilItStops(), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(Loops, AClickOnAButtonWhileThePauseHoldsOnlyStartsTheScan) {
  useKeys(kAllKeys);
  Escaneig.voltes = 1;
  for (int item = 0; item < 6; ++item) button(item)->setEnabled(true);
  resume();
  w.backend.advance(1200 * 6);
  ASSERT_FALSE(FormPrincipal->PopupMenuActiu->checked());
  w.desktop.clearLog();
  button(3)->userClick();
  w.application.processMessages();
  EXPECT_TRUE(gameSees().empty());
  EXPECT_TRUE(FormPrincipal->PopupMenuActiu->checked());
}

TEST_F(Loops, ActiuStartsThePausedScanAgain) {
  useKeys(kAllKeys);
  Escaneig.voltes = 1;
  resume();
  w.backend.advance(1200 * 6);
  ASSERT_FALSE(FormPrincipal->PopupMenuActiu->checked());
  resume();
  EXPECT_EQ(stepsUntilItStops(), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(Loops, WithoutTheOptionTheScanNeverPauses) {
  useKeys({0, 37, 0, 0, 0});
  resume();
  w.backend.advance(1200 * 200);
  EXPECT_EQ(ticksOf("SetCursorPos").size(), 200u);
  EXPECT_TRUE(FormPrincipal->TimerEscaneig->enabled());
}

// --- the settings file and the dialog ---

struct FileCase {
  const char* name;
  std::string section;
  OpcionsEscaneig expected;
};

void PrintTo(const FileCase& c, std::ostream* os) {
  *os << c.name;
}

const FileCase kFiles[] = {
    {"NoKeys", "", {}},
    {"Both", "TempsPrimerElement=1500\nVoltes=3\n", {1500, 3}},
    {"Limits", "TempsPrimerElement=10000\nVoltes=99\n", {10000, 99}},
    {"OutOfRange", "TempsPrimerElement=10001\nVoltes=100\n", {}},
    {"Malformed", "TempsPrimerElement=1.5\nVoltes=-1\n", {}},
    {"OneMalformed", "TempsPrimerElement=2s\nVoltes=2\n", {0, 2}},
    {"FrameHighlight", "Ressaltat=Marc NegreGroc\n", {0, 0, Ressaltat::MarcNegreGroc}},
    {"UnknownHighlight", "Ressaltat=Vermell\n", {}},
    {"BothSounds", "SoPerPas=1\nVeuPerPas=1\n", {0, 0, Ressaltat::Color, true, true}},
    {"VoiceOnly", "SoPerPas=0\nVeuPerPas=1\n", {0, 0, Ressaltat::Color, false, true}},
    {"SoundsNotOne", "SoPerPas=yes\nVeuPerPas=2\n", {}},
};

class ScanOptionsFile : public ::testing::TestWithParam<FileCase> {};

TEST_P(ScanOptionsFile, StartUpReadsEachValidValueAndKeepsTheDefaultOtherwise) {
  testing_world::World w;
  w.desktop.files["Quirvenc.ini"] =
      "[Quirvenc]\nLlengua=CATALA\n[Opcions]\n" + GetParam().section;
  w.backend.at(w.now() + 2500, [] { FormPrincipal->close(); });
  quirvenc::RunQuirvenc({}, quirvenc::CommandLineRule{});
  EXPECT_EQ(Escaneig, GetParam().expected);
  EXPECT_TRUE(w.backend.messageBoxes.empty());
}

INSTANTIATE_TEST_SUITE_P(Sections, ScanOptionsFile, ::testing::ValuesIn(kFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScanWorld, TheDialogShowsTheScanAndGameOptionsAndOkWritesThem) {
  Escaneig = {700, 4, Ressaltat::Color, false, true};
  Jocs = {true, false};
  bool shownTick = true, shownVoice = false;
  bool shownRecorda = false, shownSenseDialeg = true;
  std::size_t shownHighlights = 0;
  std::int32_t shownExtra = -1, shownLoops = -1;
  w.backend.onModal = [&](forms::Form& form) {
    ASSERT_EQ(&form, FormOpcions);
    shownExtra = FormOpcions->SpinEditPrimerElement->value();
    shownLoops = FormOpcions->SpinEditVoltes->value();
    shownRecorda = FormOpcions->CheckBoxRecordaJocs->checked();
    shownSenseDialeg = FormOpcions->CheckBoxSenseDialeg->checked();
    shownHighlights = FormOpcions->ComboBoxRessaltat->items().size();
    shownTick = FormOpcions->CheckBoxSoPerPas->checked();
    shownVoice = FormOpcions->CheckBoxVeuPerPas->checked();
    FormOpcions->CheckBoxSoPerPas->userClick();
    FormOpcions->CheckBoxVeuPerPas->userClick();
    FormOpcions->ComboBoxRessaltat->userSetText("Marc negre sobre groc");
    FormOpcions->CheckBoxRecordaJocs->userClick();
    FormOpcions->CheckBoxSenseDialeg->userClick();
    FormOpcions->SpinEditPrimerElement->userSetText("1500");
    FormOpcions->SpinEditVoltes->userSetText("250");  // beyond the range
    FormOpcions->BitBtnOK->userClick();
  };
  w.chooseMenu("MenuOpcions");
  EXPECT_EQ(shownExtra, 700);
  EXPECT_EQ(shownLoops, 4);
  EXPECT_EQ(Escaneig, (OpcionsEscaneig{1500, 99, Ressaltat::MarcNegreGroc, true, false}));
  EXPECT_EQ(shownHighlights, 4u);
  EXPECT_FALSE(shownTick);
  EXPECT_TRUE(shownVoice);
  EXPECT_TRUE(shownRecorda);
  EXPECT_FALSE(shownSenseDialeg);
  EXPECT_EQ(Jocs, (OpcionsJocs{false, true}));
  const std::string& file = w.desktop.files["Quirvenc.ini"];
  EXPECT_EQ(desktop::iniLookup(file, "Opcions", "TempsPrimerElement"), "1500");
  EXPECT_EQ(desktop::iniLookup(file, "Opcions", "Voltes"), "99");
  EXPECT_EQ(desktop::iniLookup(file, "Opcions", "Ressaltat"), "Marc NegreGroc");
  EXPECT_EQ(desktop::iniLookup(file, "Opcions", "SoPerPas"), "1");
  EXPECT_EQ(desktop::iniLookup(file, "Opcions", "VeuPerPas"), "0");
  Escaneig = {};
  EXPECT_EQ(LlegeixOpcionsEscaneig(),
            (OpcionsEscaneig{1500, 99, Ressaltat::MarcNegreGroc, true, false}));
  EXPECT_EQ(LlegeixOpcionsJocs(), (OpcionsJocs{false, true}));
}

}  // namespace
