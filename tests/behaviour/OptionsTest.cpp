// SPDX-License-Identifier: GPL-3.0-or-later
// The options: the [Opcions] section of the settings file as start-up reads
// it, the options dialog that shows and writes it, and the mouse switch
// turned off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Quirvenc.h"
#include "platform/IniText.h"
#include "tests/behaviour/GameSetup.h"
#include "tests/behaviour/ScanWorld.h"

namespace {

struct FileCase {
  std::string name;
  std::string section;  // the [Opcions] lines; "-" for no file at all
  OpcionsCommutador expected;
};

void PrintTo(const FileCase& c, std::ostream* os) {
  *os << c.name;
}

OpcionsCommutador with(auto change) {
  OpcionsCommutador opcions;
  change(opcions);
  return opcions;
}

const FileCase kFiles[] = {
    {"NoFile", "-", {}},
    {"EmptySection", "", {}},
    {"EveryKey",
     "CommutadorRatoli=0\nCommutadorTecla=F13\nCommutadorDispositiu=Switch Interface\n"
     "CommutadorBoto=Logitech Gamepad F310,BTN_SOUTH\nTempsAcceptacio=300\n"
     "TempsAlliberament=500\n",
     {false, "F13", "Switch Interface", "Logitech Gamepad F310,BTN_SOUTH", 300, 500}},
    {"KeyNamesAnyCase", "commutadortecla=space\ntempsacceptacio=10000\n",
     with([](auto& o) {
       o.tecla = "space";
       o.tempsAcceptacio = 10000;
     })},
    {"TimeTooLong", "TempsAcceptacio=10001\nTempsAlliberament=99999999999\n", {}},
    {"TimeNegative", "TempsAcceptacio=-300\n", {}},
    {"TimeWithUnit", "TempsAcceptacio=300ms\nTempsAlliberament=0x20\n", {}},
    {"TimeEmpty", "TempsAcceptacio=\n", {}},
    {"TimeZero", "TempsAlliberament=0\n", {}},
    {"MouseNeitherZeroNorOne", "CommutadorRatoli=no\n", {}},
    {"MouseOne", "CommutadorRatoli=1\n", {}},
    {"ButtonWithoutDevice", "CommutadorBoto=,BTN_SOUTH\n", {}},
    {"ButtonWithoutComma", "CommutadorBoto=BTN_SOUTH\n", {}},
    {"DeviceNameWithCommas", "CommutadorBoto=Pad, Inc. Pro,305\n",
     with([](auto& o) { o.boto = "Pad, Inc. Pro,305"; })},
    {"UnknownKeyIgnored", "CommutadorPedal=1\nTempsAlliberament=250\n",
     with([](auto& o) { o.tempsAlliberament = 250; })},
};

class OptionsFile : public ::testing::TestWithParam<FileCase> {};

// Start-up reads the section whatever it holds and goes on to show the
// main window; each malformed value leaves only its own option at default.
TEST_P(OptionsFile, StartUpReadsEachValidValueAndKeepsTheDefaultOtherwise) {
  testing_world::World w;
  if (GetParam().section != "-")
    w.desktop.files["Quirvenc.ini"] = "[Quirvenc]\nLlengua=CATALA\n[Opcions]\n" +
                                      GetParam().section +
                                      "[Altres]\nTempsAcceptacio=7\n";
  bool shown = false;
  w.backend.at(w.now() + 2500, [&] {
    shown = FormPrincipal->visible();
    FormPrincipal->close();
  });
  quirvenc::RunQuirvenc({}, quirvenc::CommandLineRule{});
  EXPECT_TRUE(shown);
  EXPECT_EQ(Opcions, GetParam().expected);
  EXPECT_TRUE(w.backend.messageBoxes.empty());
}

INSTANTIATE_TEST_SUITE_P(Sections, OptionsFile, ::testing::ValuesIn(kFiles),
                         [](const auto& info) { return info.param.name; });

struct OptionsDialog : scan_world::ScanWorld {
  // Answers the dialog: `fill` sets its controls, then OK or Cancel.
  void answer(std::function<void()> fill, bool accept) {
    w.backend.onModal = [this, fill, accept](forms::Form& form) {
      ASSERT_EQ(&form, FormOpcions);
      shownWhileOpen = snapshot();
      scanWhileOpen = FormPrincipal->TimerEscaneig->enabled();
      fill();
      (accept ? FormOpcions->BitBtnOK : FormOpcions->BitBtnCancel)->userClick();
    };
  }
  OpcionsCommutador snapshot() const {
    return {FormOpcions->CheckBoxRatoli->checked(),
            FormOpcions->EditTecla->text(),
            FormOpcions->EditDispositiu->text(),
            FormOpcions->EditBoto->text(),
            FormOpcions->SpinEditAcceptacio->value(),
            FormOpcions->SpinEditAlliberament->value()};
  }
  std::string section() const {
    std::string out;
    auto file = w.desktop.files.find("Quirvenc.ini");
    if (file == w.desktop.files.end()) return "(no file)";
    for (const char* key : {"CommutadorRatoli", "CommutadorTecla", "CommutadorDispositiu",
                            "CommutadorBoto", "TempsAcceptacio", "TempsAlliberament"})
      out += std::string(key) + "=" +
             desktop::iniLookup(file->second, "Opcions", key).value_or("(none)") + ";";
    return out;
  }

  OpcionsCommutador shownWhileOpen;
  bool scanWhileOpen = true;
};

TEST_F(OptionsDialog, ShowsTheOptionsInForcePausesTheScanAndCancelChangesNothing) {
  useKeys(scan_world::kAllKeys);
  resume();
  Opcions = {true, "F13", "", "", 300, 0};
  answer(
      [] {
        FormOpcions->CheckBoxRatoli->userClick();
        FormOpcions->SpinEditAlliberament->userSetText("800");
      },
      false);
  w.chooseMenu("MenuOpcions");
  EXPECT_EQ(shownWhileOpen, (OpcionsCommutador{true, "F13", "", "", 300, 0}));
  EXPECT_FALSE(scanWhileOpen);
  EXPECT_TRUE(FormPrincipal->TimerEscaneig->enabled());  // resumed on closing
  EXPECT_TRUE(FormPrincipal->PopupMenuActiu->checked());
  EXPECT_EQ(Opcions, (OpcionsCommutador{true, "F13", "", "", 300, 0}));
  EXPECT_EQ(section(), "(no file)");
}

// OK makes the choice the options in force and writes every key; a new
// start reads back exactly what was chosen.
TEST_F(OptionsDialog, OkWritesTheSectionAndTheOptionsSurviveARestart) {
  w.desktop.files["Quirvenc.ini"] = "[Quirvenc]\nLlengua=CASTELLANO\n";
  answer(
      [] {
        FormOpcions->CheckBoxRatoli->userClick();
        FormOpcions->EditTecla->userSetText("KP_Enter");
        FormOpcions->EditBoto->userSetText("Pad,BTN_EAST");
        FormOpcions->SpinEditAcceptacio->userSetText("400");
        FormOpcions->SpinEditAlliberament->userSetText("20000");  // beyond the range
      },
      true);
  w.chooseMenu("MenuOpcions");
  const OpcionsCommutador chosen{false, "KP_Enter", "", "Pad,BTN_EAST", 400, 10000};
  EXPECT_EQ(Opcions, chosen);
  EXPECT_EQ(section(),
            "CommutadorRatoli=0;CommutadorTecla=KP_Enter;CommutadorDispositiu=;"
            "CommutadorBoto=Pad,BTN_EAST;TempsAcceptacio=400;TempsAlliberament=10000;");
  EXPECT_EQ(desktop::iniLookup(w.desktop.files["Quirvenc.ini"], "Quirvenc", "Llengua"),
            "CASTELLANO");

  const std::string file = w.desktop.files["Quirvenc.ini"];
  Opcions = {};
  EXPECT_EQ(LlegeixOpcions(), chosen) << file;
}

TEST_F(OptionsDialog, AButtonTheFileCouldNotReadBackIsNotKept) {
  answer([] { FormOpcions->EditBoto->userSetText("BTN_SOUTH"); }, true);
  w.chooseMenu("MenuOpcions");
  EXPECT_EQ(Opcions.boto, "");
}

// With the mouse switch off, a click on any scan button sends the game
// nothing, with the scan running or paused; back on, the click selects.
TEST_F(OptionsDialog, WithTheMouseOffAClickOnAScanButtonSelectsNothing) {
  useKeys(scan_world::kAllKeys);
  for (int item = 0; item < 6; ++item) button(item)->setEnabled(true);
  resume();
  for (bool ratoli : {false, true}) {
    Opcions.ratoli = ratoli;
    w.desktop.clearLog();
    for (int item = 0; item < 6; ++item) {
      button(item)->userMouseDown(forms::MouseButton::Left);
      button(item)->userMouseUp(forms::MouseButton::Left);
      button(item)->userClick();
      w.application.processMessages();
    }
    EXPECT_EQ(w.desktop.log({"keybd_event"}).empty(), !ratoli) << "mouse " << ratoli;
  }
}

}  // namespace

namespace {

// Pressing the switch while the dialog listens names it in its field; OK
// then watches it.
TEST_F(OptionsDialog, TheSwitchPressedWhileListeningFillsItsFieldAndIsWatchedOnOk) {
  w.desktop.pluggedDevices = {"Switch Interface"};
  answer(
      [this] {
        FormOpcions->ButtonTriaTecla->userClick();
        EXPECT_EQ(FormOpcions->LabelPremeu->caption(), "Premeu el commutador...");
        ASSERT_EQ(w.desktop.learning(), desktop::SwitchKind::Key);
        ASSERT_TRUE(w.desktop.hearSwitch("F13"));
        w.application.processMessages();
        EXPECT_EQ(FormOpcions->EditTecla->text(), "F13");
        EXPECT_EQ(FormOpcions->LabelPremeu->caption(), "");
        FormOpcions->ButtonTriaDispositiu->userClick();
        ASSERT_EQ(w.desktop.learning(), desktop::SwitchKind::Device);
        ASSERT_TRUE(w.desktop.hearSwitch("Switch Interface"));
        w.application.processMessages();
      },
      true);
  w.chooseMenu("MenuOpcions");
  EXPECT_EQ(w.desktop.watchedSwitches(),
            (desktop::SwitchChoice{"F13", "Switch Interface", ""}));
  EXPECT_EQ(Opcions.tecla, "F13");
  EXPECT_EQ(Opcions.dispositiu, "Switch Interface");
}

struct StartWith : ::testing::Test {
  testing_world::World w;
  std::string informationAfterStart;
  void start(const std::string& section) {
    w.desktop.files["Quirvenc.ini"] = "[Opcions]\n" + section;
    w.backend.at(w.now() + 2500, [this] {
      informationAfterStart = FormPrincipal->LabelInformacio->caption();
      FormPrincipal->close();
    });
    quirvenc::RunQuirvenc({}, quirvenc::CommandLineRule{});
  }
};

// A device that is not plugged in does not stop the start; the main
// window says so once, and the device stays chosen for when it comes.
TEST_F(StartWith, ASwitchDeviceNotPluggedInStartsNormallyAndSaysSoOnce) {
  start("CommutadorDispositiu=Switch Interface\nCommutadorTecla=F13\n");
  EXPECT_EQ(informationAfterStart, "No es troba el commutador: Switch Interface");
  EXPECT_TRUE(w.backend.messageBoxes.empty());
  EXPECT_EQ(Opcions.dispositiu, "Switch Interface");
  const auto watches = w.desktop.log({"WatchSwitches"});
  ASSERT_FALSE(watches.empty());
  EXPECT_EQ(watches.front(), "WatchSwitches key=F13 device=Switch Interface button=");
  // Whatever was taken goes back when the program ends.
  EXPECT_EQ(watches.back(), "WatchSwitches key= device= button=");
}

TEST_F(StartWith, EverySwitchAtHandSaysNothing) {
  w.desktop.pluggedDevices = {"Pad"};
  start("CommutadorBoto=Pad,BTN_SOUTH\nCommutadorTecla=space\n");
  EXPECT_EQ(informationAfterStart, "Clic bot\u00f3 dret per obrir el men\u00fa");
}

// The key switch selects once per press with the defaults, and the key it
// is never reaches the game: only the arrow does.
TEST_F(OptionsDialog, KeySwitchWithDefaultsSelectsOncePerPress) {
  useKeys({0, 37, 0, 0, 0});
  Opcions.tecla = "F13";
  FormPrincipal->AplicaOpcions();
  resume();
  w.backend.advance(interval());
  w.desktop.clearLog();
  for (int press = 0; press < 3; ++press) {
    ASSERT_TRUE(w.desktop.pressSwitch(desktop::SwitchKind::Key));
    ASSERT_TRUE(w.desktop.releaseSwitch(desktop::SwitchKind::Key));
    w.application.processMessages();
  }
  EXPECT_EQ(
      w.desktop.log({"keybd_event"}),
      (std::vector<std::string>{desktop::fake::keyDown(37), desktop::fake::keyUp(37),
                                desktop::fake::keyDown(37), desktop::fake::keyUp(37),
                                desktop::fake::keyDown(37), desktop::fake::keyUp(37)}));
}

}  // namespace

namespace {

// Listening may have let go of the switch in use; a cancel takes the
// options in force again, and only then.
TEST_F(OptionsDialog, CancelAfterListeningTakesTheSwitchesInForceAgain) {
  Opcions.boto = "Pad,BTN_SOUTH";
  for (bool listen : {false, true}) {
    w.desktop.clearLog();
    answer(
        [this, listen] {
          if (!listen) return;
          FormOpcions->ButtonTriaBoto->userClick();
          ASSERT_TRUE(w.desktop.hearSwitch("Pad,BTN_EAST"));
          w.application.processMessages();
        },
        false);
    w.chooseMenu("MenuOpcions");
    const std::vector<std::string> expected =
        listen
            ? std::vector<std::string>{"WatchSwitches key= device= button=Pad,BTN_SOUTH"}
            : std::vector<std::string>{};
    EXPECT_EQ(w.desktop.log({"WatchSwitches"}), expected) << "listened: " << listen;
    EXPECT_EQ(Opcions.boto, "Pad,BTN_SOUTH");
  }
}

}  // namespace
