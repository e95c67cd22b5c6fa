// SPDX-License-Identifier: GPL-3.0-or-later
// What only the Windows build under wine has beside the shared scenarios:
// the key dialog's list of windows read through Windows, the ways a
// Windows user ends a frozen program (taskkill by process, by name, by
// tree), and the settings file an older version left in the Windows
// folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

#include "harness/QuirvencSession.h"
#include "harness/WineSession.h"
#include "shared/ProcessTable.h"

namespace e2e {
namespace {

std::string testName() {
  return std::string("wine-") +
         ::testing::UnitTest::GetInstance()->current_test_info()->name();
}

std::string firstLine(const std::string& text) {
  return text.substr(0, text.find('\n'));
}

std::vector<pid_t> guardians() {
  std::string keyguard = WineSession::windowsPath(WineSession::keyguardExe());
  return processesWhere([&](const ProcessEntry& entry) {
    return entry.commandLine.find("--guard ") != std::string::npos &&
           entry.commandLine.find(keyguard) != std::string::npos;
  });
}

bool allGone(const std::vector<pid_t>& processes) {
  return std::all_of(processes.begin(), processes.end(), processGone);
}

// quirvenc.exe on the game, holding the left arrow in hold mode.
void holdLeft(WineSession& wine) {
  wine.launchOnGame();
  ASSERT_TRUE(wine.waitForKeyDialog(kKeyDialogTitle));
  ASSERT_TRUE(wine.chooseKeys({"CheckBoxEsquerra"}, true));
  ASSERT_TRUE(wine.waitForItem(2, 6s)) << wine.describePointer();
  wine.driver().click();
  ASSERT_TRUE(wine.log().waitFor("down Left", 5s))
      << "the game did not receive the left arrow";
}

TEST(WineTest, TheKeyDialogListsTheGamesWindow) {
  WineSession wine(testFolder(testName()));
  wine.launchOnGame();
  ASSERT_TRUE(wine.waitForKeyDialog(kKeyDialogTitle));
  RunResult items = wine.probe({"combo-items", kKeyDialogTitle});
  ASSERT_TRUE(items.succeeded());
  EXPECT_NE(("\n" + items.out).find("\n" + kGameTitle + "\n"), std::string::npos)
      << "the key dialog lists: " << items.out;
}

// Killed outright every way a Windows user ends a frozen program: its key
// guardian sends the key-up and then ends. taskkill /f /im quirvenc.exe
// matches by name, and keyguard.exe is not matched. Wine's taskkill has no
// /t: the tree is ended as "end process tree" does (the probe walks the
// processes' parent ids); the game is quirvenc.exe's child and goes with
// the tree, so that round checks that the guardian was not in the tree
// and then ends by itself.
struct Killer {
  const char* name;
  std::vector<std::string> command;  // "PID" stands for quirvenc.exe's Windows process id
  bool tree;
};

// gtest names the way in its messages (and ctest in the test's name).
void PrintTo(const Killer& killer, std::ostream* out) {
  *out << killer.name;
}

class KilledByTaskkill : public ::testing::TestWithParam<Killer> {};

TEST_P(KilledByTaskkill, TheGuardianReleasesTheHeldKey) {
  const Killer& killer = GetParam();
  WineSession wine(testFolder(testName() + "-" + killer.name));
  ASSERT_NO_FATAL_FAILURE(holdLeft(wine));
  std::vector<pid_t> running;
  ASSERT_TRUE(waitUntil([&] { return !(running = guardians()).empty(); }, 10s))
      << "quirvenc.exe runs without its key guardian";
  std::string pid = firstLine(wine.probe({"pid", kMainTitle}).out);
  ASSERT_FALSE(pid.empty()) << "no main window";

  if (killer.tree) {
    RunResult ended = wine.probe({"end-tree", pid});
    ASSERT_TRUE(ended.succeeded()) << "the probe could not end the tree";
    std::string lower = ended.out;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    EXPECT_EQ(lower.find("keyguard"), std::string::npos)
        << "the key guardian is in quirvenc.exe's process tree: " << ended.out;
    std::size_t first = lower.find("quirvenc.exe");
    EXPECT_NE(first, std::string::npos) << ended.out;
    EXPECT_EQ(lower.find("quirvenc.exe", first + 1), std::string::npos)
        << "a second quirvenc.exe is in the tree: " << ended.out;
  } else {
    std::vector<std::string> command = killer.command;
    std::replace(command.begin(), command.end(), std::string("PID"), pid);
    RunResult killed = wine.wine(command);
    ASSERT_TRUE(killed.succeeded()) << killed.out << killed.err;
    EXPECT_TRUE(wine.log().waitFor("up Left", 10s))
        << "the left arrow stayed down after " << killer.name;
  }
  EXPECT_TRUE(waitUntil([&] { return allGone(running); }, 10s))
      << "the guardian did not end after its work";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, KilledByTaskkill,
    ::testing::Values(Killer{"ByProcess", {"taskkill", "/f", "/pid", "PID"}, false},
                      Killer{"ByName", {"taskkill", "/f", "/im", "quirvenc.exe"}, false},
                      Killer{"ByTree", {}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A normal exit of a run with no game (the open dialog cancelled) ends the
// guardian as well.
TEST(WineTest, TheGuardianEndsWithAnExitWithoutAGame) {
  WineSession wine(testFolder(testName()));
  wine.launch({});
  const std::string openDialog = "Obrir - Programa extern";
  ASSERT_TRUE(wine.driver().waitForWindow(openDialog, 30s))
      << "the open dialog did not show";
  std::vector<pid_t> running;
  ASSERT_TRUE(waitUntil([&] { return !(running = guardians()).empty(); }, 10s))
      << "no guardian for a run without a game";
  ASSERT_TRUE(wine.cancel(openDialog));
  ASSERT_TRUE(wine.close());
  EXPECT_TRUE(waitUntil([&] { return allGone(running); }, 10s))
      << "the guardian outlived a normal exit";
}

// The Spanish label of the main window, looked up through Windows.
bool inSpanish(WineSession& wine) {
  return wine
      .probe(
          {"control", kMainTitle, "Clic bot\xC3\xB3n derecho para abrir el men\xC3\xBA"})
      .succeeded();
}

const std::string kSpanishKeyDialog = "\xC2\xBFQu\xC3\xA9 teclas controlan el juego?";

// Starts on the game with the key dialog in the language expected, looks
// whether the main window speaks Spanish, and closes it all again.
bool startsInSpanish(WineSession& wine, const std::string& keyDialog) {
  wine.launchOnGame();
  if (!wine.waitForKeyDialog(keyDialog)) return false;
  bool spanish = inSpanish(wine);
  wine.probe({"close", keyDialog});
  EXPECT_TRUE(waitUntil([&] { return !wine.driver().findWindow(keyDialog); }, 10s));
  EXPECT_TRUE(wine.close());
  return spanish;
}

// The language chosen in the menu goes to the user's own file, never to
// the Windows folder, and the label turns Spanish at once. A Quirvenc.ini
// left in the Windows folder by an older version is read while the user
// has no file of their own; the user's file comes first once there is one.
TEST(WineTest, TheUsersSettingsFileComesBeforeTheWindowsFolders) {
  WineSession wine(testFolder(testName()));
  wine.launchOnGame();
  ASSERT_TRUE(wine.waitForKeyDialog(kKeyDialogTitle));
  wine.probe({"close", kKeyDialogTitle});
  ASSERT_TRUE(waitUntil([&] { return !wine.driver().findWindow(kKeyDialogTitle); }, 10s));
  ASSERT_TRUE(
      wine.menu({"Down", "Down", "Right", "Down", "Return"}));  // Llengua, Castellano
  ASSERT_TRUE(waitUntil([&] { return !wine.userSettingsFile().empty(); }, 5s));
  EXPECT_EQ(wine.windowsSettingsFile(), "")
      << "Quirvenc.ini was written to the Windows folder";
  EXPECT_TRUE(inSpanish(wine)) << "the main window's label did not switch to Spanish";
  ASSERT_TRUE(wine.close());

  std::string userFile = wine.userSettingsFile();
  std::filesystem::remove(userFile);
  std::ofstream(wine.prefix() + "/drive_c/windows/Quirvenc.ini")
      << "[Quirvenc]\r\nLlengua=CASTELLANO\r\n";
  EXPECT_TRUE(startsInSpanish(wine, kSpanishKeyDialog))
      << "the Windows folder's Quirvenc.ini was not read";

  std::ofstream(userFile) << "[Quirvenc]\r\nLlengua=CATALA\r\n";
  EXPECT_FALSE(startsInSpanish(wine, kKeyDialogTitle))
      << "the Windows folder's file was read although the user has one";
  wine.removeSettings();
}

}  // namespace
}  // namespace e2e
