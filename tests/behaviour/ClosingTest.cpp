// SPDX-License-Identifier: GPL-3.0-or-later
// Closing the program: once the main window has begun to close, nothing a
// click or a menu command could start runs any more, neither while the game
// is being closed nor while the other windows are destroyed (the input level
// dialog's destruction still waits a second, processing messages, after the
// key dialog and the credits box are gone).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/Quirvenc.h"
#include "tests/behaviour/GameSetup.h"

namespace {

constexpr std::uint32_t kStart = 100000;
constexpr std::uint32_t kCloseAt = kStart + 8000;
// Closing the game takes 1060 ms (no pause window); the level dialog's
// destruction then waits from 1060 to 2060.
constexpr std::uint32_t kWhileTheGameCloses = kCloseAt + 300;
constexpr std::uint32_t kWhileTheWindowsGo = kCloseAt + 1500;

const char* const kMenuItems[] = {"PopupMenuActiu",
                                  "MenuCatala",
                                  "MenuCastellano",
                                  "PopupMenuFuncionaAmbVeu",
                                  "PopupMenuControlDelVolumDelMicrfon",
                                  "MenuCarregarJoc",
                                  "MenuReassignarLesTecles",
                                  "MenuFinestraPetita",
                                  "PopupMenuParlantDe",
                                  "PopupMenuSortir"};

// Everything the user can do on the main window.
std::vector<std::pair<std::string, std::function<void(testing_world::World&)>>>
userActions() {
  std::vector<std::pair<std::string, std::function<void(testing_world::World&)>>> out;
  for (const char* name : {"SpeedButtonPara", "SpeedButtonDispara", "SpeedButtonEsquerra",
                           "SpeedButtonDreta", "SpeedButtonPuja", "SpeedButtonBaixa"})
    out.emplace_back(name, [name](testing_world::World&) {
      FormPrincipal->get<forms::SpeedButton>(name)->userClick();
    });
  out.emplace_back("mouse down on Dispara", [](testing_world::World&) {
    FormPrincipal->SpeedButtonDispara->userMouseDown(forms::MouseButton::Left);
  });
  for (const char* item : kMenuItems)
    out.emplace_back(item, [item](testing_world::World& w) { w.chooseMenu(item); });
  out.emplace_back("close box",
                   [](testing_world::World&) { FormPrincipal->userRequestClose(); });
  return out;
}

struct ProgramRun {
  testing_world::World w{kStart};
  std::vector<std::string> keysAfterClose;
  bool actionRan = false;
  bool keyDialogGone = false;

  // Starts the program on a game whose every key is in use (hold mode),
  // closes it by the menu and does `action` at `tick`.
  void go(std::uint32_t tick, const std::function<void(testing_world::World&)>& action) {
    w.desktop.onWinExec = [this](const std::string&) { w.desktop.addWindow("Joc"); };
    w.backend.openDialogAnswers.push_back("C:\\Jocs\\altre.exe");
    game_setup::answerKeyDialog(
        w, {.tick = {"CheckBoxShift", "CheckBoxEsquerra", "CheckBoxDreta", "CheckBoxPuja",
                     "CheckBoxBaixa", "CheckBoxBotoPara"},
            .title = "Joc"});
    w.backend.at(kCloseAt, [this] {
      w.desktop.clearLog();
      w.chooseMenu("PopupMenuSortir");
    });
    w.backend.at(tick, [this, action] {
      keyDialogGone = FormQuinesTeclesControlanElJoc == nullptr;
      action(w);
      actionRan = true;
    });
    EXPECT_EQ(quirvenc::RunQuirvenc({"joc.exe"}, quirvenc::CommandLineRule{}), 0);
    keysAfterClose = w.desktop.log({"keybd_event", "WinExec", "ShellExecute"});
  }
};

const std::vector<std::string> kClosingKeys = {
    desktop::fake::keyDown(18), desktop::fake::keyDown(115), desktop::fake::keyUp(115),
    desktop::fake::keyUp(18),   desktop::fake::keyDown(13),  desktop::fake::keyUp(13)};

TEST(Closing, NothingTheUserDoesOnTheMainWindowRunsOnceClosingHasBegun) {
  for (std::uint32_t tick : {kWhileTheGameCloses, kWhileTheWindowsGo}) {
    const bool late = tick == kWhileTheWindowsGo;
    for (const auto& [what, action] : userActions()) {
      ProgramRun run;
      run.go(tick, action);
      const std::string label =
          what + (late ? " while the windows go" : " while the game closes");
      EXPECT_TRUE(run.actionRan) << label;
      EXPECT_EQ(run.keyDialogGone, late) << label;
      // Only the game's closing keys: no arrow, no action, no launch.
      EXPECT_EQ(run.keysAfterClose, kClosingKeys) << label;
      EXPECT_TRUE(run.w.desktop.heldKeys().empty()) << label;
      EXPECT_TRUE(run.w.backend.messageBoxes.empty()) << label;
      EXPECT_EQ(run.w.backend.openDialogRuns, 0) << label;  // a launch would ask
    }
  }
}

// A handler reached some other way (a backend that delivers an event the
// disabled window would not take) copes with the other windows being gone.
TEST(Closing, HandlersThatReadAnotherWindowCopeWithItBeingGone) {
  const std::vector<std::pair<std::string, std::function<void()>>> handlers = {
      {"PopupMenuParlantDeClick",
       [] { FormPrincipal->PopupMenuParlantDeClick(nullptr); }},
      {"MenuReassignarLesTeclesClick",
       [] { FormPrincipal->MenuReassignarLesTeclesClick(nullptr); }},
      {"MenuCarregarJocClick", [] { FormPrincipal->MenuCarregarJocClick(nullptr); }},
      {"MenuCatalaClick", [] { FormPrincipal->MenuCatalaClick(nullptr); }},
      {"MenuCastellanoClick", [] { FormPrincipal->MenuCastellanoClick(nullptr); }},
      {"PopupMenuControlDelVolumDelMicrfonClick",
       [] { FormPrincipal->PopupMenuControlDelVolumDelMicrfonClick(nullptr); }},
      {"SpeedButtonEsquerraClick",
       [] { FormPrincipal->SpeedButtonEsquerraClick(nullptr); }},
      {"FesAccio", [] { FormPrincipal->FesAccio(); }},
  };
  for (const auto& [what, handler] : handlers) {
    ProgramRun run;
    run.go(kWhileTheWindowsGo, [&](testing_world::World&) { handler(); });
    EXPECT_TRUE(run.keyDialogGone) << what;
    EXPECT_TRUE(run.w.desktop.heldKeys().empty()) << what;
    EXPECT_TRUE(run.w.backend.messageBoxes.empty()) << what;
    EXPECT_TRUE(run.w.desktop.log({"WritePrivateProfileStringA", "WinExec"}).empty())
        << what;
  }
}

}  // namespace
