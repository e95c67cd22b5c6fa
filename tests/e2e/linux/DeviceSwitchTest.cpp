// SPDX-License-Identifier: GPL-3.0-or-later
// A whole device as the switch, as far as Xvfb allows: its own "Xvfb
// keyboard" can be floated and attached again (no events can be sent
// through it, so the presses themselves are tested in the behaviour tests).
// A device that is not plugged in does not stop the start.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <string>

#include "harness/Driver.h"
#include "harness/Process.h"
#include "harness/QuirvencSession.h"
// Xlib last: its macros would rewrite names in the headers above.
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

namespace e2e {
namespace {

using namespace std::chrono_literals;

std::string folderWithOptions(const std::string& name, const std::string& options) {
  const std::string folder = testFolder(name);
  ::mkdir((folder + "/config").c_str(), 0755);
  std::ofstream(folder + "/config/Quirvenc.ini") << "[Opcions]\n" << options;
  return folder;
}

struct DeviceState {
  int use = -1;  // XISlaveKeyboard, XIFloatingSlave...; -1 when not there
  int attachment = -1;
};

DeviceState stateOf(Display* display, const std::string& name) {
  DeviceState state;
  int count = 0;
  XIDeviceInfo* devices = XIQueryDevice(display, XIAllDevices, &count);
  for (int i = 0; i < count; ++i)
    if (name == devices[i].name) state = {devices[i].use, devices[i].attachment};
  XIFreeDeviceInfo(devices);
  return state;
}

int idOf(Display* display, const std::string& name) {
  int id = -1;
  int count = 0;
  XIDeviceInfo* devices = XIQueryDevice(display, XIAllDevices, &count);
  for (int i = 0; i < count; ++i)
    if (name == devices[i].name) id = devices[i].deviceid;
  XIFreeDeviceInfo(devices);
  return id;
}

TEST(DeviceSwitch, TheDeviceIsFloatedWhileQuirvencRunsAndAttachedAgainAtExit) {
  QuirvencSession session(
      folderWithOptions("DeviceSwitchFloat", "CommutadorDispositiu=Xvfb keyboard\n"));
  Display* x = session.driver().display();
  ASSERT_TRUE(session.chooseKeys({"CheckBoxEsquerra"}, false));
  ASSERT_TRUE(session.waitForItem(2, 5s));
  EXPECT_EQ(stateOf(x, "Xvfb keyboard").use, XIFloatingSlave);
  const int master = idOf(x, "Virtual core keyboard");

  session.menu({"s"});  // "Sortir"
  auto status = session.quirvenc().wait(20s);
  ASSERT_TRUE(status) << "quirvenc did not end";
  const DeviceState after = stateOf(x, "Xvfb keyboard");
  EXPECT_EQ(after.use, XISlaveKeyboard) << "the device was left floating";
  EXPECT_EQ(after.attachment, master);
}

TEST(DeviceSwitch, ADeviceNotPluggedInStartsNormallyAndTheKeyboardStays) {
  QuirvencSession session(folderWithOptions("DeviceSwitchMissing",
                                            "CommutadorDispositiu=Commutador absent\n"));
  ASSERT_TRUE(session.chooseKeys({"CheckBoxEsquerra"}, false));
  ASSERT_TRUE(session.waitForItem(2, 5s));
  EXPECT_EQ(stateOf(session.driver().display(), "Xvfb keyboard").use, XISlaveKeyboard);
}

}  // namespace
}  // namespace e2e
