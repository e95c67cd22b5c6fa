// SPDX-License-Identifier: GPL-3.0-or-later
#include "QuirvencSession.h"

#include <sys/stat.h>

#include <cstdlib>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

#include "LayoutPoint.h"
#include "resources/layouts/Layouts.h"

#ifndef QUIRVENC_BINARY_DIR
#error "QUIRVENC_BINARY_DIR must name the build folder"
#endif

namespace e2e {

std::string quirvencProgram() {
  return QUIRVENC_BINARY_DIR "/entry/linux/quirvenc";
}
std::string demoGameProgram() {
  return QUIRVENC_BINARY_DIR "/demo-game/linux/quirvenc-demo-game";
}

std::string testFolder(const std::string& name) {
  std::string folder = QUIRVENC_BINARY_DIR "/tests/e2e/linux/runs/" + name;
  std::system(("rm -rf '" + folder + "' && mkdir -p '" + folder + "'").c_str());
  return folder;
}

std::string screenshotPath(const std::string& name) {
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
  env.insert({{"XDG_CONFIG_HOME", folder + "/config"},
              {"XDG_RUNTIME_DIR", folder},
              {"QT_QPA_PLATFORM", "xcb"}});
  for (const auto& [key, value] : environment) env[key] = value;
  std::vector<std::string> command = {program, demoGameProgram(), "--log", log_.path()};
  command.insert(command.end(), gameOptions.begin(), gameOptions.end());
  quirvenc_ = Process(command, env, folder + "/quirvenc.log");
  quirvencPid_ = quirvenc_.pid();
}

QuirvencSession::~QuirvencSession() {
  if (::testing::Test::HasFailure())
    driver_->screenshotScreen(folder_ + "/screen-at-failure.png");
  quirvenc_.stop();
  driver_.reset();
  display_.reset();  // the game goes with its display
}

unsigned long QuirvencSession::mainWindow() {
  return driver_->findWindow(kMainTitle);
}

ScreenPoint QuirvencSession::controlCentre(unsigned long window,
                                           const forms::FormLayout& layout,
                                           const std::string& control) {
  ClientPoint centre = controlCentreInClient(layout, control);
  ScreenPoint origin = driver_->clientOrigin(window);
  return {origin.x + centre.x, origin.y + centre.y};
}

void QuirvencSession::clickControl(unsigned long window, const forms::FormLayout& layout,
                                   const std::string& control) {
  driver_->clickAt(controlCentre(window, layout, control));
}

ScreenPoint QuirvencSession::scanPoint(int item) {
  ScreenPoint origin = driver_->clientOrigin(mainWindow());
  return {origin.x + 57 * item + 28, origin.y + 15};
}

int QuirvencSession::itemUnderPointer() {
  ScreenPoint at = driver_->pointer();
  for (int item = 0; item <= 6; ++item) {
    ScreenPoint expected = scanPoint(item);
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
  // The caption stands in the top part of the 57 x 57 button.
  return driver_->countYellowPixels(mainWindow(), 56 * item + 3, 3, 51, 22);
}

bool QuirvencSession::waitForItem(int item, std::chrono::milliseconds timeout) {
  return waitUntil([&] { return itemUnderPointer() == item; }, timeout);
}

unsigned long QuirvencSession::chooseKeys(const std::vector<std::string>& boxes,
                                          bool holdMode, Confirm confirm) {
  unsigned long dialog = driver_->waitForWindow(kKeyDialogTitle, 20s);
  if (!dialog) return 0;
  std::this_thread::sleep_for(300ms);  // let the window manager settle it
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

void QuirvencSession::menu(const std::vector<std::string>& keys, ScreenPoint at) {
  ScreenPoint origin = driver_->clientOrigin(mainWindow());
  driver_->clickAt({origin.x + at.x, origin.y + at.y}, 3);
  std::this_thread::sleep_for(300ms);
  for (const std::string& key : keys) {
    driver_->tapKey(key);
    std::this_thread::sleep_for(60ms);
  }
}

std::unique_ptr<QuirvencSession> holdingLeft(const std::string& name) {
  auto session = std::make_unique<QuirvencSession>(testFolder(name));
  if (!session->chooseKeys({"CheckBoxEsquerra"}, true)) return nullptr;
  if (!session->waitForItem(2, std::chrono::seconds(5))) return nullptr;
  session->driver().click();
  if (!session->log().waitFor("down Left", std::chrono::seconds(3))) return nullptr;
  return session;
}

}  // namespace e2e
