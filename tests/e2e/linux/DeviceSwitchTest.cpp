// SPDX-License-Identifier: GPL-3.0-or-later
// A whole device as the switch, as far as Xvfb allows: its own "Xvfb
// keyboard" can be floated and attached again (no events can be sent
// through it, so the presses themselves are tested in the behaviour tests).
// The key guardian attaches it again when quirvenc is killed (the server
// would leave it floating). A device that is not plugged in does not stop
// the start.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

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

// quirvenc's child called keyguard (0: none).
pid_t guardianOf(pid_t quirvenc) {
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string pid = entry.path().filename();
    if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
    // getline: a read of a process that has just ended fails quietly.
    std::ifstream in(entry.path() / "stat");
    std::string content;
    std::getline(in, content);
    const auto close = content.rfind(')');
    if (close == std::string::npos || content.find("(keyguard)") == std::string::npos)
      continue;
    char state = 0;
    pid_t parent = 0;
    std::istringstream(content.substr(close + 2)) >> state >> parent;
    if (parent == quirvenc && state != 'Z') return pid_t(std::stoi(pid));
  }
  return 0;
}

TEST(DeviceSwitch, AKilledQuirvencsDeviceIsAttachedAgainByItsGuardian) {
  struct Case {
    const char* name;
    bool guardianKilledFirst;  // the one that attaches it is a new one
  };
  for (const Case& c : {Case{"quirvenc killed", false},
                        Case{"its guardian killed, then quirvenc", true}}) {
    SCOPED_TRACE(c.name);
    QuirvencSession session(
        folderWithOptions("DeviceSwitchKilled", "CommutadorDispositiu=Xvfb keyboard\n"));
    Display* x = session.driver().display();
    ASSERT_TRUE(session.chooseKeys({"CheckBoxEsquerra"}, false));
    ASSERT_TRUE(session.waitForItem(2, 5s));
    ASSERT_EQ(stateOf(x, "Xvfb keyboard").use, XIFloatingSlave);
    const int master = idOf(x, "Virtual core keyboard");
    if (c.guardianKilledFirst) {
      const pid_t first = guardianOf(session.quirvencPid());
      ASSERT_NE(first, 0) << "quirvenc runs without its key guardian";
      ::kill(first, SIGKILL);
      ASSERT_TRUE(waitUntil(
          [&] {
            const pid_t now = guardianOf(session.quirvencPid());
            return now != 0 && now != first;
          },
          3s))
          << "no new guardian took over";
      // It is told what is held as it starts; a moment for that.
      std::this_thread::sleep_for(200ms);
      ASSERT_EQ(stateOf(x, "Xvfb keyboard").use, XIFloatingSlave);
    }

    session.quirvenc().signal(SIGKILL);
    ASSERT_TRUE(session.quirvenc().wait(5s));
    EXPECT_TRUE(waitUntil(
        [&] {
          const DeviceState now = stateOf(x, "Xvfb keyboard");
          return now.use == XISlaveKeyboard && now.attachment == master;
        },
        3s))
        << "the keyboard was left floating";
  }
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
