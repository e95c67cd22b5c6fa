// SPDX-License-Identifier: GPL-3.0-or-later
// The shared scenarios on the Windows build under wine: WineSession, with
// the Windows probe's answers.
#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "harness/QuirvencSession.h"
#include "harness/WineSession.h"
#include "shared/ProcessTable.h"
#include "shared/Scenario.h"
#include "shared/SessionGame.h"

namespace e2e {
namespace {

// Adapts a WineSession to the GameSession interface so that the shared scenarios can drive the
// Windows build under wine. Calls that SessionGame does not forward are answered here, by the
// session, by its probe or by starting further processes with the session's environment. startWine
// builds the game and hands it over only once the key dialog is up, and wineBuild packs that
// function with this build's event list for the Scenario suite. Paths given to Windows programs go
// through windowsPath, while files the test itself opens keep their Unix paths.
class WineGame : public SessionGame<WineSession> {
 public:
  WineGame(const std::string& test, const StartOptions& options)
      : SessionGame(testFolder(test), optionsFor(options)),
        gameOptions_(options.gameOptions) {}

  // Static because the constructor calls it while the base, and with it session_, is still
  // unbuilt. Only the environment goes in here; the game options wait for launch().
  static WineOptions optionsFor(const StartOptions& start) {
    WineOptions options;
    options.environment = start.environment;
    return options;
  }

  // Starts quirvenc.exe on the demo game and waits for the key dialog.
  bool launch(const std::string& keyDialogTitle) {
    session_.launchOnGame(gameOptions_);
    return session_.waitForKeyDialog(keyDialogTitle);
  }

  bool chooseKeys(const std::vector<std::string>& boxes, bool holdMode) override {
    return session_.chooseKeys(boxes, holdMode);
  }
  std::optional<ScreenPoint> mainWindowPoint(ClientPoint at) override {
    return session_.clientPoint(kMainTitle, at);
  }
  std::string foreground() override { return session_.foreground(); }
  bool menu(const std::vector<std::string>& keys) override { return session_.menu(keys); }
  bool menuItem(const std::string& accelerator) override {
    return session_.menuItem(accelerator);
  }
  bool close(std::chrono::milliseconds timeout) override {
    return session_.close(timeout);
  }

  bool relaunch(const std::string& keyDialogTitle) override {
    return launch(keyDialogTitle);
  }
  void openGamePause() override {
    // A posted Escape: typed through X at a window that hands the focus on
    // before the key is released, it can stay down in the X server.
    session_.probe({"post-key", kGameTitle, "27"});
  }
  std::string gameArgument() override {
    return WineSession::windowsPath(WineSession::gameExe());
  }
  std::string fileArgument(const std::string& path) override {
    return WineSession::windowsPath(path);
  }
  // The shell takes the word after the script as $0, the folder, and the rest as "$@", so paths
  // with spaces need no quoting. With && nothing starts if the cd fails, and exec puts wine in the
  // shell's place, so the process held is not a shell waiting on it.
  Process secondStart(const std::vector<std::string>& arguments,
                      const std::string& folder) override {
    std::vector<std::string> command = {"/bin/sh",
                                        "-c",
                                        "cd \"$0\" && exec \"$@\"",
                                        folder.empty() ? session_.folder() : folder,
                                        "wine",
                                        WineSession::quirvencExe()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return Process(command, session_.environment(), session_.folder() + "/second.out");
  }
  // Another program plays nothing into the test's sound server, which
  // Quirvenc hears.
  std::map<std::string, std::string> otherEnvironment() {
    // A copy, so the session's own programs keep their sound server.
    auto env = session_.environment();
    env["PULSE_SERVER"] = "unix:" + session_.folder() + "/no-sound-server";
    return env;
  }
  Process otherWindow(const std::string& title, const std::string& log) override {
    return Process({"wine", WineSession::gameExe(), "--title", title, "--log",
                    WineSession::windowsPath(log)},
                   otherEnvironment(), session_.folder() + "/other.out");
  }
  std::vector<pid_t> guardians() override {
    // This build's guardians: other wine tests on the machine run theirs.
    std::string keyguard = WineSession::windowsPath(WineSession::keyguardExe());
    // Both conditions are needed: the path alone also matches a program that merely gets
    // keyguard.exe as an argument.
    return processesWhere([&](const ProcessEntry& entry) {
      return entry.commandLine.find("--guard ") != std::string::npos &&
             entry.commandLine.find(keyguard) != std::string::npos;
    });
  }
  // A missing file reads as an empty string, the same as an empty one.
  std::string settings() override {
    std::ifstream in(session_.userSettingsFile());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  void writeSettings(const std::string& text) override {
    const passwd* user = ::getpwuid(::getuid());
    std::filesystem::path folder = std::filesystem::path(session_.prefix()) /
                                   "drive_c/users" / user->pw_name /
                                   "AppData/Roaming/Quirvenc";
    // The stream below creates the file but not the folders above it; text already in the file is
    // replaced whole.
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "Quirvenc.ini") << text;
  }
  // The returned path holds only for a program started in the same folder, as secondStart does
  // when given it. copy_file throws if the copy exists, so call this once per folder.
  std::string relativeGameArgument(const std::string& folder) override {
    std::filesystem::create_directories(folder + "/relatiu");
    std::filesystem::copy_file(WineSession::gameExe(),
                               folder + "/relatiu/joc-relatiu.exe");
    return "relatiu\\joc-relatiu.exe";
  }
  bool bringForward(const std::string& title) override {
    // A lone Ctrl moves nothing (Shift is the demo game's action key).
    return session_.keysTo(title, {"Control_L"});
  }
  std::optional<std::string> message(std::chrono::milliseconds timeout) override {
    std::string text;
    waitUntil(
        [&] {
          RunResult answer = session_.probe({"message", kMainTitle});
          text = answer.out;
          return answer.succeeded();
        },
        timeout);
    return text;
  }
  std::optional<std::string> textAt(ClientPoint at) override {
    RunResult answer =
        session_.probe({"text-at", kMainTitle, std::to_string(session_.toDisplay(at.x)),
                        std::to_string(session_.toDisplay(at.y))});
    // Without a newline find gives npos, and substr keeps the whole answer.
    std::string text = answer.out.substr(0, answer.out.find('\n'));
    return text;
  }
  bool chooseLanguage(int item) override {
    // Win32's first Down lands on the disabled "Actiu", the second on
    // "Llengua".
    std::vector<std::string> keys = {"Down", "Down", "Right"};
    // Right opens the submenu on its first entry, so item counts from 0: item 2 sends Down, Down,
    // Right, Down, Down, Return.
    for (int i = 0; i < item; ++i) keys.push_back("Down");
    keys.push_back("Return");
    return menu(keys);
  }

  // Kept because relaunch() passes through launch() again and must start the game with the same
  // options.
  std::vector<std::string> gameOptions_;
};

// Null means the key dialog did not show in time; the game and its session are then already
// destroyed.
std::unique_ptr<GameSession> startWine(const std::string& test,
                                       const StartOptions& options) {
  auto game = std::make_unique<WineGame>(test, options);
  if (!game->launch(options.keyDialogTitle)) return nullptr;
  return game;
}

}  // namespace

// The order matters: exit-asked falls between F4's press and its release, and exit follows
// Return's press with no release listed.
Build wineBuild() {
  return {
      "Wine",
      startWine,
      {"down Alt", "down F4", "exit-asked", "up F4", "up Alt", "down Return", "exit"}};
}

INSTANTIATE_TEST_SUITE_P(Wine, Scenario, ::testing::Values(wineBuild()), buildName);

}  // namespace e2e
