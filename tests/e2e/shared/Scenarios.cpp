// SPDX-License-Identifier: GPL-3.0-or-later
// Quirvenc on the demo game end to end, the same on every build: tap and
// hold mode, the game keeping the focus, the main window's fields, a
// full-screen game, quirvenc killed with a key held, a second start, the
// sound switch at real-time pace, the language chosen in the menu.
#include <strings.h>
#include <sys/wait.h>
#include <csignal>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "harness/QuirvencSession.h"
#include "harness/SoundServer.h"
#include "resources/layouts/Layouts.h"
#include "shared/ProcessTable.h"
#include "shared/Scenario.h"

namespace e2e {

std::unique_ptr<GameSession> Scenario::start(const StartOptions& options) {
  return GetParam().start(name(), options);
}

std::string Scenario::name() const {
  std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  std::replace(test.begin(), test.end(), '/', '-');
  return "scenario-" + test;
}

namespace {

constexpr int kPara = 0, kAccio = 1, kEsquerra = 2, kDreta = 3, kBaixa = 5;
const std::string kSpanishKeyDialog = "\xC2\xBFQu\xC3\xA9 teclas controlan el juego?";

// True when `lines` hold `expected` in this order (other lines between).
bool inOrder(const std::vector<std::string>& lines,
             const std::vector<std::string>& expected) {
  auto at = lines.begin();
  for (const std::string& line : expected) {
    at = std::find(at, lines.end(), line);
    if (at == lines.end()) return false;
    ++at;
  }
  return true;
}

// True when the pointer rests on item k's scan point at some moment within
// `during` (the scan point asked once).
bool pointerVisits(GameSession& game, int item, std::chrono::milliseconds during) {
  auto point = game.scanPoint(item);
  if (!point) return false;
  return waitUntil(
      [&] {
        ScreenPoint at = game.driver().pointer();
        return at.x == point->x && at.y == point->y;
      },
      during);
}

// Tap mode (hold mode unticked in the key dialog): a click on the
// highlighted button taps its arrow in the raised game, down then up, and
// the scan goes on over the usable items (Esquerra and Baixa here), never
// resting on Para.
TEST_P(Scenario, TapModeTapsTheArrowAndScansOn) {
  auto game = start();
  ASSERT_TRUE(game);
  ASSERT_TRUE(game->chooseKeys({"CheckBoxEsquerra", "CheckBoxBaixa"}, false));
  KeyLog& log = game->log();

  ASSERT_TRUE(game->waitForItem(kBaixa, 5s))
      << "the pointer never rested on Baixa: " << game->describePointer();
  game->driver().click();
  ASSERT_TRUE(log.waitFor("up Down", 5s)) << "the game did not receive the down arrow";
  EXPECT_TRUE(inOrder(log.lines(), {"down Down", "up Down"}));
  EXPECT_EQ(game->foreground(), kGameTitle) << "the game is not in front after the tap";

  ASSERT_TRUE(game->waitForItem(kEsquerra, 5s)) << "the scan did not go on to Esquerra";
  game->driver().click();
  ASSERT_TRUE(log.waitFor("up Left", 5s)) << "the game did not receive the left arrow";
  EXPECT_TRUE(inOrder(log.lines(), {"down Down", "up Down", "down Left", "up Left"}));
  // Two steps' time: Esquerra and Baixa in turn, never Para.
  EXPECT_FALSE(pointerVisits(*game, kPara, 2500ms))
      << "the scan rests on Para in tap mode";
  EXPECT_TRUE(game->driver().keysDown().empty());

  ASSERT_TRUE(game->close(15s)) << "quirvenc did not end";
  EXPECT_TRUE(log.waitFor("exit", 10s)) << "the game was not closed";
}

long countOf(const std::vector<std::string>& lines, const std::string& line) {
  return std::count(lines.begin(), lines.end(), line);
}

std::string joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const auto& line : lines) all += line + "; ";
  return all;
}

// Lines about the focus from the first key event on.
std::vector<std::string> focusChangesAfterFirstKey(
    const std::vector<std::string>& lines) {
  auto first = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
    return line.rfind("down ", 0) == 0;
  });
  std::vector<std::string> out;
  for (auto at = first; at != lines.end(); ++at)
    if (at->rfind("focus", 0) == 0) out.push_back(*at);
  return out;
}

// A click on item `item` when the scan reaches it.
void selectItem(GameSession& game, int item) {
  ASSERT_TRUE(game.waitForItem(item, 6s))
      << "the scan did not reach item " << item << ": " << game.describePointer();
  game.driver().click();
}

// The title of the client window under the pointer.
std::string titleUnderPointer(GameSession& game) {
  return game.driver().title(game.driver().windowUnderPointer());
}

// Hold mode: a click on the highlighted Esquerra holds the left arrow in the
// raised game; the scan then rests on Para, and no key-up comes until Para
// is clicked. The clicks leave the keyboard focus with the game. Closing
// Quirvenc closes the game: Escape to its pause window, then Alt+F4 and
// Return, with no key left down.
TEST_P(Scenario, HoldModeHoldsTheArrowUntilParaAndTheExitClosesTheGame) {
  auto game = start();
  ASSERT_TRUE(game);
  ASSERT_TRUE(game->chooseKeys({"CheckBoxEsquerra"}, true));
  KeyLog& log = game->log();

  selectItem(*game, kEsquerra);
  ASSERT_TRUE(log.waitFor("down Left", 5s)) << "the game did not receive the left arrow";
  EXPECT_EQ(game->foreground(), kGameTitle) << "the game is not in front after the key";
  // Held: every step now highlights Para, and the arrow stays down.
  ASSERT_TRUE(game->waitForItem(kPara, 5s)) << "the pointer did not move to Para";
  std::this_thread::sleep_for(1500ms);
  EXPECT_EQ(countOf(log.lines(), "up Left"), 0)
      << "the left arrow was released before Para";
  ASSERT_TRUE(game->waitForItem(kPara, 3s))
      << "the pointer left Para while the key is held";
  game->driver().click();
  ASSERT_TRUE(log.waitFor("up Left", 5s)) << "Para did not release the left arrow";

  // The X focus and the system's foreground agree on the game: the
  // player's own keyboard and Quirvenc's keys reach the same window.
  EXPECT_TRUE(waitUntil(
      [&] {
        return game->focusTitle() == kGameTitle && game->foreground() == kGameTitle;
      },
      3s))
      << "X focus on '" << game->focusTitle() << "', foreground '" << game->foreground()
      << "'";

  game->openGamePause();
  ASSERT_TRUE(log.waitFor("pause-open", 5s)) << "the game did not open its pause window";
  EXPECT_TRUE(waitUntil([&] { return game->foreground() == "Pause"; }, 5s))
      << "the pause window is not in front";
  ASSERT_TRUE(game->close(15s)) << "quirvenc did not end";
  ASSERT_TRUE(log.waitFor("exit", 10s)) << "the game was not closed";
  std::vector<std::string> expected = {"down Left", "up Left", "pause-open",
                                       "pause-close"};
  expected.insert(expected.end(), GetParam().exitKeys.begin(), GetParam().exitKeys.end());
  EXPECT_TRUE(inOrder(log.lines(), expected)) << joined(log.lines());
  EXPECT_TRUE(game->driver().keysDown().empty());
}

// Over several selections the game keeps the keyboard focus: after the
// first raise its log shows keys and not one focus change, a click on a
// scan button never gives Quirvenc the X focus nor the foreground, and the
// player's own keyboard still reaches the game.
void keepsTheFocus(GameSession& game, bool hold) {
  ASSERT_TRUE(game.chooseKeys({"CheckBoxEspai", "CheckBoxEsquerra"}, hold));
  KeyLog& log = game.log();
  std::size_t at = 0;
  auto focusStaysWithTheGame = [&](int round) {
    EXPECT_NE(game.focusTitle(), kMainTitle)
        << "round " << round << ": the click gave Quirvenc the X focus";
    EXPECT_EQ(game.foreground(), kGameTitle)
        << "round " << round << ": the game is not in front";
  };
  for (int round = 0; round < 2; ++round) {
    ASSERT_NO_FATAL_FAILURE(selectItem(game, kEsquerra));
    ASSERT_TRUE(log.waitFor("down Left", 5s, at)) << "round " << round;
    if (hold) {
      ASSERT_NO_FATAL_FAILURE(selectItem(game, kPara));
    }
    ASSERT_TRUE(log.waitFor("up Left", 5s, at)) << "round " << round;
    focusStaysWithTheGame(round);
    at = log.lines().size();
    ASSERT_NO_FATAL_FAILURE(selectItem(game, kAccio));
    ASSERT_TRUE(log.waitFor("up Space", 5s, at)) << "round " << round;
    focusStaysWithTheGame(round);
    at = log.lines().size();
  }
  std::this_thread::sleep_for(200ms);  // a late focus report would be in by now
  auto lines = log.lines();
  EXPECT_EQ(countOf(lines, "down Left"), 2);
  EXPECT_EQ(countOf(lines, "down Space"), 2);
  EXPECT_TRUE(focusChangesAfterFirstKey(lines).empty())
      << "the game lost the focus after the first raise: " << joined(lines);
  EXPECT_TRUE(waitUntil(
      [&] { return game.focusTitle() == kGameTitle && game.foreground() == kGameTitle; },
      3s))
      << "X focus on '" << game.focusTitle() << "', foreground '" << game.foreground()
      << "'";
  game.driver().tapKey("Up");
  EXPECT_TRUE(log.waitFor("up Up", 3s))
      << "a key typed on the keyboard did not reach the game";
  EXPECT_TRUE(game.driver().keysDown().empty());
}

TEST_P(Scenario, TheGameKeepsTheFocusInTapMode) {
  auto game = start();
  ASSERT_TRUE(game);
  ASSERT_NO_FATAL_FAILURE(keepsTheFocus(*game, false));
}

TEST_P(Scenario, TheGameKeepsTheFocusInHoldMode) {
  auto game = start();
  ASSERT_TRUE(game);
  ASSERT_NO_FATAL_FAILURE(keepsTheFocus(*game, true));
}

// The helper clicks into one of the main window's fields: Quirvenc takes
// the focus on purpose. The pointer rests a moment first, as a hand's
// does; a scan step may put it back on a button meanwhile, and then the
// click would be a selection, so the helper waits for the pointer to stay.
void clickIntoField(GameSession& game, const char* field) {
  auto where = game.mainWindowPoint(controlCentreInClient(layouts::FormPrincipal, field));
  ASSERT_TRUE(where);
  Driver& x = game.driver();
  bool focused = false;
  for (int attempt = 0; attempt < 4 && !focused; ++attempt) {
    x.movePointer(*where);
    std::this_thread::sleep_for(300ms);
    ScreenPoint at = x.pointer();
    if (at.x != where->x || at.y != where->y) continue;
    x.click();
    focused = waitUntil(
        [&] {
          return game.focusTitle() == kMainTitle && game.foreground() == kMainTitle;
        },
        3s);
  }
  ASSERT_TRUE(focused) << "a click into " << field
                       << " did not focus Quirvenc: X focus on '" << game.focusTitle()
                       << "', foreground '" << game.foreground() << "'";
}

// Replaces the focused field's text with `text`, typed. The text is
// selected from the keyboard: a double click selects it too, but only when
// the two clicks are taken as one, which the window's activation by the
// first may prevent. The keys go at a hand's pace, 50 ms apart: sent within
// a millisecond of the click and of each other, some were seen not to take
// effect in the Linux build's field.
void typeIntoField(Driver& x, const std::string& text) {
  std::this_thread::sleep_for(50ms);
  x.tapKey("Home");
  std::this_thread::sleep_for(50ms);
  x.tapKey("shift+End");
  for (char c : text) {
    std::this_thread::sleep_for(50ms);
    x.tapKey(std::string(1, c));
  }
}

// The helper sets the scan's step and the pause after a selection in the
// main window's two fields. The speed field's arrows step its value; a
// pause length out of range (0.1 s to 10 s) becomes "15" when the field is
// left, one in range stays as typed; the typed values take effect, and the
// next selection gives the focus back to the game. Where the build can
// read a field's text from outside, it is checked at each step too.
TEST_P(Scenario, TheMainWindowsFieldsTakeTypedValues) {
  auto game = start();
  ASSERT_TRUE(game);
  // The scan pauses after a selection only with its box ticked, which
  // unticks hold mode itself: hold mode's box is left alone.
  ASSERT_TRUE(game->chooseKeys(
      {"CheckBoxEsquerra", "CheckBoxDreta", "CheckBoxParaEscaneig"}, true));
  ASSERT_TRUE(game->waitForItem(kEsquerra, 6s)) << game->describePointer();
  Driver& x = game->driver();
  const auto& layout = layouts::FormPrincipal;
  const ClientPoint speed = controlCentreInClient(layout, "SpinEditTempsTimer");
  const ClientPoint pause = controlCentreInClient(layout, "TextTimerParo");
  auto shows = [&](ClientPoint field, const std::string& text) {
    if (!game->textAt(field)) return true;
    return waitUntil([&] { return game->textAt(field) == text; }, 3s);
  };
  auto textAt = [&](ClientPoint field) { return game->textAt(field).value_or(""); };

  // The pause field, left for the speed field after each length.
  struct Typed {
    std::string keys, left;
  };
  for (const Typed& typed :
       {Typed{"0", "15"}, Typed{"7abc", "7abc"}, Typed{"101", "15"}}) {
    ASSERT_NO_FATAL_FAILURE(clickIntoField(*game, "TextTimerParo"));
    typeIntoField(x, typed.keys);
    EXPECT_TRUE(shows(pause, typed.keys))
        << "typing '" << typed.keys << "' shows '" << textAt(pause) << "'";
    ASSERT_NO_FATAL_FAILURE(clickIntoField(*game, "SpinEditTempsTimer"));
    EXPECT_TRUE(shows(pause, typed.left))
        << "leaving the pause field with '" << typed.keys << "' left '" << textAt(pause)
        << "', not '" << typed.left << "'";
  }

  // The speed field's arrows: the right end of the field, top and bottom.
  EXPECT_TRUE(shows(speed, "12")) << "the speed field shows " << textAt(speed);
  const forms::Row* spin = nullptr;
  for (const forms::Row& row : layout.rows)
    if (row.name == std::string_view("SpinEditTempsTimer")) spin = &row;
  ASSERT_TRUE(spin);
  auto up = game->mainWindowPoint({spin->left + spin->width - 5, spin->top + 5});
  auto down =
      game->mainWindowPoint({spin->left + spin->width - 5, spin->top + spin->height - 5});
  ASSERT_TRUE(up && down);
  for (int i = 0; i < 3; ++i) x.clickAt(*up);
  EXPECT_TRUE(shows(speed, "15"))
      << "three clicks on the up arrow gave " << textAt(speed);
  x.clickAt(*down);
  EXPECT_TRUE(shows(speed, "14")) << "the down arrow gave " << textAt(speed);
  EXPECT_EQ(game->focusTitle(), kMainTitle) << "the arrows lost the focus";

  // Step length 3 (0.3 s): the whole cycle (Esquerra, Dreta, Acció... back)
  // in well under the 4.5 s it takes at the starting length.
  typeIntoField(x, "3");
  EXPECT_TRUE(shows(speed, "3")) << "typing 3 shows " << textAt(speed);
  ASSERT_TRUE(game->waitForItem(kEsquerra, 3s)) << game->describePointer();
  auto cycle = std::chrono::steady_clock::now();
  ASSERT_TRUE(game->waitForItem(kDreta, 2s)) << game->describePointer();
  ASSERT_TRUE(game->waitForItem(kEsquerra, 2s)) << game->describePointer();
  EXPECT_LT(std::chrono::steady_clock::now() - cycle, 2500ms)
      << "the typed step length did not take effect";

  // A selection: the key, and the scan rests for the pause length the
  // field was left with, 1.5 s from the click (a lost key's "10" would give
  // 1.0 s, the 10.1 s typed far longer, no pause a step within 0.3 s); the
  // focus is back with the game. At this pace a step may come between the
  // pointer seen on Esquerra and the click, which then selects Dreta:
  // either arrow will do.
  std::size_t before = game->log().lines().size();
  ASSERT_TRUE(game->waitForItem(kEsquerra, 3s)) << game->describePointer();
  x.click();
  const auto clicked = std::chrono::steady_clock::now();
  const ScreenPoint selected = x.pointer();
  auto pointerMoved = [&] {
    ScreenPoint at = x.pointer();
    return at.x != selected.x || at.y != selected.y;
  };
  std::this_thread::sleep_until(clicked + 1200ms);
  EXPECT_FALSE(pointerMoved()) << "the scan did not pause for 1.5 s: the pointer is at "
                               << x.pointer().x << "," << x.pointer().y << ", was at "
                               << selected.x << "," << selected.y
                               << "; the game's log: " << joined(game->log().lines());
  auto arrowDown = [&] {
    auto lines = game->log().lines();
    return std::any_of(lines.begin() + std::ptrdiff_t(std::min(before, lines.size())),
                       lines.end(), [](const std::string& line) {
                         return line == "down Left" || line == "down Right";
                       });
  };
  ASSERT_TRUE(waitUntil(arrowDown, 5s)) << "no key after the fields";
  EXPECT_TRUE(waitUntil(pointerMoved, 5s))
      << "the scan did not resume after a 1.5 s pause";
  EXPECT_TRUE(waitUntil(
      [&] {
        return game->focusTitle() == kGameTitle && game->foreground() == kGameTitle;
      },
      3s))
      << "after the fields, X focus on '" << game->focusTitle() << "', foreground '"
      << game->foreground() << "'";
  x.tapKey("Down");
  EXPECT_TRUE(game->log().waitFor("up Down", 3s))
      << "after the fields, the keyboard does not reach the game";
  EXPECT_TRUE(x.keysDown().empty());
}

// A full-screen game (the demo game's --fullscreen): Quirvenc's buttons are
// not covered. The Linux build keeps its window above the game; under
// wine, where the window manager keeps a focused full-screen window above
// every stay-on-top one, Quirvenc says so in a message that takes the focus.
// Either way the pointer on Esquerra and on Para is over Quirvenc's window,
// and in hold mode Para releases the arrow Esquerra pressed.
TEST_P(Scenario, AFullScreenGameDoesNotCoverQuirvenc) {
  StartOptions options;
  options.gameOptions = {"--fullscreen"};
  auto game = start(options);
  ASSERT_TRUE(game);
  Driver& x = game->driver();
  // Shown after the game started, the key dialog may lie under it.
  ASSERT_TRUE(game->bringForward(kKeyDialogTitle));
  ASSERT_TRUE(game->chooseKeys({"CheckBoxEsquerra"}, true));
  unsigned long gameWindow = x.findWindow(kGameTitle);
  ASSERT_TRUE(gameWindow);
  EXPECT_TRUE(
      waitUntil([&] { return x.hasState(gameWindow, "_NET_WM_STATE_FULLSCREEN"); }, 3s))
      << "the game is not full screen";
  if (auto text = game->message(10s)) {
    EXPECT_NE(text->find("pantalla completa"), std::string::npos)
        << "covered by the full-screen game, Quirvenc said '" << *text << "'";
  }

  KeyLog& log = game->log();
  for (int round = 0; round < 2; ++round) {
    std::size_t before = log.lines().size();
    ASSERT_TRUE(game->waitForItem(kEsquerra, 6s)) << game->describePointer();
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(titleUnderPointer(*game), kMainTitle)
        << "the pointer on Esquerra is not over Quirvenc";
    ASSERT_NO_FATAL_FAILURE(selectItem(*game, kEsquerra));
    ASSERT_TRUE(log.waitFor("down Left", 5s, before))
        << "the game did not receive the left arrow";
    ASSERT_TRUE(game->waitForItem(kPara, 5s)) << game->describePointer();
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(titleUnderPointer(*game), kMainTitle)
        << "the pointer on Para is not over Quirvenc";
    x.click();
    ASSERT_TRUE(log.waitFor("up Left", 5s, before)) << "the left arrow stayed down";
  }
  auto lines = log.lines();
  EXPECT_EQ(countOf(lines, "down Left"), countOf(lines, "up Left"))
      << "a left arrow is still down";
  EXPECT_TRUE(x.hasState(gameWindow, "_NET_WM_STATE_FULLSCREEN"));
  EXPECT_TRUE(x.keysDown().empty());
}

// Quirvenc killed outright (SIGKILL) while it holds the left arrow: its key
// guardian sends the key-up, so the game is not left with the key down,
// then ends, its work done.
TEST_P(Scenario, KilledWithAKeyHeldItsGuardianReleasesTheKey) {
  auto game = start();
  ASSERT_TRUE(game);
  ASSERT_TRUE(game->chooseKeys({"CheckBoxEsquerra"}, true));
  ASSERT_NO_FATAL_FAILURE(selectItem(*game, kEsquerra));
  ASSERT_TRUE(game->log().waitFor("down Left", 5s));
  std::vector<pid_t> guardians;
  ASSERT_TRUE(waitUntil([&] { return !(guardians = game->guardians()).empty(); }, 10s))
      << "quirvenc runs without its key guardian";

  game->quirvenc().signal(SIGKILL);
  ASSERT_TRUE(game->quirvenc().wait(10s)) << "quirvenc did not end";
  EXPECT_TRUE(game->log().waitFor("up Left", 10s))
      << "the left arrow stayed down after quirvenc was killed";
  EXPECT_TRUE(waitUntil(
      [&] { return std::all_of(guardians.begin(), guardians.end(), processGone); }, 10s))
      << "the guardian did not end after its work";
  EXPECT_TRUE(game->driver().keysDown().empty());
}

// After a normal exit no guardian stays behind.
TEST_P(Scenario, TheGuardianEndsWithANormalExit) {
  auto game = start();
  ASSERT_TRUE(game);
  ASSERT_TRUE(game->chooseKeys({"CheckBoxEsquerra"}, true));
  std::vector<pid_t> guardians;
  ASSERT_TRUE(waitUntil([&] { return !(guardians = game->guardians()).empty(); }, 10s))
      << "quirvenc runs without its key guardian";
  ASSERT_TRUE(game->close(15s));
  EXPECT_TRUE(waitUntil(
      [&] { return std::all_of(guardians.begin(), guardians.end(), processGone); }, 10s))
      << "the guardian outlived a normal exit";
}

int countTitled(Driver& driver, const std::string& title) {
  auto titles = driver.visibleTitles();
  return int(std::count_if(titles.begin(), titles.end(), [&](const std::string& shown) {
    return strcasecmp(shown.c_str(), title.c_str()) == 0;
  }));
}

bool endedWithZero(Process& process) {
  auto status = process.wait(30s);
  return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

// One Quirvenc per user and session: a second start hands its command line
// to the first and ends. Without a game it leaves one main window and one
// game, and the first scans on.
// With a game the first closes its game and launches the new one, then
// asks for its keys, as "Carregar joc..." does; a game named by a path
// relative to the second start's own folder is the one started.
TEST_P(Scenario, ASecondStartHandsItsCommandLineToTheFirst) {
  auto game = start();
  ASSERT_TRUE(game);
  ASSERT_TRUE(game->chooseKeys({"CheckBoxEsquerra"}, true));
  Driver& x = game->driver();

  Process second = game->secondStart({});
  EXPECT_TRUE(endedWithZero(second))
      << "the second start without a game did not hand over and end";
  std::this_thread::sleep_for(2s);  // time for a second window, were there one
  EXPECT_EQ(countTitled(x, kMainTitle), 1);
  EXPECT_EQ(countTitled(x, kGameTitle), 1);
  EXPECT_EQ(countTitled(x, kKeyDialogTitle), 0) << "the second start opened a key dialog";
  EXPECT_TRUE(game->quirvenc().running()) << "the first quirvenc ended";
  EXPECT_TRUE(game->waitForItem(kEsquerra, 5s));
  EXPECT_EQ(titleUnderPointer(*game), kMainTitle);

  // The game's title stays one word: the command-line rule upper-cases the
  // text the Windows build passes on (titles match without regard to case).
  Process withGame =
      game->secondStart({game->gameArgument(), "--title", "Segon-joc", "--log",
                         game->fileArgument(game->folder() + "/SECOND.LOG")});
  EXPECT_TRUE(endedWithZero(withGame))
      << "the second start with a game did not hand over and end";
  EXPECT_TRUE(game->log().waitFor("exit", 15s)) << "the first game was not closed";
  EXPECT_TRUE(x.waitForWindow("Segon-joc", 20s)) << "the handed game did not start";
  EXPECT_TRUE(x.waitForWindow(kKeyDialogTitle, 20s))
      << "no key dialog for the handed game";
  EXPECT_EQ(countTitled(x, kMainTitle), 1);
  EXPECT_EQ(countTitled(x, kGameTitle), 0);
  ASSERT_TRUE(game->chooseKeys({"CheckBoxEsquerra"}, true));

  // The second start makes a relative path full, so the first (in another
  // folder) starts that same program.
  std::string elsewhere = game->folder() + "/elsewhere";
  std::string relative = game->relativeGameArgument(elsewhere);
  Process third = game->secondStart({relative, "--title", "Tercer-joc"}, elsewhere);
  EXPECT_TRUE(endedWithZero(third))
      << "the second start with a relative game did not hand over";
  EXPECT_TRUE(x.waitForWindow("Tercer-joc", 20s))
      << "the game named by a relative path did not start";
}

// The sound switch through the real capture path at real-time pace: a
// sound server of the test's own with a null sink whose monitor is the
// default source; each beep played into the sink selects the highlighted
// item once, raising the game over another program's window first.
TEST_P(Scenario, EachBeepSelectsTheHighlightedItemOnceAndRaisesTheGame) {
  // Short: the server's socket path must fit a socket address.
  std::string folder = testFolder("sound-" + GetParam().name);
  SoundServer sound(folder + "/pulse");
  // 0.3 s of a loud tone, then 1.2 s of quiet.
  std::string beep = folder + "/beep.wav";
  ASSERT_TRUE(writeBeep(beep, 0.3, 1.2)) << "sox could not write " << beep;
  StartOptions options;
  options.environment = sound.clientEnvironment();
  auto game = start(options);
  ASSERT_TRUE(game);
  ASSERT_TRUE(game->chooseKeys({"CheckBoxEsquerra"}, false));
  ASSERT_TRUE(game->waitForItem(kEsquerra, 5s));
  // "Funciona amb veu": the first of the two items with accelerator v.
  ASSERT_TRUE(game->menuItem("v"));
  ASSERT_TRUE(game->waitForItem(kEsquerra, 5s)) << "the scan did not resume";
  std::this_thread::sleep_for(3s);  // silence selects nothing
  Driver& x = game->driver();
  EXPECT_FALSE(
      x.findWindow("Control del valor m\xC3\xA0xim detectat en el micr\xC3\xB2"
                   "fon"))
      << "capture did not open through the sound server";
  EXPECT_EQ(countOf(game->log().lines(), "down Left"), 0)
      << "a selection without a sound";

  std::string otherLog = game->folder() + "/OTHER.LOG";
  Process other = game->otherWindow("Altra finestra", otherLog);
  ASSERT_TRUE(x.waitForWindow("Altra finestra", 20s)) << "the other window did not open";
  for (int beepNumber = 1; beepNumber <= 3; ++beepNumber) {
    ASSERT_TRUE(game->bringForward("Altra finestra"));
    ASSERT_TRUE(waitUntil([&] { return game->foreground() == "Altra finestra"; }, 5s))
        << "the other window did not come to the front";
    ASSERT_TRUE(sound.play(beep)) << "paplay failed";
    EXPECT_TRUE(waitUntil([&] { return game->foreground() == kGameTitle; }, 1s))
        << "the game is not in front after beep " << beepNumber;
  }
  std::this_thread::sleep_for(1s);
  std::ifstream otherKeys(otherLog);
  std::vector<std::string> otherLines;
  for (std::string line; std::getline(otherKeys, line);) otherLines.push_back(line);
  EXPECT_EQ(countOf(otherLines, "down Left"), 0)
      << "the other window received the game's key";
  auto lines = game->log().lines();
  EXPECT_EQ(countOf(lines, "down Left"), 3) << "one selection per beep";
  EXPECT_EQ(countOf(lines, "up Left"), 3);
  EXPECT_TRUE(x.keysDown().empty());
  EXPECT_TRUE(game->close(15s));
}

// The language chosen in the menu is written to the user's own settings
// file, and the next start reads it.
TEST_P(Scenario, TheLanguageChosenInTheMenuIsSavedAndReadBack) {
  auto game = start();
  ASSERT_TRUE(game);
  Driver& x = game->driver();
  // The key dialog closed by its close box (a cancel).
  x.requestClose(x.findWindow(kKeyDialogTitle));
  ASSERT_TRUE(waitUntil([&] { return !x.findWindow(kKeyDialogTitle); }, 10s))
      << "the key dialog did not close";
  EXPECT_EQ(game->settings(), "") << "a start without a choice wrote a settings file";

  ASSERT_TRUE(game->chooseLanguage(1));  // Castellano
  EXPECT_TRUE(waitUntil(
      [&] { return game->settings().find("Llengua=CASTELLANO") != std::string::npos; },
      5s))
      << "the settings file holds '" << game->settings() << "'";
  std::string settings = game->settings();
  std::transform(settings.begin(), settings.end(), settings.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  EXPECT_EQ(settings.rfind("[quirvenc]", 0), 0u) << "the settings file lacks its section";
  ASSERT_TRUE(game->close(15s));

  ASSERT_TRUE(game->relaunch(kSpanishKeyDialog)) << "the next start is not in Spanish";
  x.requestClose(x.findWindow(kSpanishKeyDialog));
  ASSERT_TRUE(waitUntil([&] { return !x.findWindow(kSpanishKeyDialog); }, 10s));
  EXPECT_TRUE(game->close(15s));
}

}  // namespace
}  // namespace e2e
