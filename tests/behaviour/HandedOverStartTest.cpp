// SPDX-License-Identifier: GPL-3.0-or-later
// A later start's arguments handed to the running Quirvenc: a game named is
// launched as "Carregar joc..." launches one, no game brings the main window
// to the front, and a request that comes while a dialog is open waits for
// it. Also the argument list's encoding between the two starts.
#include <gtest/gtest.h>

#include "app/HandedOverStart.h"
#include "tests/behaviour/GameSetup.h"

namespace {

using game_setup::answerKeyDialog;

quirvenc::CommandLineRule windowsRule() {
  return quirvenc::CommandLineRule{};  // upper-cased, ".EXE"
}

struct HandedOverStart : ::testing::Test {
  testing_world::World w;
  HandedOverStart() {
    w.createWindows();
    game_setup::setUpGame(w, {.tick = {"CheckBoxEsquerra"}});
    w.desktop.clearLog();
  }
};

TEST_F(HandedOverStart, AGameNamedIsLaunchedAsTheMenuLaunchesOne) {
  int keyDialogs = 0;
  game_setup::gameOpensWindow(w, "Altre joc");
  answerKeyDialog(w, {.tick = {"CheckBoxDreta"}, .title = "Altre joc"});
  auto countDialogs = w.backend.onModal;
  w.backend.onModal = [&](forms::Form& form) {
    ++keyDialogs;
    countDialogs(form);
  };
  quirvenc::TakeHandedOverStart({"c:\\jocs\\altre joc.exe", "/f"}, windowsRule());
  // Taken on the window thread, not inside the caller.
  EXPECT_TRUE(w.desktop.log({"WinExec"}).empty());
  Espera(5000);

  EXPECT_EQ(w.desktop.log({"WinExec"}),
            std::vector<std::string>{"WinExec \"C:\\JOCS\\ALTRE JOC.EXE /F\" 8"});
  EXPECT_EQ(keyDialogs, 1);
  EXPECT_EQ(FormPrincipal->TitolJoc, "Altre joc");
  // The old game was closed first, as CarregaJoc closes it.
  EXPECT_FALSE(w.desktop.log({"keybd_event"}).empty());
}

TEST_F(HandedOverStart, NoGameBringsTheMainWindowToTheFront) {
  quirvenc::TakeHandedOverStart({}, windowsRule());
  Espera(100);
  EXPECT_TRUE(w.desktop.log({"WinExec"}).empty());
  EXPECT_EQ(w.desktop.log({"BringWindowToTop"}),
            std::vector<std::string>{desktop::fake::raiseOf(FormPrincipal->handle())});
  EXPECT_TRUE(FormPrincipal->TimerEscaneig->enabled()) << "the scan goes on";
}

TEST_F(HandedOverStart, ARequestDuringADialogWaitsUntilItCloses) {
  // The key dialog opened from the menu; a later start names a game while
  // it is up, and the user cancels the dialog a second later.
  std::vector<std::string> launchedWhileOpen;
  std::vector<quirvenc::HandOverAnswer> answers;
  bool asked = false;
  w.backend.onModal = [&](forms::Form& form) {
    if (&form != FormQuinesTeclesControlanElJoc || asked) return;
    asked = true;
    quirvenc::TakeHandedOverStart(
        {"c:\\jocs\\altre.exe"}, windowsRule(),
        [&](quirvenc::HandOverAnswer answer) { answers.push_back(answer); });
    w.backend.after(1000, [&] {
      launchedWhileOpen = w.desktop.log({"WinExec"});
      FormQuinesTeclesControlanElJoc->BitBtn1->userClick();
    });
  };
  w.chooseMenu("MenuReassignarLesTecles");
  ASSERT_TRUE(asked) << "the key dialog did not open";
  EXPECT_TRUE(launchedWhileOpen.empty()) << "launched over an open dialog";
  // The later start is told at once that its request waits, and only that.
  EXPECT_EQ(answers,
            std::vector<quirvenc::HandOverAnswer>{quirvenc::HandOverAnswer::Waiting});
  // The dialog, not the main window, was brought to the front.
  const auto raises = w.desktop.log({"BringWindowToTop"});
  EXPECT_NE(std::find(raises.begin(), raises.end(),
                      desktop::fake::raiseOf(FormQuinesTeclesControlanElJoc->handle())),
            raises.end());

  answerKeyDialog(w, {.accept = false});
  Espera(1000);
  EXPECT_EQ(w.desktop.log({"WinExec"}),
            std::vector<std::string>{"WinExec \"C:\\JOCS\\ALTRE.EXE\" 8"});
}

// The later start hears how its request went once the launch was tried:
// before the wait and key dialog of a game that started, before the message
// of one that did not.
TEST_F(HandedOverStart, TheAnswerComesOnceTheLaunchWasTried) {
  using quirvenc::HandOverAnswer;
  struct Case {
    const char* what;
    std::vector<std::string> arguments;
    std::uint32_t winExecResult;
    HandOverAnswer expected;
  };
  const Case cases[] = {
      {"no game", {}, 33, HandOverAnswer::Taken},
      {"a game", {"c:\\jocs\\altre.exe"}, 33, HandOverAnswer::Taken},
      {"a game that cannot start", {"c:\\jocs\\cap.exe"}, 2, HandOverAnswer::NotStarted},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    w.desktop.winExecResult = c.winExecResult;
    int keyDialogs = 0;
    answerKeyDialog(w, {.tick = {"CheckBoxEsquerra"}});
    auto answerDialog = w.backend.onModal;
    w.backend.onModal = [&](forms::Form& form) {
      ++keyDialogs;
      answerDialog(form);
    };
    w.backend.messageBoxes.clear();
    struct Heard {
      HandOverAnswer answer;
      int keyDialogsBefore;
      std::size_t messagesBefore;
      std::size_t launchesBefore;
    };
    std::vector<Heard> heard;
    w.desktop.clearLog();
    quirvenc::TakeHandedOverStart(c.arguments, windowsRule(), [&](HandOverAnswer answer) {
      heard.push_back({answer, keyDialogs, w.backend.messageBoxes.size(),
                       w.desktop.log({"WinExec"}).size()});
    });
    Espera(5000);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].answer, c.expected);
    EXPECT_EQ(heard[0].keyDialogsBefore, 0);
    EXPECT_EQ(heard[0].messagesBefore, 0u);
    EXPECT_EQ(heard[0].launchesBefore, c.arguments.empty() ? 0u : 1u);
  }
}

// The game's end has its own message: once a later start has been handed
// over, with or without a game, a held key still goes up the moment the
// game's program ends, not at the next scan step.
TEST_F(HandedOverStart, TheGamesEndStillReleasesAHeldKeyAtOnce) {
  struct Case {
    const char* what;
    std::vector<std::string> arguments;
  };
  const Case cases[] = {{"no game", {}}, {"a game", {"c:\\jocs\\altre.exe"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game_setup::gameOpensWindow(w, "Altre joc");
    answerKeyDialog(w, {.tick = {"CheckBoxEsquerra"}, .title = "Altre joc"});
    quirvenc::TakeHandedOverStart(c.arguments, windowsRule());
    Espera(5000);
    const std::uintptr_t program = w.desktop.LastProgramStarted();
    FormPrincipal->SpeedButtonEsquerra->userClick();
    ASSERT_EQ(FormPrincipal->TeclaPremuda, desktop::VK_LEFT);
    w.desktop.clearLog();
    const std::uint32_t ended = w.now();
    w.desktop.endProgram(program);
    w.backend.advance(1);
    EXPECT_EQ(w.desktop.log({"keybd_event"}),
              std::vector<std::string>{desktop::fake::keyUp(desktop::VK_LEFT)});
    for (const desktop::fake::Call& call : w.desktop.calls())
      if (call.text == desktop::fake::keyUp(desktop::VK_LEFT)) {
        EXPECT_EQ(call.tick, ended);
      }
    EXPECT_TRUE(w.desktop.heldKeys().empty());
  }
}

TEST(HandedOverArguments, EncodingKeepsEveryArgumentWhole) {
  const std::vector<std::vector<std::string>> lists = {
      {},
      {""},
      {"/usr/games/el meu joc", "--title", "Joc de \"prova\"", "a\tb\nc"},
      {"C:\\Jocs del m\u00f3n\\joc.exe", std::string(70000, 'x'), std::string("\0z", 2)},
  };
  for (const auto& list : lists) {
    auto decoded = quirvenc::DecodeArguments(quirvenc::EncodeArguments(list));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, list);
  }
}

TEST(HandedOverArguments, MalformedMessagesAreRefused) {
  const std::string good = quirvenc::EncodeArguments({"joc", "--f"});
  const std::string cases[] = {
      "",
      good.substr(0, 3),                   // count cut short
      good.substr(0, good.size() - 1),     // last argument cut short
      good + "x",                          // bytes after the list
      std::string("\xff\xff\xff\xff", 4),  // a count with nothing behind it
      std::string("\x01\0\0\0\xff\xff\xff\x7f", 8) + "abc",  // a length beyond the end
  };
  for (const std::string& message : cases)
    EXPECT_FALSE(quirvenc::DecodeArguments(message)) << testing::PrintToString(message);
}

}  // namespace
