// SPDX-License-Identifier: GPL-3.0-or-later
// One run of the real quirvenc on the demo game, on a display of the test's
// own, with the helpers the end-to-end tests share: where a control of a
// form sits on the screen (from the window layouts), choosing the keys in
// the key dialog with real clicks, opening the pop-up menu.
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Driver.h"
#include "KeyLog.h"
#include "Process.h"
#include "VirtualDisplay.h"

namespace forms {
struct FormLayout;
}

namespace e2e {

using namespace std::chrono_literals;

// Paths of the programs under test, from the build.
std::string quirvencProgram();
std::string demoGameProgram();
// A fresh folder for one test's files; screenshots go to screenshotPath().
std::string testFolder(const std::string& name);
std::string screenshotPath(const std::string& name);

inline const std::string kMainTitle = "Quirvenc";
inline const std::string kKeyDialogTitle = "Quines tecles controlen el joc?";
inline const std::string kGameTitle = "Joc de prova";

class QuirvencSession {
 public:
  // Starts the display (openbox included), then quirvenc with the demo game
  // on its command line, the game logging to `folder`/keys.log, the
  // settings under `folder`/config. `desktop`: Bare for a server alone,
  // HeadlessMutter for a Wayland session. `program`: another copy of
  // quirvenc to run.
  explicit QuirvencSession(
      const std::string& folder,
      const std::map<std::string, std::string>& environment = {},
      const std::vector<std::string>& gameOptions = {},
      VirtualDisplay::Desktop desktop = VirtualDisplay::Desktop::Openbox,
      const std::string& program = quirvencProgram());
  ~QuirvencSession();

  Driver& driver() { return *driver_; }
  KeyLog& log() { return log_; }
  Process& quirvenc() { return quirvenc_; }
  const std::string& folder() const { return folder_; }
  const std::string& displayName() const { return display_->name(); }
  pid_t quirvencPid() const { return quirvencPid_; }

  // The windows' size the settings give this run (Mida=, in per cent):
  // the points below are the layouts' at that size.
  void setSizePercent(int percent) { sizePercent_ = percent; }
  int sizePercent() const { return sizePercent_; }
  // Layout pixels at the run's size, rounded as the program rounds them.
  int scaled(int layoutPixels) const;

  // The centre of a control on the screen, from the form's layout and the
  // window's client origin.
  ScreenPoint controlCentre(unsigned long window, const forms::FormLayout& layout,
                            const std::string& control);
  void clickControl(unsigned long window, const forms::FormLayout& layout,
                    const std::string& control);
  // The point the scan puts the pointer on for item k.
  ScreenPoint scanPoint(int item);
  // The item whose scan point the pointer is on, or -1.
  int itemUnderPointer();
  // Where the pointer is against the scan points, for failure messages.
  std::string describePointer();
  // Yellow pixels in the caption strip of item k's button.
  int yellowInCaption(int item);
  // Waits until the pointer rests on item `item`'s scan point.
  bool waitForItem(int item, std::chrono::milliseconds timeout);

  // Waits for the key dialog and ticks the named check boxes (and unticks
  // hold mode when `holdMode` is false), then confirms: a click on OK, or
  // the Return key (the dialog's default button).
  enum class Confirm { Click, ReturnKey };
  unsigned long chooseKeys(const std::vector<std::string>& boxes, bool holdMode,
                           Confirm confirm = Confirm::Click);
  // Right-clicks the main window at `at` (client coordinates in layout
  // pixels; by default the information line, away from the buttons) and
  // types `keys` into the menu once it shows, or after `showWithin` (a
  // program busy closing may never show it).
  void menu(const std::vector<std::string>& keys, ScreenPoint at = {100, 70},
            std::chrono::milliseconds showWithin = std::chrono::seconds(5));

  unsigned long mainWindow();
  // Starts quirvenc again as at first (after the first one ended), its
  // output added to the same file.
  void relaunch();
  // What quirvenc runs with: the display, its user's folders.
  const std::map<std::string, std::string>& environment() const { return environment_; }

 private:
  std::string folder_;
  std::unique_ptr<VirtualDisplay> display_;
  std::unique_ptr<Driver> driver_;
  KeyLog log_;
  std::map<std::string, std::string> environment_;
  std::vector<std::string> command_;
  Process quirvenc_;
  pid_t quirvencPid_ = 0;
  int sizePercent_ = 100;
};

// A session in hold mode with the left arrow held down in the demo game
// (the key dialog answered, one switch press); null when it did not get there.
std::unique_ptr<QuirvencSession> holdingLeft(const std::string& name);

}  // namespace e2e
