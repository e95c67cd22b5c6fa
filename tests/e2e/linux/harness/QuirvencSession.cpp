// SPDX-License-Identifier: GPL-3.0-or-later
#include "QuirvencSession.h"

#include <sys/stat.h>

#include <cstdlib>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

#include "LayoutPoint.h"
#include "forms/SizeScale.h"
#include "resources/layouts/Layouts.h"
#include "resources/layouts/ScanPoint.h"

#ifndef QUIRVENC_BINARY_DIR
#error "QUIRVENC_BINARY_DIR must name the build folder"
#endif

namespace e2e {

// Runs the program under test on a private display and turns layout coordinates into screen points
// for clicks and pointer checks. The constructor brings up the display, then the driver that
// connects to it, then the process; the destructor takes them down in the opposite order. Screen
// positions add the window's current client origin to layout pixels scaled by sizePercent_, so
// that percentage has to match the run's settings before a position is asked for. holdingLeft()
// chains the helpers into a session that is ready for use.
std::string quirvencProgram() {
  return QUIRVENC_BINARY_DIR "/entry/linux/quirvenc";
}
std::string demoGameProgram() {
  return QUIRVENC_BINARY_DIR "/demo-game/linux/quirvenc-demo-game";
}

// Deletes the folder before making it again, so files of an earlier run under this name are gone,
// and two sessions alive at once need different names.
std::string testFolder(const std::string& name) {
  std::string folder = QUIRVENC_BINARY_DIR "/tests/e2e/linux/runs/" + name;
  std::system(("rm -rf '" + folder + "' && mkdir -p '" + folder + "'").c_str());
  return folder;
}

std::string screenshotPath(const std::string& name) {
  // mkdir makes only this last level; the parent is one that testFolder() creates with mkdir -p.
  // When the folder is already there the call fails and changes nothing.
  std::string folder = QUIRVENC_BINARY_DIR "/tests/e2e/linux/screenshots";
  ::mkdir(folder.c_str(), 0755);
  return folder + "/" + name + ".png";
}

QuirvencSession::QuirvencSession(const std::string& folder,
                                 const std::map<std::string, std::string>& environment,
                                 const std::vector<std::string>& gameOptions,
                                 VirtualDisplay::Desktop desktop,
                                 const std::string& program)
    : folder_(folder), log_(folder + "/keys.log") {
  display_ = std::make_unique<VirtualDisplay>(desktop);
  driver_ = std::make_unique<Driver>(display_->name());
  std::map<std::string, std::string> env = display_->environment();
  // insert() keeps a key that is already present, so a value from the display wins over these
  // three. The loop after it assigns, so the caller's values win over both: a QT_QPA_PLATFORM
  // passed in replaces "xcb".
  env.insert({{"XDG_CONFIG_HOME", folder + "/config"},
              {"XDG_RUNTIME_DIR", folder},
              {"QT_QPA_PLATFORM", "xcb"}});
  for (const auto& [key, value] : environment) env[key] = value;
  environment_ = env;
  // Kept in a member, like the environment, because relaunch() starts the same command again. The
  // game's path and options follow the program as its arguments.
  command_ = {program, demoGameProgram(), "--log", log_.path()};
  command_.insert(command_.end(), gameOptions.begin(), gameOptions.end());
  relaunch();
}

void QuirvencSession::relaunch() {
  quirvenc_ = Process(command_, environment_, folder_ + "/quirvenc.log");
  quirvencPid_ = quirvenc_.pid();
}

QuirvencSession::~QuirvencSession() {
  // Taken before anything stops, while the windows are still on the screen. HasFailure() covers
  // the whole current test, so a failure from before this session counts too.
  if (::testing::Test::HasFailure())
    driver_->screenshotScreen(folder_ + "/screen-at-failure.png");
  // The process and the driver both use the display, so it is the last to go.
  quirvenc_.stop();
  driver_.reset();
  display_.reset();  // the game goes with its display
}

unsigned long QuirvencSession::mainWindow() {
  return driver_->findWindow(kMainTitle);
}

int QuirvencSession::scaled(int layoutPixels) const {
  return forms::scaledBy(layoutPixels, sizePercent_);
}

ScreenPoint QuirvencSession::controlCentre(unsigned long window,
                                           const forms::FormLayout& layout,
                                           const std::string& control) {
  // The size is already applied to this point, so only the window's origin is added; scaling it
  // again would shift the click.
  ClientPoint centre = controlCentreInClient(layout, control, sizePercent_);
  ScreenPoint origin = driver_->clientOrigin(window);
  return {origin.x + centre.x, origin.y + centre.y};
}

void QuirvencSession::clickControl(unsigned long window, const forms::FormLayout& layout,
                                   const std::string& control) {
  driver_->clickAt(controlCentre(window, layout, control));
}

// The origin is read on each call, so the result follows a window that has moved. With the origin
// at x 10 and a size of 150 per cent, layout x 40 becomes 10 + 60 = 70.
ScreenPoint QuirvencSession::scanPoint(int item) {
  ScreenPoint origin = driver_->clientOrigin(mainWindow());
  ClientPoint point = scanPointInClient(item);
  return {origin.x + scaled(point.x), origin.y + scaled(point.y)};
}

int QuirvencSession::itemUnderPointer() {
  ScreenPoint at = driver_->pointer();
  for (int item = 0; item <= 6; ++item) {
    ScreenPoint expected = scanPoint(item);
    // The match is exact: a pointer one pixel off every scan point gives -1.
    if (at.x == expected.x && at.y == expected.y) return item;
  }
  return -1;
}

std::string QuirvencSession::describePointer() {
  ScreenPoint at = driver_->pointer();
  ScreenPoint origin = driver_->clientOrigin(mainWindow());
  return "pointer at " + std::to_string(at.x) + "," + std::to_string(at.y) +
         "; main window client origin " + std::to_string(origin.x) + "," +
         std::to_string(origin.y);
}

int QuirvencSession::yellowInCaption(int item) {
  // The caption stands in the top part of the button, inside its 3-pixel
  // edge.
  const ClientRect button = controlRectInClient(
      layouts::FormPrincipal, std::string(layouts::kScanButtons.at(std::size_t(item))));
  // The width and height are differences of scaled edges, not scaled differences, so the far edges
  // land where scaled() rounds them. At 100 per cent a button whose top is 10 is counted from y 13
  // up to 35, 22 rows.
  const int left = scaled(button.left + 3), top = scaled(button.top + 3);
  return driver_->countYellowPixels(mainWindow(), left, top,
                                    scaled(button.right - 3) - left,
                                    scaled(button.top + 25) - top);
}

// One matching reading is enough; nothing checks that the pointer stays there afterwards.
bool QuirvencSession::waitForItem(int item, std::chrono::milliseconds timeout) {
  return waitUntil([&] { return itemUnderPointer() == item; }, timeout);
}

// Returns the dialog's window, or 0 when none shows within 20 seconds. It does not wait for the
// dialog to close after confirming.
unsigned long QuirvencSession::chooseKeys(const std::vector<std::string>& boxes,
                                          bool holdMode, Confirm confirm) {
  unsigned long dialog = driver_->waitForWindow(kKeyDialogTitle, 20s);
  if (!dialog) return 0;
  std::this_thread::sleep_for(300ms);  // let the window manager settle it
  // A click toggles a check box, so the boxes named here must start unticked, and naming one twice
  // would untick it again. Hold mode is the reverse: it starts ticked and is clicked only to turn
  // it off.
  for (const std::string& box : boxes)
    clickControl(dialog, layouts::FormQuinesTeclesControlanElJoc, box);
  if (!holdMode)
    clickControl(dialog, layouts::FormQuinesTeclesControlanElJoc, "CheckBoxBotoPara");
  if (confirm == Confirm::ReturnKey)
    driver_->tapKey("Return");
  else
    clickControl(dialog, layouts::FormQuinesTeclesControlanElJoc, "BitBtn2");
  return dialog;
}

void QuirvencSession::menu(const std::vector<std::string>& keys, ScreenPoint at,
                           std::chrono::milliseconds showWithin) {
  ScreenPoint origin = driver_->clientOrigin(mainWindow());
  // Counted before the click, so the wait needs one popup more than now and those counted earlier
  // cannot end it. The wait's result is not used: after a time-out the keys are still sent.
  const int popups = driver_->popupsShown();
  driver_->clickAt({origin.x + scaled(at.x), origin.y + scaled(at.y)}, 3);
  // The keys go to the menu only once it is up: a busy machine takes a
  // while to show it, and a key before that reaches the game.
  waitUntil([&] { return driver_->popupsShown() > popups; }, showWithin);
  std::this_thread::sleep_for(300ms);
  for (const std::string& key : keys) {
    driver_->tapKey(key);
    std::this_thread::sleep_for(60ms);
  }
}

// Each step waits for the effect of the one before: the dialog is answered, the pointer reaches
// item 2, the click is made, and the game logs the key. Returning null destroys the session, which
// ends its processes and display.
std::unique_ptr<QuirvencSession> holdingLeft(const std::string& name) {
  auto session = std::make_unique<QuirvencSession>(testFolder(name));
  if (!session->chooseKeys({"CheckBoxEsquerra"}, true)) return nullptr;
  if (!session->waitForItem(2, std::chrono::seconds(5))) return nullptr;
  session->driver().click();
  if (!session->log().waitFor("down Left", std::chrono::seconds(3))) return nullptr;
  return session;
}

}  // namespace e2e
