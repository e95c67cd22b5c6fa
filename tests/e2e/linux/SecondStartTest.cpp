// SPDX-License-Identifier: GPL-3.0-or-later
// One Quirvenc per user and display: a second start hands its command line
// to the first and ends. Without a game it leaves one main window and one
// game; with a game the first launches that one as "Carregar joc..." would.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <dirent.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include "harness/QuirvencSession.h"

namespace e2e {
namespace {

int countTitled(Driver& driver, const std::string& title) {
  auto titles = driver.visibleTitles();
  return int(std::count(titles.begin(), titles.end(), title));
}

// A second quirvenc for the session's user (runtime folder) and display.
Process secondStart(QuirvencSession& session, const std::vector<std::string>& arguments) {
  std::vector<std::string> command = {quirvencProgram()};
  command.insert(command.end(), arguments.begin(), arguments.end());
  return Process(command,
                 {{"DISPLAY", session.displayName()},
                  {"XDG_CONFIG_HOME", session.folder() + "/config"},
                  {"XDG_RUNTIME_DIR", session.folder()},
                  {"QT_QPA_PLATFORM", "xcb"}},
                 session.folder() + "/second.log");
}

// The same, started from `folder` by a shell (for relative paths).
Process secondStartIn(QuirvencSession& session, const std::string& folder,
                      const std::vector<std::string>& arguments) {
  std::vector<std::string> command = {"/bin/sh", "-c", "cd \"$0\" && exec \"$@\"", folder,
                                      quirvencProgram()};
  command.insert(command.end(), arguments.begin(), arguments.end());
  return Process(command,
                 {{"DISPLAY", session.displayName()},
                  {"XDG_CONFIG_HOME", session.folder() + "/config"},
                  {"XDG_RUNTIME_DIR", session.folder()},
                  {"QT_QPA_PLATFORM", "xcb"}},
                 session.folder() + "/second.log");
}

std::optional<int> exitCode(Process& process) {
  auto status = process.wait(20s);
  if (!status || !WIFEXITED(*status)) return std::nullopt;
  return WEXITSTATUS(*status);
}

bool endedWithZero(Process& process) {
  return exitCode(process) == 0;
}

bool contains(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

std::string fileText(const std::string& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The first child of `parent` whose program name starts with `name`.
pid_t childNamed(pid_t parent, const std::string& name) {
  DIR* proc = ::opendir("/proc");
  if (!proc) return 0;
  pid_t found = 0;
  while (dirent* entry = ::readdir(proc)) {
    const pid_t pid = std::atoi(entry->d_name);
    if (pid <= 0) continue;
    std::ifstream stat("/proc/" + std::string(entry->d_name) + "/stat");
    std::string line;
    std::getline(stat, line);
    const auto open = line.find('('), close = line.rfind(')');
    if (open == std::string::npos || close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 2));
    char state;
    pid_t ppid = 0;
    rest >> state >> ppid;
    if (ppid == parent && line.compare(open + 1, name.size(), name) == 0 && state != 'Z')
      found = pid;
  }
  ::closedir(proc);
  return found;
}

class SecondStartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    session = std::make_unique<QuirvencSession>(
        testFolder(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    ASSERT_TRUE(session->chooseKeys({"CheckBoxEsquerra"}, true));
    ASSERT_TRUE(session->waitForItem(2, 5s));
  }
  std::unique_ptr<QuirvencSession> session;
};

TEST_F(SecondStartTest, WithoutAGameLeavesOneMainWindowAndOneGame) {
  Driver& x = session->driver();
  Process second = secondStart(*session, {});
  EXPECT_TRUE(endedWithZero(second)) << "the second start did not hand over and end";
  std::this_thread::sleep_for(1500ms);  // time for a second window, were there one
  EXPECT_EQ(countTitled(x, kMainTitle), 1);
  EXPECT_EQ(countTitled(x, kGameTitle), 1);
  EXPECT_EQ(countTitled(x, kKeyDialogTitle), 0);
  EXPECT_TRUE(session->quirvenc().running());
  // The first comes to the front and scans on, without taking the keyboard
  // focus from the game: the pointer the scan puts on Esquerra is over
  // Quirvenc's window, and the game is still the active one.
  EXPECT_TRUE(session->waitForItem(2, 5s));
  EXPECT_EQ(x.windowUnderPointer(), session->mainWindow());
  EXPECT_EQ(x.activeWindow(), x.findWindow(kGameTitle));
}

TEST_F(SecondStartTest, WithAGameHandsItToTheFirst) {
  Driver& x = session->driver();
  const std::string secondLog = session->folder() + "/second-game.log";
  Process second = secondStart(
      *session, {demoGameProgram(), "--title", "Segon-joc", "--log", secondLog});
  EXPECT_TRUE(endedWithZero(second)) << "the second start did not hand over and end";
  // The first closes its game and launches the new one, then asks for its
  // keys, as "Carregar joc..." does.
  EXPECT_TRUE(session->log().waitFor("exit", 10s)) << "the first game was not closed";
  EXPECT_TRUE(x.waitForWindow("Segon-joc", 10s)) << "the handed game did not start";
  EXPECT_TRUE(x.waitForWindow(kKeyDialogTitle, 10s));
  EXPECT_EQ(countTitled(x, kMainTitle), 1);
  EXPECT_EQ(countTitled(x, kGameTitle), 0);
  EXPECT_EQ(countTitled(x, "Segon-joc"), 1);
}

// The game's end still lets go of a held arrow at once after a second
// start, with or without a game: the end of the game has a message of its
// own, and the scan step (1.2 s apart) is not what releases it.
TEST_F(SecondStartTest, AGameKilledWithAnArrowHeldReleasesItAtOnceAfterASecondStart) {
  struct Case {
    const char* what;
    bool withGame;
  };
  for (const Case c : {Case{"without a game", false}, Case{"with a game", true}}) {
    SCOPED_TRACE(c.what);
    if (!session) SetUp();
    Driver& x = session->driver();
    std::string gameLog = session->log().path();
    if (c.withGame) {
      gameLog = session->folder() + "/second-game.log";
      Process second = secondStart(
          *session, {demoGameProgram(), "--title", "Segon-joc", "--log", gameLog});
      ASSERT_TRUE(endedWithZero(second));
      ASSERT_TRUE(session->chooseKeys({"CheckBoxEsquerra"}, true));
    } else {
      Process second = secondStart(*session, {});
      ASSERT_TRUE(endedWithZero(second));
    }
    KeyLog log(gameLog);
    ASSERT_TRUE(session->waitForItem(2, 8s)) << session->describePointer();
    x.click();
    ASSERT_TRUE(log.waitFor("down Left", 3s));
    ASSERT_TRUE(contains(x.keysDown(), "Left"));
    const pid_t game = childNamed(session->quirvencPid(), "quirvenc-demo-g");
    ASSERT_NE(game, 0) << "the game is not quirvenc's child";

    const auto killed = std::chrono::steady_clock::now();
    ::kill(game, SIGKILL);
    ASSERT_TRUE(waitUntil([&] { return !contains(x.keysDown(), "Left"); }, 2s))
        << "Left still down after the game was killed";
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - killed);
    RecordProperty(c.withGame ? "release_ms_with_game" : "release_ms_without_game",
                   int(took.count()));
    // Before the fix the key went up at the next scan step, up to 1.2 s
    // later; the game's end takes a few milliseconds on an idle machine.
    EXPECT_LT(took.count(), 150) << "released only after " << took.count() << " ms";
    session.reset();
  }
}

// Clients that connect to the single-instance socket and never write cost
// the running Quirvenc nothing: the scan steps on, and a real second
// start meanwhile is still taken.
TEST_F(SecondStartTest, ASilentClientDoesNotDelayTheScan) {
  // Two buttons, so that the scan moves on from Esquerra.
  session.reset();
  session = std::make_unique<QuirvencSession>(testFolder("SilentClient"));
  ASSERT_TRUE(session->chooseKeys({"CheckBoxEsquerra", "CheckBoxDreta"}, true));
  const std::string socketPath = session->folder() + "/quirvenc-" + [&] {
    std::string key = session->displayName();
    for (char& ch : key)
      if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '-' && ch != '_')
        ch = '_';
    return key;
  }() + ".socket";
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
  // The scan leaves Esquerra one step (1.2 s) after it came, as without
  // the clients. Two of them: a connection read to its end on the spot
  // would hold the window thread while each client waits, together longer
  // than the step.
  EXPECT_TRUE(session->waitForItem(2, 5s)) << session->describePointer();
  const auto arrived = std::chrono::steady_clock::now();
  std::vector<int> silent;
  for (int i = 0; i < 2; ++i) {
    silent.push_back(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    ASSERT_EQ(
        ::connect(silent.back(), reinterpret_cast<sockaddr*>(&address), sizeof address),
        0)
        << socketPath;
  }
  EXPECT_TRUE(waitUntil([&] { return session->itemUnderPointer() != 2; }, 5s));
  const auto step = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - arrived);
  EXPECT_LT(step.count(), 1200 + 500) << "the step took " << step.count() << " ms";
  Process second = secondStart(*session, {});
  EXPECT_TRUE(endedWithZero(second)) << fileText(session->folder() + "/second.log");
  for (int fd : silent) ::close(fd);
}

// A relative game path is the second start's: the first, in another
// folder, launches that same program.
TEST_F(SecondStartTest, ARelativeGamePathIsTheSecondStartsOwn) {
  const std::string folder = session->folder() + "/elsewhere";
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  ASSERT_EQ(::symlink(demoGameProgram().c_str(), (folder + "/joc-relatiu").c_str()), 0);
  const std::string secondLog = session->folder() + "/second-game.log";
  Process second = secondStartIn(
      *session, folder, {"./joc-relatiu", "--title", "Segon-joc", "--log", secondLog});
  EXPECT_EQ(exitCode(second), 0) << fileText(session->folder() + "/second.log");
  EXPECT_TRUE(session->driver().waitForWindow("Segon-joc", 10s))
      << "the first did not launch the program the second start named";
}

// A game the first cannot launch: the second start ends with status 1 and
// says so.
TEST_F(SecondStartTest, AFailedLaunchGivesTheSecondStartAFailure) {
  const std::string folder = session->folder() + "/elsewhere";
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  // Named as a game by its ".exe", but there is no such file.
  Process second = secondStartIn(*session, folder, {"./joc-absent.exe"});
  EXPECT_EQ(exitCode(second), 1);
  EXPECT_NE(fileText(session->folder() + "/second.log").find("could not start"),
            std::string::npos)
      << fileText(session->folder() + "/second.log");
}

TEST_F(SecondStartTest, AfterTheFirstIsKilledANewStartRunsOnItsOwn) {
  session->quirvenc().signal(SIGKILL);
  ASSERT_TRUE(session->quirvenc().wait(5s));
  ASSERT_TRUE(
      waitUntil([&] { return countTitled(session->driver(), kMainTitle) == 0; }, 5s));
  // The lock went with the dead process; the socket it left is stale.
  Process next = secondStart(*session, {});
  EXPECT_TRUE(session->driver().waitForWindow(kMainTitle, 10s))
      << "the new start did not come up";
  EXPECT_TRUE(next.running());
}

}  // namespace
}  // namespace e2e
