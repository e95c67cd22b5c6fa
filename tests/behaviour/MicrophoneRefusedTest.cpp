// SPDX-License-Identifier: GPL-3.0-or-later
// A microphone the privacy setting refuses is not a missing or busy sound
// card: the message says which setting to change, in the interface
// language, and offers to open its page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/behaviour/World.h"

namespace {

// Expected for a device that is absent and for one in use alike: the message does not tell those
// two apart. The comparison is exact, down to accents and spacing.
const std::string kMissing =
    "No \u00e9s possible obrir el dispositiu d'entrada de so. O no hi ha tarja de so o "
    "hi ha una altre aplicaci\u00f3 que la fa servir. Si \u00e9s aix\u00ed pareu "
    "aquesta aplicaci\u00f3 i torneu-ho a provar.";
const std::string kRefusedCatalan =
    "El Windows no deixa que els programes facin servir el micr\u00f2fon. Obriu "
    "Configuraci\u00f3 > Privadesa i seguretat > Micr\u00f2fon i activeu \u00abPermet "
    "que les aplicacions d'escriptori accedeixin al micr\u00f2fon\u00bb. Voleu obrir "
    "aquesta configuraci\u00f3 ara?";
const std::string kRefusedSpanish =
    "Windows no deja que los programas usen el micr\u00f3fono. Abra Configuraci\u00f3n > "
    "Privacidad y seguridad > Micr\u00f3fono y active \u00abPermitir que las "
    "aplicaciones de escritorio accedan al micr\u00f3fono\u00bb. \u00bfQuiere abrir esta "
    "configuraci\u00f3n ahora?";
// A whole line of the desktop's call log, so the target and the trailing argument have to match
// too.
const std::string kSettingsPage = "ShellExecuteA \"ms-settings:privacy-microphone\" 1";

struct Case {
  const char* what;
  bool refused;
  // The result the device open is made to give. Refused rows use both MMSYSERR_ERROR and
  // MMSYSERR_ALLOCATED, and the latter also appears in the "busy" row: the refusal, not the code,
  // has to decide the message.
  desktop::MMRESULT openResult;
  bool spanish;
  int answer;  // what the message box answers
  std::string text;
  std::uint32_t type;
  // Log lines expected from ShellExecuteA; empty means that no page is opened.
  std::vector<std::string> opened;
};

TEST(MicrophoneRefused, TheMessageTellsTheSettingFromAMissingDevice) {
  // The refusal is a question, so its box has Yes and No. The missing-device box carries the
  // warning icon alone.
  constexpr std::uint32_t kAsk = desktop::MB_ICONWARNING | desktop::MB_YESNO;
  const Case cases[] = {
      {"missing",
       false,
       desktop::MMSYSERR_BADDEVICEID,
       false,
       1,
       kMissing,
       desktop::MB_ICONWARNING,
       {}},
      {"busy",
       false,
       desktop::MMSYSERR_ALLOCATED,
       false,
       1,
       kMissing,
       desktop::MB_ICONWARNING,
       {}},
      {"refused, opens the page",
       true,
       desktop::MMSYSERR_ERROR,
       false,
       desktop::IDYES,
       kRefusedCatalan,
       kAsk,
       {kSettingsPage}},
      {"refused, declined",
       true,
       desktop::MMSYSERR_ERROR,
       false,
       7,
       kRefusedCatalan,
       kAsk,
       {}},
      {"refused, Spanish",
       true,
       desktop::MMSYSERR_ALLOCATED,
       true,
       desktop::IDYES,
       kRefusedSpanish,
       kAsk,
       {kSettingsPage}},
  };
  for (const Case& c : cases) {
    // A new world for each row, so that message boxes and log lines of one row cannot count in the
    // next.
    testing_world::World w;
    w.createWindows();
    if (c.spanish) w.chooseMenu("MenuCastellano");
    // These three are set before the menu choice, because the open, the box and its answer all
    // happen inside it.
    w.desktop.waveOpenResult = c.openResult;
    w.desktop.microphoneRefused = c.refused;
    w.backend.messageBoxAnswer = c.answer;
    w.chooseMenu("PopupMenuFuncionaAmbVeu");
    EXPECT_FALSE(FormPrincipal->PopupMenuFuncionaAmbVeu->checked()) << c.what;
    // Fatal, because the next lines index the first box; a failure here also skips the remaining
    // rows.
    ASSERT_EQ(w.backend.messageBoxes.size(), 1u) << c.what;
    EXPECT_EQ(w.backend.messageBoxes[0].text, c.text) << c.what;
    EXPECT_EQ(w.backend.messageBoxes[0].type, c.type) << c.what;
    EXPECT_EQ(w.desktop.log({"ShellExecuteA"}), c.opened) << c.what;
  }
}

// Turned off while capturing: the device fails, and the message names the
// setting too.
TEST(MicrophoneRefused, ASettingTurnedOffDuringCaptureIsNamed) {
  testing_world::World w;
  w.createWindows();
  w.chooseMenu("PopupMenuFuncionaAmbVeu");
  ASSERT_TRUE(FormPrincipal->PopupMenuFuncionaAmbVeu->checked());
  // Set before the device fails, so that the refusal is already in force when the failure is
  // handled.
  w.desktop.microphoneRefused = true;
  w.desktop.failWaveDevice(true);
  // Lets the program react to the failed device before the checks.
  w.application.processMessages();
  EXPECT_FALSE(FormPrincipal->PopupMenuFuncionaAmbVeu->checked());
  ASSERT_EQ(w.backend.messageBoxes.size(), 1u);
  EXPECT_EQ(w.backend.messageBoxes[0].text, kRefusedCatalan);
}

}  // namespace
