// SPDX-License-Identifier: GPL-3.0-or-later
// One run of the Windows build under wine, on a display of the test's own:
// quirvenc.exe on the Windows demo game (or another program), in the wine
// prefix the wine tests share or a fresh one, driven with real X input like
// the Linux build. Wine's windows are ordinary X windows, so the Driver
// clicks and types at them; what only Windows knows (the foreground window,
// a control's text, client coordinates) comes from quirvenc-probe.exe,
// run under wine. Layout pixels (96 DPI) are scaled to the prefix's DPI.
// A failing test gets the report of what was left: quirvenc.exe's output
// with wine's error lines, the probe's failures, wine's programs in the
// prefix, the windows shown and the game's log.
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Driver.h"
#include "KeyLog.h"
#include "LayoutPoint.h"
#include "Process.h"
#include "Run.h"
#include "VirtualDisplay.h"

namespace forms {
struct FormLayout;
}

namespace e2e {

using namespace std::chrono_literals;

struct WineOptions {
  // A prefix of the test's own, made afresh in its folder; otherwise the
  // one the wine tests share (made once, by the same script).
  bool freshPrefix = false;
  // Added to the environment of every wine program (as PULSE_SERVER).
  std::map<std::string, std::string> environment;
  // The Unix locale wine runs in: it reads command lines and X texts by it.
  std::string locale = "C.UTF-8";
  // More WINEDLLOVERRIDES entries ("name=d;...").
  std::string extraDllOverrides;
  // The prefix's DPI (LogPixels), which layout pixels are scaled to; other
  // than 96 only in a fresh prefix, where the session sets it.
  int dpi = 96;
  // The windows' size (the option Mida, in the settings the test writes),
  // which layout pixels are scaled to on top of the DPI.
  int sizePercent = 100;
  VirtualDisplay::Desktop desktop = VirtualDisplay::Desktop::Openbox;
};

class WineSession {
 public:
  // Starts the display and makes the prefix ready (a shared prefix loses
  // the settings files earlier tests left); starts no program.
  explicit WineSession(const std::string& folder, WineOptions options = {});
  ~WineSession();
  WineSession(const WineSession&) = delete;
  WineSession& operator=(const WineSession&) = delete;

  // The Windows build (QUIRVENC_WINDOWS_BUILD) and its programs.
  static std::string windowsBuild();
  static std::string quirvencExe();
  static std::string gameExe();
  static std::string probeExe();
  static std::string keyguardExe();
  // The Windows path of a Unix one (Z: is the Unix root).
  static std::string windowsPath(const std::string& unixPath);

  Driver& driver() { return *driver_; }
  KeyLog& log() { return log_; }
  Process& quirvenc() { return quirvenc_; }
  const std::string& folder() const { return folder_; }
  const std::string& prefix() const { return prefix_; }
  const std::string& displayName() const { return display_->name(); }
  // What a wine program of this session runs with (DISPLAY, WINEPREFIX...).
  std::map<std::string, std::string> environment() const;

  // Starts quirvenc.exe with these arguments, its output and wine's error
  // lines added to `folder`/quirvenc.out, and goes on.
  void launch(const std::vector<std::string>& arguments);
  // The same on the demo game, logging to `folder`/KEYS.LOG.
  void launchOnGame(const std::vector<std::string>& gameOptions = {});
  // Waits for the key dialog titled so; false (with quirvenc.exe's end in
  // the report) when it does not come or quirvenc.exe ended first.
  bool waitForKeyDialog(const std::string& title,
                        std::chrono::milliseconds timeout = 30s);
  // launchOnGame() and a wait of up to 120 s (a loaded machine's first
  // start in a prefix) for the Catalan key dialog.
  bool startOnGame();
  // A Windows program run under wine to its end.
  RunResult wine(const std::vector<std::string>& arguments,
                 std::chrono::milliseconds timeout = 60s);

  // quirvenc-probe.exe's answer (see Probe.cpp); its failures are kept for
  // the report.
  RunResult probe(const std::vector<std::string>& arguments);
  bool shown(const std::string& title);
  std::string foreground();
  // The screen point of a client point given in layout pixels.
  std::optional<ScreenPoint> clientPoint(const std::string& title,
                                         ClientPoint layoutPixels);
  // Layout pixels on the display, at the prefix's DPI and the windows' size.
  int toDisplay(int layoutPixels) const;
  // The centre of a control from its form's layout, and a click on it.
  std::optional<ScreenPoint> controlCentre(const std::string& title,
                                           const forms::FormLayout& layout,
                                           const std::string& control);
  bool clickControl(const std::string& title, const forms::FormLayout& layout,
                    const std::string& control);
  // Activates the X window titled so (as a click on it would), then types
  // the keys into it through XTest, as a keyboard does.
  bool keysTo(const std::string& title, const std::vector<std::string>& keys);
  // Escape typed into the dialog titled so, and a wait for it to close;
  // false (the failure reported) when it stays.
  bool cancel(const std::string& title);

  // The key dialog: ticks the boxes (and unticks hold mode when `holdMode`
  // is false), clicks D'acord and waits for the dialog to close.
  bool chooseKeys(const std::vector<std::string>& boxes, bool holdMode);
  // The scan point of item k on the screen, the item the pointer rests on
  // (-1 for none), and a wait for the pointer to rest on item k.
  std::optional<ScreenPoint> scanPoint(int item);
  int itemUnderPointer();
  bool waitForItem(int item, std::chrono::milliseconds timeout);
  std::string describePointer();
  // Opens the main window's pop-up menu with a right click on its free
  // area and types `keys` into it (accelerators, arrows, Return).
  bool menu(const std::vector<std::string>& keys);
  // Chooses the first pop-up menu item with this accelerator. A letter two
  // items share only highlights the first on Windows, where Return carries
  // it out; wine carries it out at once, and a Return then would answer
  // the window it opened. So Return goes only to a menu still open.
  bool menuItem(const std::string& accelerator);
  // A close request to the main window, then a wait for quirvenc.exe's end.
  bool close(std::chrono::milliseconds timeout = 10s);

  // The user's settings file (%APPDATA%\Quirvenc\Quirvenc.ini) and the one
  // an older version left in the Windows folder.
  std::string userSettingsFile() const;
  std::string windowsSettingsFile() const;
  void removeSettings();
  // Writes the user's settings file with one section ("Opcions") of these
  // lines ("Name=value" each, no line ends); false when the prefix has no
  // user folder for it.
  bool writeSettings(const std::string& section, const std::vector<std::string>& lines);

  // What was left, for a failed test.
  std::string report();

 private:
  // LogPixels in a fresh prefix, before any program of the test runs.
  void setPrefixDpi();

  std::string folder_;
  WineOptions options_;
  std::string prefix_;
  std::unique_ptr<VirtualDisplay> display_;
  std::unique_ptr<Driver> driver_;
  KeyLog log_;
  Process quirvenc_;
};

}  // namespace e2e
