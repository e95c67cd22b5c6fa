// SPDX-License-Identifier: GPL-3.0-or-later
// What the scenarios both builds share see of a run of Quirvenc on the demo
// game: the Linux build under its own display, or the Windows build under
// wine. Each build answers with its own means (the X server for the Linux
// build, the Windows probe under wine); the scenarios are written once
// against this and run on every build (see Scenarios.cpp).
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "harness/Driver.h"
#include "harness/KeyLog.h"
#include "harness/LayoutPoint.h"
#include "harness/Process.h"
#include "harness/VirtualDisplay.h"

namespace e2e {

struct StartOptions {
  std::vector<std::string> gameOptions;
  // Added to quirvenc's environment (as the sound server's address).
  std::map<std::string, std::string> environment;
  // The key dialog's caption in the language expected.
  std::string keyDialogTitle = "Quines tecles controlen el joc?";
};

class GameSession {
 public:
  virtual ~GameSession() = default;
  virtual Driver& driver() = 0;
  virtual KeyLog& log() = 0;
  // quirvenc itself (under wine: its wine process, which is quirvenc.exe's).
  virtual Process& quirvenc() = 0;

  // Ticks the key dialog's boxes (unticks hold mode when `holdMode` is
  // false), clicks D'acord and waits for the dialog to close.
  virtual bool chooseKeys(const std::vector<std::string>& boxes, bool holdMode) = 0;
  // The screen point the scan rests the pointer on for item k.
  virtual std::optional<ScreenPoint> scanPoint(int item) = 0;
  virtual bool waitForItem(int item, std::chrono::milliseconds timeout) = 0;
  virtual std::string describePointer() = 0;
  // The screen point of a main-window client point given in layout pixels.
  virtual std::optional<ScreenPoint> mainWindowPoint(ClientPoint layoutPixels) = 0;
  // The title of the window in front, as the build's own system has it
  // (under wine, Windows' foreground window).
  virtual std::string foreground() = 0;
  // Opens the main window's pop-up menu and types `keys` into it.
  virtual bool menu(const std::vector<std::string>& keys) = 0;
  // Chooses the pop-up menu's item by its accelerator, the first item where
  // two share it. Qt only highlights an item whose letter is shared and
  // waits for Return; Windows' menu under wine carries the first one out at
  // once, and a Return after it would reach whatever is in front.
  virtual bool menuItem(const std::string& accelerator) = 0;
  // A close request to the main window, then a wait for quirvenc's end.
  virtual bool close(std::chrono::milliseconds timeout) = 0;
  // Starts quirvenc again on the demo game, on the same display with the
  // same settings, and waits for the key dialog titled so.
  virtual bool relaunch(const std::string& keyDialogTitle) = 0;

  // The title of the window holding the X keyboard focus ("" for none).
  std::string focusTitle() { return driver().title(driver().focusWindow()); }
  // Opens the game's pause window with Escape, as a player would.
  virtual void openGamePause() = 0;
  // The demo game and a file, as quirvenc's command line names them.
  virtual std::string gameArgument() = 0;
  virtual std::string fileArgument(const std::string& path) = 0;
  // Another quirvenc for the same user and display, with these arguments,
  // started in `folder` ("" for the test's own).
  virtual Process secondStart(const std::vector<std::string>& arguments,
                              const std::string& folder = "") = 0;
  // Another program's window: the demo game titled so, logging to `log`.
  virtual Process otherWindow(const std::string& title, const std::string& log) = 0;
  // The processes of this session's quirvenc's key guardians.
  virtual std::vector<pid_t> guardians() = 0;
  // The user's settings file: its text ("" for none), and a new one.
  virtual std::string settings() = 0;
  virtual void writeSettings(const std::string& text) = 0;
  // The test's folder, for its own files.
  virtual std::string folder() = 0;
  // A copy of the demo game in `folder`, and its name relative to it.
  virtual std::string relativeGameArgument(const std::string& folder) = 0;
  // Brings the window titled so to the front, as Alt+Tab would.
  virtual bool bringForward(const std::string& title) = 0;
  // Quirvenc's message box text shown within `timeout`; null where the
  // build cannot read one (the Linux build shows none in these scenarios).
  virtual std::optional<std::string> message(std::chrono::milliseconds timeout) = 0;
  // The text of the main window's control at a layout point; null where
  // the build cannot read it from outside.
  virtual std::optional<std::string> textAt(ClientPoint layoutPixels) = 0;
  // Chooses item `item` of the pop-up menu's "Llengua" sub-menu. "Llengua"
  // and its items have no accelerators, so this goes by arrows, as each
  // toolkit moves over the disabled first item.
  virtual bool chooseLanguage(int item) = 0;
};

// One build the scenarios run on: its name and how to start a session.
struct Build {
  std::string name;
  // Starts quirvenc on the demo game and waits for its key dialog; a
  // failure is reported to the test and gives null.
  std::function<std::unique_ptr<GameSession>(const std::string& test,
                                             const StartOptions&)>
      start;
  // What the game's log shows of Quirvenc closing it, Alt+F4 then Return:
  // under wine the game sees F4 too; on Linux the window manager takes
  // Alt+F4 and sends the game a close request.
  std::vector<std::string> exitKeys;
};

}  // namespace e2e
