// SPDX-License-Identifier: GPL-3.0-or-later
// The shared scenarios on the Linux build: QuirvencSession, with the X
// server's answers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>

#include "harness/QuirvencSession.h"
#include "resources/layouts/Layouts.h"
#include "shared/ProcessTable.h"
#include "shared/Scenario.h"
#include "shared/SessionGame.h"

namespace e2e {
namespace {

// Drives one run of quirvenc on X for the shared scenarios: actions go through session_, which the
// base class supplies, and answers are read back from the X server through driver(). startLinux
// builds the object and hands it out only once the key dialog is seen, so a scenario begins at
// that dialog. The Build at the end carries startLinux to the tests, which know the object only as
// a GameSession.
class LinuxGame : public SessionGame<QuirvencSession> {
 public:
  LinuxGame(const std::string& test, const StartOptions& options)
      : SessionGame(testFolder(test), options.environment, options.gameOptions) {}

  bool chooseKeys(const std::vector<std::string>& boxes, bool holdMode) override {
    unsigned long dialog = session_.chooseKeys(boxes, holdMode);
    if (!dialog) return false;
    // Waits on the window id, so true means this very dialog has gone from the screen.
    return waitUntil([&] { return !driver().visible(dialog); }, 5s);
  }
  std::optional<ScreenPoint> mainWindowPoint(ClientPoint at) override {
    // The origin is asked on each call, so a moved window still gives the right point. Layout
    // pixels count one to one: origin (200, 100) and point (30, 40) give (230, 140).
    ScreenPoint origin = driver().clientOrigin(session_.mainWindow());
    return ScreenPoint{origin.x + at.x, origin.y + at.y};
  }
  std::string foreground() override { return driver().title(driver().activeWindow()); }
  bool menu(const std::vector<std::string>& keys) override {
    session_.menu(keys);
    return true;
  }
  bool menuItem(const std::string& accelerator) override {
    return menu({accelerator, "Return"});
  }
  bool close(std::chrono::milliseconds timeout) override {
    driver().requestClose(session_.mainWindow());
    // Any end within the timeout counts, whatever the exit status.
    return session_.quirvenc().wait(timeout).has_value();
  }

  bool relaunch(const std::string& keyDialogTitle) override {
    session_.relaunch();
    return driver().waitForWindow(keyDialogTitle, 20s) != 0;
  }
  void openGamePause() override {
    unsigned long game = driver().findWindow(kGameTitle);
    ScreenPoint origin = driver().clientOrigin(game);
    // The click comes first because a typed key goes to the window with the focus.
    driver().clickAt({origin.x + 50, origin.y + 50});
    driver().tapKey("Escape");
  }
  std::string gameArgument() override { return demoGameProgram(); }
  std::string fileArgument(const std::string& path) override { return path; }
  // sh takes the word after the script as $0, here the folder, and the rest as "$@", so arguments
  // with spaces stay whole. exec lets quirvenc replace the shell, so waiting on the Process gives
  // quirvenc's own exit status.
  Process secondStart(const std::vector<std::string>& arguments,
                      const std::string& folder) override {
    // Started by a shell in `folder`, for relative paths.
    std::vector<std::string> command = {"/bin/sh", "-c", "cd \"$0\" && exec \"$@\"",
                                        folder.empty() ? session_.folder() : folder,
                                        quirvencProgram()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return Process(command, session_.environment(), session_.folder() + "/second.log");
  }
  Process otherWindow(const std::string& title, const std::string& log) override {
    return Process({demoGameProgram(), "--title", title, "--log", log},
                   session_.environment(), session_.folder() + "/other.log");
  }
  std::vector<pid_t> guardians() override {
    // quirvenc's children but the game.
    pid_t quirvenc = session_.quirvencPid();
    return processesWhere([&](const ProcessEntry& entry) {
      // Compares only the start of the name, which /proc cuts to 15 bytes. Orphans get a new
      // parent, so the list must be taken before quirvenc ends.
      return entry.parent == quirvenc && entry.name.rfind("quirvenc-demo", 0) != 0;
    });
  }
  std::string settings() override {
    std::ifstream in(settingsPath());
    std::stringstream text;
    text << in.rdbuf();
    // A file that cannot be opened leaves the text empty.
    return text.str();
  }
  void writeSettings(const std::string& text) override {
    ::mkdir((session_.folder() + "/config").c_str(), 0700);
    std::ofstream(settingsPath()) << text;
  }
  std::string relativeGameArgument(const std::string& folder) override {
    std::filesystem::create_directories(folder + "/relatiu");
    // Throws if the copy already exists, so call it once per folder.
    std::filesystem::copy_file(demoGameProgram(), folder + "/relatiu/joc-relatiu");
    return "relatiu/joc-relatiu";
  }
  bool bringForward(const std::string& title) override {
    unsigned long window = driver().waitForWindow(title, 5s);
    return window && driver().activate(window);
  }
  std::optional<std::string> message(std::chrono::milliseconds) override {
    return std::nullopt;
  }
  std::optional<std::string> textAt(ClientPoint) override { return std::nullopt; }
  bool chooseLanguage(int item) override {
    // Qt's first Down skips the disabled "Actiu" to "Llengua".
    std::vector<std::string> keys = {"Down", "Right"};
    // Right lands on item 0, so item 1 takes one more Down: Down, Right, Down, Return.
    for (int i = 0; i < item; ++i) keys.push_back("Down");
    keys.push_back("Return");
    return menu(keys);
  }

  std::string settingsPath() { return session_.folder() + "/config/Quirvenc.ini"; }
};

std::unique_ptr<GameSession> startLinux(const std::string& test,
                                        const StartOptions& options) {
  auto game = std::make_unique<LinuxGame>(test, options);
  if (!game->driver().waitForWindow(options.keyDialogTitle, 20s)) {
    // Records the failure without leaving the function, which must still return null for the
    // caller's ASSERT_TRUE.
    ADD_FAILURE() << "the key dialog '" << options.keyDialogTitle << "' did not open";
    return nullptr;
  }
  return game;
}

}  // namespace

Build linuxBuild() {
  return {
      "Linux", startLinux, {"down Alt", "exit-asked", "up Alt", "down Return", "exit"}};
}

// gtest matches this to the TEST_P bodies by suite name, so they can live in another source file.
INSTANTIATE_TEST_SUITE_P(Linux, Scenario, ::testing::Values(linuxBuild()), buildName);

}  // namespace e2e
