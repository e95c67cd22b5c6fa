// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows build's dialogs under wine as Windows' own dialog manager and
// text functions make them: the key dialog's underlined letters, the
// accented texts in the C locale, and the capture warning when there is no
// capture device.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "harness/QuirvencSession.h"
#include "harness/WineSession.h"
#include "resources/layouts/Layouts.h"

namespace e2e {
namespace {

constexpr int kEsquerra = 2, kBaixa = 5;
const std::string kBotoPara = "Bot\xC3\xB3 para (no s'allibera la tecla)";

std::string firstLine(const std::string& text) {
  return text.substr(0, text.find('\n'));
}

// A check box's state in the key dialog, by its caption: "1", "0", or ""
// when there is none.
std::string checked(WineSession& session, const std::string& caption) {
  return firstLine(session.probe({"checked", kKeyDialogTitle, caption}).out);
}

// The key dialog's active window and focused control, as "title|caption".
std::string focus(WineSession& session) {
  return firstLine(session.probe({"focus", kKeyDialogTitle}).out);
}

// A process's environment, one variable a line, a line end first.
std::string environmentOf(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/environ", std::ios::binary);
  std::string out = "\n";
  for (std::string variable; std::getline(in, variable, '\0');) out += variable + "\n";
  return out;
}

// The underlined letters work in the key dialog with Alt, as Windows'
// dialog manager makes them work: Alt+M (Tecles de &moviment) moves the
// focus into the group without ticking anything, Alt+E and Alt+B tick
// Esquerra and Baixa, Alt+N unticks "Botó para", Alt+A presses D'acord.
// The scan then visits Esquerra and Baixa in tap mode.
TEST(WineDialogs, TheKeyDialogsUnderlinedLettersWorkWithAlt) {
  WineSession session(testFolder("wine-dialog-accelerators"));
  ASSERT_TRUE(session.startOnGame());

  ASSERT_TRUE(session.keysTo(kKeyDialogTitle, {"alt+m"}));
  EXPECT_TRUE(
      waitUntil([&] { return focus(session) == kKeyDialogTitle + "|&Esquerra"; }, 5s))
      << "Alt+M did not move the focus to Esquerra: " << focus(session);
  EXPECT_EQ(checked(session, "Esquerra"), "0") << "Alt+M ticked Esquerra";
  ASSERT_TRUE(session.keysTo(kKeyDialogTitle, {"alt+e"}));
  EXPECT_TRUE(waitUntil([&] { return checked(session, "Esquerra") == "1"; }, 5s))
      << "Alt+E did not tick Esquerra";
  ASSERT_TRUE(session.keysTo(kKeyDialogTitle, {"alt+b"}));
  EXPECT_TRUE(waitUntil([&] { return checked(session, "Baixa") == "1"; }, 5s))
      << "Alt+B did not tick Baixa";
  EXPECT_TRUE(
      waitUntil([&] { return focus(session) == kKeyDialogTitle + "|&Baixa"; }, 5s))
      << "Alt+B did not move the focus to Baixa: " << focus(session);
  ASSERT_TRUE(session.keysTo(kKeyDialogTitle, {"alt+n"}));
  EXPECT_TRUE(waitUntil([&] { return checked(session, kBotoPara) == "0"; }, 5s))
      << "Alt+N did not untick Bot\xC3\xB3 para";
  for (const char* caption :
       {"Shift", "Espai", "Return", "Dreta", "Puja", "Pausar escaneig"})
    EXPECT_EQ(checked(session, caption), "0")
        << caption << " was ticked by another letter";
  ASSERT_TRUE(session.keysTo(kKeyDialogTitle, {"alt+a"}));
  ASSERT_TRUE(
      waitUntil([&] { return !session.driver().findWindow(kKeyDialogTitle); }, 5s))
      << "Alt+A did not press D'acord";

  EXPECT_TRUE(session.waitForItem(kBaixa, 5s))
      << "the scan does not visit Baixa: " << session.describePointer();
  EXPECT_TRUE(session.waitForItem(kEsquerra, 5s))
      << "the scan does not visit Esquerra: " << session.describePointer();
  EXPECT_TRUE(session.close());
}

// In the C locale (an empty environment, as in a minimal root or a
// container) the programs still show their accented texts as they are:
// the key dialog's check box, the main window's help line, and the Spanish
// texts in the next start. A screenshot of the key dialog is kept.
TEST(WineDialogs, AccentedTextsShowWholeInTheCLocale) {
  WineOptions options;
  options.locale = "C";
  WineSession session(testFolder("wine-texts-in-c-locale"), options);
  ASSERT_TRUE(session.startOnGame());
  // quirvenc.exe's wine runs in the C locale (LC_ALL comes before any
  // other locale variable).
  EXPECT_NE(environmentOf(session.quirvenc().pid()).find("\nLC_ALL=C\n"),
            std::string::npos)
      << "quirvenc.exe does not run in the C locale";
  EXPECT_TRUE(session.probe({"control", kKeyDialogTitle, kBotoPara}).succeeded())
      << "no check box '" << kBotoPara << "' in the key dialog";
  std::this_thread::sleep_for(300ms);
  EXPECT_TRUE(session.driver().screenshot(session.driver().findWindow(kKeyDialogTitle),
                                          screenshotPath("key-dialog-c-locale")));
  ASSERT_TRUE(session.probe({"close", kKeyDialogTitle}).succeeded());
  ASSERT_TRUE(
      waitUntil([&] { return !session.driver().findWindow(kKeyDialogTitle); }, 5s))
      << "the key dialog did not close";
  const std::string help = "Clic bot\xC3\xB3 dret per obrir el men\xC3\xBA";
  EXPECT_TRUE(session.probe({"control", kMainTitle, help}).succeeded())
      << "the main window's help line is not '" << help << "'";
  ASSERT_TRUE(session.close());

  // Spanish, chosen in the user's settings file.
  ASSERT_TRUE(session.writeSettings("Quirvenc", {"Llengua=CASTELLANO"}));
  const std::string spanishDialog = "\xC2\xBFQu\xC3\xA9 teclas controlan el juego?";
  session.launchOnGame();
  ASSERT_TRUE(session.waitForKeyDialog(spanishDialog, 120s));
  const std::string spanishBox = "Bot\xC3\xB3n parar (no se libera la tecla)";
  EXPECT_TRUE(session.probe({"control", spanishDialog, spanishBox}).succeeded())
      << "no check box '" << spanishBox << "' in the Spanish key dialog";
  const std::string spanishHelp = "Clic bot\xC3\xB3n derecho para abrir el men\xC3\xBA";
  EXPECT_TRUE(session.probe({"control", kMainTitle, spanishHelp}).succeeded())
      << "the main window's help line is not '" << spanishHelp << "'";
  ASSERT_TRUE(session.probe({"close", spanishDialog}).succeeded());
  ASSERT_TRUE(waitUntil([&] { return !session.driver().findWindow(spanishDialog); }, 5s))
      << "the Spanish key dialog did not close";
  EXPECT_TRUE(session.close());
  session.removeSettings();
}

// With no usable capture device (wine's sound drivers off), turning the
// sound switch on shows the capture warning and leaves the menu item
// unchecked: choosing it again tries to open the device again and warns
// again (a checked item would close capture instead).
TEST(WineDialogs, WithoutACaptureDeviceTheSoundSwitchWarnsEachTime) {
  WineOptions options;
  options.extraDllOverrides = "winepulse.drv=d;winealsa.drv=d;wineoss.drv=d";
  WineSession session(testFolder("wine-capture-warning"), options);
  ASSERT_TRUE(session.startOnGame());
  ASSERT_TRUE(session.cancel(kKeyDialogTitle));

  const std::string warning =
      "Control del valor m\xC3\xA0xim detectat en el micr\xC3\xB2"
      "fon";
  const std::string text =
      "No \xC3\xA9s possible obrir el dispositiu d'entrada de so. O no hi ha tarja de so "
      "o "
      "hi ha una altre aplicaci\xC3\xB3 que la fa servir. Si \xC3\xA9s aix\xC3\xAD pareu "
      "aquesta aplicaci\xC3\xB3 i torneu-ho a provar.";
  for (const char* attempt : {"first", "second"}) {
    // "Funciona amb veu": the first of the two items with accelerator v.
    ASSERT_TRUE(session.menuItem("v"));
    ASSERT_TRUE(waitUntil([&] { return session.shown(warning); }, 30s))
        << "no capture warning on the " << attempt << " attempt";
    EXPECT_TRUE(session.probe({"control", warning, text}).succeeded())
        << "the warning's text is not the capture warning";
    RunResult ok = session.probe({"control", warning, "OK"});
    int x = 0, y = 0;
    std::istringstream(ok.out) >> x >> y;
    ASSERT_TRUE(ok.succeeded()) << "no OK in the warning";
    session.driver().clickAt({x, y});
    ASSERT_TRUE(waitUntil([&] { return !session.shown(warning); }, 5s))
        << "the warning did not close";
  }
  EXPECT_TRUE(session.close());
}

}  // namespace
}  // namespace e2e
