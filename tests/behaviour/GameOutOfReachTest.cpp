// SPDX-License-Identifier: GPL-3.0-or-later
// A game our keys cannot reach: one running as administrator (the system
// drops our key events without a word) and one whose window stays behind
// after the raise (the key would go to whatever is in front). No key-down
// goes out to either, the user is told, and a key already down still goes
// up. A game whose window is not found at all still gets its keys, as ever.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/behaviour/ScanWorld.h"

namespace {

using namespace scan_world;
using desktop::fake::keyDown;
using desktop::fake::keyUp;
using desktop::fake::raiseOf;

const std::string kElevatedCatalan =
    "El joc s'executa com a administrador i Quirvenc no hi pot enviar tecles. "
    "Tanqueu el joc i obriu-lo normalment, sense \u00abExecuta com a "
    "administrador\u00bb.";
const std::string kElevatedSpanish =
    "El juego se ejecuta como administrador y Quirvenc no puede enviarle teclas. "
    "Cierre el juego y \u00e1bralo normalmente, sin \u00abEjecutar como "
    "administrador\u00bb.";
const std::string kNotInFront = "El joc no ha passat al davant: torneu-ho a provar";
const std::string kInfoLine = "Clic bot\u00f3 dret per obrir el men\u00fa";

class GameOutOfReach : public ScanWorld {
 protected:
  GameOutOfReach() {
    useKeys(kAllKeys);
    for (int item = 0; item < 6; ++item) button(item)->setEnabled(true);
  }
  std::vector<std::string> keys() const { return w.desktop.log({"keybd_event"}); }
  std::vector<std::string> boxTexts() const {
    std::vector<std::string> texts;
    for (const auto& box : w.backend.messageBoxes) texts.push_back(box.text);
    return texts;
  }
};

struct SelectCase {
  const char* what;
  std::function<void()> select;
};

const SelectCase kSelections[] = {
    {"Action",
     [] { FormPrincipal->SpeedButtonDispara->userMouseDown(forms::MouseButton::Left); }},
    {"MovementTap", [] { FormPrincipal->SpeedButtonEsquerra->userClick(); }},
    {"Highlighted", [] { FormPrincipal->SeleccionaItemActual(nullptr); }},
};

class EverySelection : public GameOutOfReach,
                       public ::testing::WithParamInterface<SelectCase> {};

TEST_P(EverySelection, ElevatedGameGetsNoKeyAndTheUserIsToldOnce) {
  w.desktop.window(game)->elevated = true;
  resume();
  w.backend.advance(interval());  // the action is highlighted
  GetParam().select();
  GetParam().select();
  EXPECT_EQ(keys(), std::vector<std::string>{});
  EXPECT_EQ(FormPrincipal->TeclaPremuda, 0);
  ASSERT_EQ(boxTexts(), std::vector<std::string>{kElevatedCatalan});
  EXPECT_EQ(w.backend.messageBoxes[0].owner, "FormPrincipal");
  EXPECT_EQ(w.backend.messageBoxes[0].type, desktop::MB_OK | desktop::MB_ICONWARNING);
  // Raising it would only bring forward a window the keys cannot follow.
  EXPECT_EQ(w.desktop.log({"BringWindowToTop"}), std::vector<std::string>{});
  // The scan goes on, so Para and the menu stay within reach.
  EXPECT_TRUE(FormPrincipal->TimerEscaneig->enabled() ||
              FormPrincipal->TimerParo->enabled());
}

TEST_P(EverySelection, WindowLeftBehindGetsNoKeyUntilARaiseSucceeds) {
  w.desktop.window(game)->raisable = false;
  resume();
  w.backend.advance(interval());
  GetParam().select();
  EXPECT_EQ(keys(), std::vector<std::string>{});
  EXPECT_EQ(FormPrincipal->TeclaPremuda, 0);
  EXPECT_EQ(FormPrincipal->LabelInformacio->caption(), kNotInFront);
  EXPECT_TRUE(w.backend.messageBoxes.empty());  // the information line tells

  // The next selection tries again; once the game is in front its key goes
  // out and the information line has its own text back.
  w.desktop.window(game)->raisable = true;
  w.desktop.clearLog();
  GetParam().select();
  const std::vector<std::string> sent = keys();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].rfind("keybd_event down", 0), 0u);
  EXPECT_EQ(sent[1].rfind("keybd_event up", 0), 0u);
  EXPECT_EQ(FormPrincipal->LabelInformacio->caption(), kInfoLine);
}

INSTANTIATE_TEST_SUITE_P(Selections, EverySelection, ::testing::ValuesIn(kSelections),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(GameOutOfReach, HeldKeyStillGoesUpWhenTheGameStaysBehind) {
  holdMode(true);
  FormPrincipal->SpeedButtonEsquerra->userClick();
  ASSERT_EQ(FormPrincipal->TeclaPremuda, 37);
  w.desktop.window(game)->raisable = false;
  w.desktop.clearLog();
  FormPrincipal->SpeedButtonParaClick(nullptr);
  EXPECT_EQ(gameSees(), (std::vector<std::string>{raiseOf(game), keyUp(37)}));
  EXPECT_TRUE(w.desktop.heldKeys().empty());
  EXPECT_EQ(FormPrincipal->TeclaPremuda, 0);
}

TEST_F(GameOutOfReach, KeysStillGoOutWhenNoWindowHasTheTitle) {
  w.desktop.removeWindow(game);
  FormPrincipal->SpeedButtonEsquerra->userClick();
  EXPECT_EQ(keys(), (std::vector<std::string>{keyDown(37), keyUp(37)}));
  EXPECT_EQ(FormPrincipal->LabelInformacio->caption(), kInfoLine);
}

TEST_F(GameOutOfReach, ANewElevatedWindowIsToldAgainInTheInterfaceLanguage) {
  w.desktop.window(game)->elevated = true;
  FormPrincipal->SpeedButtonEsquerra->userClick();
  // The game restarted as administrator once more: a new window.
  w.desktop.removeWindow(game);
  game = w.desktop.addWindow("Joc");
  w.desktop.window(game)->elevated = true;
  w.chooseMenu("MenuCastellano");
  FormPrincipal->SpeedButtonEsquerra->userClick();
  EXPECT_EQ(boxTexts(), (std::vector<std::string>{kElevatedCatalan, kElevatedSpanish}));
  EXPECT_EQ(keys(), std::vector<std::string>{});
}

TEST_F(GameOutOfReach, ClosingAnElevatedGameSendsNoAltF4) {
  w.desktop.window(game)->elevated = true;
  FormPrincipal->TancaJoc();
  EXPECT_EQ(keys(), std::vector<std::string>{});
}

struct LaunchCase {
  const char* what;
  std::uint32_t reason;
  std::string message;
};

TEST(GameLaunchRefused, AProgramThatAsksForAdministratorGetsItsOwnMessage) {
  const LaunchCase cases[] = {
      {"elevation", desktop::ERROR_ELEVATION_REQUIRED, kElevatedCatalan},
      {"missing file", 2,
       "No s'ha pogut executar el programa: C:\\Jocs\\joc.exe . Pot ser que el nom del "
       "programa fos incorrecte"},
  };
  for (const LaunchCase& c : cases) {
    testing_world::World w;
    w.createWindows();
    w.desktop.winExecResult = 0;
    w.desktop.winExecError = c.reason;
    int keyDialogs = 0;
    w.backend.onModal = [&](forms::Form&) { ++keyDialogs; };
    FormPrincipal->CarregaJoc("C:\\Jocs\\joc.exe");
    ASSERT_EQ(w.backend.messageBoxes.size(), 1u) << c.what;
    EXPECT_EQ(w.backend.messageBoxes[0].text, c.message) << c.what;
    EXPECT_EQ(keyDialogs, 0) << c.what;
  }
}

}  // namespace
