// SPDX-License-Identifier: GPL-3.0-or-later
// The demo game's rules and key log, as both builds' windows use them: key
// sequences and what the game then holds and writes to its log.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "demo-game/core/Game.h"
#include "demo-game/core/Options.h"

namespace {

using namespace demogame;

// A log file the test reads back.
class LogFile {
 public:
  // An anonymous temporary file opened for both writing and reading, so the same stream can take
  // the log's output and then be read back by lines().
  LogFile() : file_(std::tmpfile()) {}
  std::FILE* file() const { return file_; }
  // Reads the whole file from its start and splits it at the newlines. It can be called while the
  // KeyLog is still writing, since it leaves the stream at its end again. A file nothing was
  // written to gives an empty vector.
  std::vector<std::string> lines() const {
    // C requires a positioning call between writing to a stream and reading from it. This one also
    // pushes out what the log has written but the stream still buffers.
    std::fseek(file_, 0, SEEK_SET);
    std::string text;
    char buffer[256];
    // A short read is normal on the last block, so only the `n` bytes just read are appended; a
    // count of 0 ends the loop.
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, file_))
      text.append(buffer, n);
    // Going back to the end switches the stream from reading to writing, so that further log lines
    // are added after the existing ones instead of over them.
    std::fseek(file_, 0, SEEK_END);
    std::vector<std::string> lines;
    std::istringstream in(text);
    // getline drops the newline, and the one that ends the last line does not produce an extra
    // empty entry.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

 private:
  std::FILE* file_;  // closed by the KeyLog that writes it
};

// Turns a name from a test sequence into the key the game receives. A name in the table gives its
// Key and an empty second member; any other becomes Key::Other and carries the name along, so
// "XK_a" is expected in the log as "other:XK_a".
GameKey key(const std::string& name) {
  static const std::pair<const char*, Key> kKeys[] = {
      {"Left", Key::Left},     {"Right", Key::Right},   {"Up", Key::Up},
      {"Down", Key::Down},     {"Space", Key::Space},   {"Shift", Key::Shift},
      {"Return", Key::Return}, {"Escape", Key::Escape}, {"Alt", Key::Alt},
      {"F4", Key::F4}};
  // The comparison is exact and minds case: "left" would silently become Key::Other, not
  // Key::Left.
  for (const auto& [text, k] : kKeys)
    if (name == text) return {k, {}};
  return {Key::Other, name};
}

// One step of a sequence: "Left" (a key pressed in the playfield),
// "pause Escape" (in the pause window), "held Left" (auto-repeat),
// "Alt+F4" (Alt, then F4 with Alt down), "close" / "close pause" (a close
// request), "focus in" / "focus out".
Outcome play(Game& game, std::string step) {
  // Whole-step words are compared before any prefix is cut off. "close pause" does not start with
  // "pause ", so further down it would be taken for a key name.
  if (step == "close") return game.closeRequested(Where::Playfield);
  if (step == "close pause") return game.closeRequested(Where::PauseWindow);
  // A focus change has no outcome of its own, so a sequence that ends in one is expected to end
  // with Outcome::Nothing.
  if (step == "focus in" || step == "focus out") {
    game.focusChanged(step == "focus in");
    return Outcome::Nothing;
  }
  // Tests for a prefix and, if it is there, cuts it off `step`, so the order of the calls below is
  // the order the words must have. "pause held Left" gives the pause window, a repeat and then
  // "Left"; "held pause Left" would leave "pause Left", which is no known key.
  auto prefixed = [&](const std::string& prefix) {
    if (step.rfind(prefix, 0) != 0) return false;
    step.erase(0, prefix.size());
    return true;
  };
  const Where where = prefixed("pause ") ? Where::PauseWindow : Where::Playfield;
  const bool repeat = prefixed("held ");
  // Compared after the prefixes are gone, so "pause Alt+F4" works too. The outcome of the Alt
  // press is dropped and only that of F4 is returned; both presses still reach the log. A "held "
  // before it has no effect, as `repeat` is not passed on here.
  if (step == "Alt+F4") {
    game.keyDown(key("Alt"), where, false);
    // The third argument says that Alt is down. The plain "F4" step passes false there, which is
    // what separates the two in the F4AloneAsksNothing case.
    return game.keyDown(key("F4"), where, true);
  }
  return game.keyDown(key(step), where, false, repeat);
}

// What the game is expected to hold after the last step. The defaults are those of a game in which
// nothing has happened yet.
struct State {
  bool pauseOpen = false;
  bool exitAsked = false;
  bool over = false;
  int actions = 0;
};

// One sequence with its expected results. `last` covers the final step alone, while `state` and
// `log` show the effect of the whole sequence, so an unexpected outcome in the middle shows up
// only through those two.
struct RuleCase {
  const char* name;
  std::vector<std::string> steps;
  Outcome last;  // of the last step
  State state;
  std::vector<std::string> log;
};

// Test names and failures show the case by its name.
void PrintTo(const RuleCase& c, std::ostream* out) {
  *out << c.name;
}

class DemoGameRules : public ::testing::TestWithParam<RuleCase> {};

// Plays the steps on a new game with a log of its own, then compares the last outcome, the four
// state values and the complete log. An extra log line fails the case just as a missing one does.
TEST_P(DemoGameRules, SequenceLeavesTheStateAndTheLogLines) {
  LogFile file;
  // Without timestamps the lines can be compared word for word. `log` closes the stream when it is
  // destroyed, so the file has to be read while `log` is still in scope.
  KeyLog log(file.file(), false);
  Game game(log, Field{});
  Outcome last = Outcome::Nothing;
  for (const std::string& step : GetParam().steps) last = play(game, step);
  EXPECT_EQ(last, GetParam().last);
  EXPECT_EQ(game.pauseOpen(), GetParam().state.pauseOpen);
  EXPECT_EQ(game.exitAsked(), GetParam().state.exitAsked);
  EXPECT_EQ(game.over(), GetParam().state.over);
  EXPECT_EQ(game.actions(), GetParam().state.actions);
  EXPECT_EQ(file.lines(), GetParam().log);
}

// State: {pauseOpen, exitAsked, over, actions}.
INSTANTIATE_TEST_SUITE_P(
    Sequences, DemoGameRules,
    ::testing::Values(
        RuleCase{"SpaceShiftAndReturnAct",
                 {"Space", "Shift", "Return"},
                 Outcome::Acted,
                 {false, false, false, 3},
                 {"down Space", "down Shift", "down Return"}},
        RuleCase{"EscapeOpensThePauseWindow",
                 {"Escape"},
                 Outcome::PauseOpened,
                 {true, false, false, 0},
                 {"down Escape", "pause-open"}},
        RuleCase{"EscapeInThePauseWindowClosesIt",
                 {"Escape", "pause Escape"},
                 Outcome::PauseClosed,
                 {false, false, false, 0},
                 {"down Escape", "pause-open", "down Escape", "pause-close"}},
        RuleCase{"OtherKeysInThePauseWindowDoNothing",
                 {"Escape", "pause Space", "pause Return", "pause Alt+F4"},
                 Outcome::Nothing,
                 {true, false, false, 0},
                 {"down Escape", "pause-open", "down Space", "down Return", "down Alt",
                  "down F4"}},
        RuleCase{"EscapeWithThePauseOpenBringsItForwardAgain",
                 {"Escape", "Escape"},
                 Outcome::PauseRaised,
                 {true, false, false, 0},
                 {"down Escape", "pause-open", "down Escape"}},
        RuleCase{"ACloseRequestClosesThePauseWindow",
                 {"Escape", "close pause"},
                 Outcome::PauseClosed,
                 {false, false, false, 0},
                 {"down Escape", "pause-open", "pause-close"}},
        RuleCase{"AltF4AsksForTheExitOnce",
                 {"Alt+F4", "Alt+F4"},
                 Outcome::Nothing,
                 {false, true, false, 0},
                 {"down Alt", "down F4", "exit-asked", "down Alt", "down F4"}},
        RuleCase{"F4AloneAsksNothing",
                 {"F4"},
                 Outcome::Nothing,
                 {false, false, false, 0},
                 {"down F4"}},
        RuleCase{"ReturnAfterTheQuestionEndsTheGame",
                 {"Alt+F4", "Return"},
                 Outcome::Exit,
                 {false, true, true, 0},
                 {"down Alt", "down F4", "exit-asked", "down Return", "exit"}},
        RuleCase{"ACloseRequestAsksTheSameQuestion",
                 {"close", "close", "Return"},
                 Outcome::Exit,
                 {false, true, true, 0},
                 {"exit-asked", "down Return", "exit"}},
        RuleCase{"EscapeWithTheQuestionUpWithdrawsItAndOpensNoPause",
                 {"Alt+F4", "Escape"},
                 Outcome::ExitCancelled,
                 {false, false, false, 0},
                 {"down Alt", "down F4", "exit-asked", "down Escape"}},
        RuleCase{"AfterTheQuestionIsWithdrawnReturnActsAgain",
                 {"close", "Escape", "Return"},
                 Outcome::Acted,
                 {false, false, false, 1},
                 {"exit-asked", "down Escape", "down Return"}},
        RuleCase{"WhileTheQuestionIsUpOtherKeysDoNothing",
                 {"close", "Space", "Left"},
                 Outcome::Nothing,
                 {false, true, false, 0},
                 {"exit-asked", "down Space", "down Left"}},
        RuleCase{"TheQuestionWaitsWhileThePauseWindowIsOpen",
                 {"Escape", "close", "pause Escape", "Return"},
                 Outcome::Exit,
                 {false, true, true, 0},
                 {"down Escape", "pause-open", "exit-asked", "down Escape", "pause-close",
                  "down Return", "exit"}},
        RuleCase{"AfterTheExitKeysAreLoggedAndDoNothing",
                 {"close", "Return", "Space", "Escape", "close"},
                 Outcome::Nothing,
                 {false, true, true, 0},
                 {"exit-asked", "down Return", "exit", "down Space", "down Escape"}},
        RuleCase{"AutoRepeatIsNeitherLoggedNorActedOn",
                 {"Space", "held Space", "held Escape"},
                 Outcome::Nothing,
                 {false, false, false, 1},
                 {"down Space"}},
        RuleCase{"OtherKeysAreLoggedByThePlatformsName",
                 {"XK_a", "65"},
                 Outcome::Nothing,
                 {false, false, false, 0},
                 {"down other:XK_a", "down other:65"}},
        RuleCase{"FocusIsLoggedOnAChangeOnly",
                 {"focus out", "focus in", "focus in", "focus out", "focus out"},
                 Outcome::Nothing,
                 {false, false, false, 0},
                 {"focus in", "focus out"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A field, the steps and where the player must stand afterwards. In a 400 x 300 field a player of
// size 20 starts at (400 - 20) / 2 = 190 and (300 - 20) / 2 = 140.
struct MoveCase {
  const char* name;
  Field field;
  std::vector<std::string> steps;
  int x;
  int y;
};

// Test names and failures show the case by its name.
void PrintTo(const MoveCase& c, std::ostream* out) {
  *out << c.name;
}

class DemoGameMoves : public ::testing::TestWithParam<MoveCase> {};

// Only the final position is compared. A step that would pass an edge is cut short there: with a
// field of 60, a player of 20 and steps of 15, Right goes 20, 35, then 40 (60 - 20) and stays,
// while Left goes 20, 5, 0.
TEST_P(DemoGameMoves, ArrowsMoveThePlayerInsideTheField) {
  KeyLog log;
  Game game(log, GetParam().field);
  for (const std::string& step : GetParam().steps) play(game, step);
  EXPECT_EQ(game.playerX(), GetParam().x);
  EXPECT_EQ(game.playerY(), GetParam().y);
}

// Field: {width, height, player, step}.
INSTANTIATE_TEST_SUITE_P(
    Sequences, DemoGameMoves,
    ::testing::Values(
        MoveCase{"StartsInTheMiddle", {400, 300, 20, 10}, {}, 190, 140},
        MoveCase{"EachArrowOneStep",
                 {400, 300, 20, 10},
                 {"Left", "Up", "Up", "Right", "Right", "Right", "Down"},
                 210,
                 130},
        MoveCase{"StopsAtTheLeftAndTopEdges",
                 {60, 60, 20, 15},
                 {"Left", "Left", "Left", "Up", "Up", "Up"},
                 0,
                 0},
        MoveCase{"StopsAtTheRightAndBottomEdges",
                 {60, 60, 20, 15},
                 {"Right", "Right", "Right", "Down", "Down", "Down"},
                 40,
                 40},
        MoveCase{"NoMoveInThePauseWindowOrWithTheQuestionUp",
                 {400, 300, 20, 10},
                 {"Escape", "pause Left", "pause Escape", "close", "Up"},
                 190,
                 140},
        MoveCase{
            "HeldArrowMovesOnce", {400, 300, 20, 10}, {"Left", "held Left"}, 180, 140}),
    [](const auto& info) { return std::string(info.param.name); });

// The ten steps of 100 add up to the whole new width, enough to reach the right edge from anywhere
// in the field. The player stops at 1000 - 20 = 980; with the width the game was built with it
// would stop at 400 - 20 = 380.
TEST(DemoGameField, AResizedFieldBoundsTheMoves) {
  KeyLog log;
  Game game(log, Field{400, 300, 20, 100});
  game.resize(1000, 300);
  for (int i = 0; i < 10; ++i) play(game, "Right");
  EXPECT_EQ(game.playerX(), 980);
}

TEST(DemoGameKeyLog, KeyUpsAreLoggedWithTheirNames) {
  LogFile file;
  KeyLog log(file.file(), false);
  Game game(log, Field{});
  // Calls keyUp directly, because play() sends only key presses. "Tab" is not in the table of
  // key(), so it covers the "other:" form.
  for (const char* name : {"Left", "Right", "Up", "Down", "Space", "Shift", "Return",
                           "Escape", "Alt", "F4", "Tab"})
    game.keyUp(key(name));
  EXPECT_EQ(file.lines(),
            (std::vector<std::string>{"up Left", "up Right", "up Up", "up Down",
                                      "up Space", "up Shift", "up Return", "up Escape",
                                      "up Alt", "up F4", "up other:Tab"}));
}

// Two presses make three lines, since Escape logs both the key and the opening of the pause
// window.
TEST(DemoGameKeyLog, TimestampsEndEachLineInMicrosecondsThatNeverGoBack) {
  LogFile file;
  KeyLog log(file.file(), true);
  Game game(log, Field{});
  play(game, "Left");
  play(game, "Escape");
  auto lines = file.lines();
  // Must stop the test here: with an empty log the loop below would check nothing and pass.
  ASSERT_EQ(lines.size(), 3u);
  // regex_match needs the whole line to fit, so nothing may follow the digits. The second group
  // holds the stamp.
  std::regex stamped("(down Left|down Escape|pause-open) @([0-9]+)");
  long long previous = 0;
  for (const std::string& line : lines) {
    std::smatch match;
    ASSERT_TRUE(std::regex_match(line, match, stamped)) << line;
    long long stamp = std::stoll(match[2]);
    // Equal stamps are allowed, as two lines can fall within the same microsecond, above all "down
    // Escape" and "pause-open", which come from one press.
    EXPECT_GE(stamp, previous);
    previous = stamp;
  }
}

// A KeyLog built without a file must change nothing in the rules: the outcomes are the same as
// those of the logged sequences above.
TEST(DemoGameKeyLog, WithoutAFileTheGameStillPlays) {
  KeyLog log;
  Game game(log, Field{});
  EXPECT_EQ(play(game, "Escape"), Outcome::PauseOpened);
  EXPECT_EQ(play(game, "pause Escape"), Outcome::PauseClosed);
}

// A command line and what parsing it must give. For a refused one `options` is not looked at, and
// the argument at fault has to come last in `args`, because the test searches the message for it.
struct OptionsCase {
  const char* name;
  std::vector<std::string> args;
  bool accepted;
  Options options;
};

// Test names and failures show the case by its name.
void PrintTo(const OptionsCase& c, std::ostream* out) {
  *out << c.name;
}

class DemoGameOptions : public ::testing::TestWithParam<OptionsCase> {};

TEST_P(DemoGameOptions, CommandLineGivesTheOptionsOrAMessage) {
  // Starts from the defaults, which the case without arguments then checks, title included.
  Options options;
  std::string error;
  ASSERT_EQ(parseOptions(GetParam().args, options, error), GetParam().accepted) << error;
  if (!GetParam().accepted) {
    // back() needs at least one argument, which each refused case has. For "--fullscreen --log"
    // the message must name "--log", the option left without its value.
    EXPECT_NE(error.find(GetParam().args.back()), std::string::npos) << error;
    return;
  }
  // Compared field by field, so a failure shows which one differs. A field added to Options needs
  // its own line here to be tested.
  EXPECT_EQ(options.title, GetParam().options.title);
  EXPECT_EQ(options.logPath, GetParam().options.logPath);
  EXPECT_EQ(options.timestamps, GetParam().options.timestamps);
  EXPECT_EQ(options.fullscreen, GetParam().options.fullscreen);
}

// Options: {title, logPath, timestamps, fullscreen}.
INSTANTIATE_TEST_SUITE_P(
    Arguments, DemoGameOptions,
    ::testing::Values(
        OptionsCase{"None", {}, true, {"Joc de prova", "", false, false}},
        OptionsCase{"All",
                    {"--title", "Altra finestra", "--log", "/tmp/k.log", "--timestamps",
                     "--fullscreen"},
                    true,
                    {"Altra finestra", "/tmp/k.log", true, true}},
        // A launcher may upper-case the whole command line.
        OptionsCase{"NamesInAnyCase",
                    {"--TITLE", "JOC", "--Log", "C:\\KEYS.LOG", "--FULLSCREEN"},
                    true,
                    {"JOC", "C:\\KEYS.LOG", false, true}},
        OptionsCase{"TitleWithoutItsValue", {"--title"}, false, {}},
        OptionsCase{"LogWithoutItsValue", {"--fullscreen", "--log"}, false, {}},
        OptionsCase{"UnknownOption", {"--speed"}, false, {}},
        OptionsCase{"AStrayWord", {"--fullscreen", "joc"}, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
