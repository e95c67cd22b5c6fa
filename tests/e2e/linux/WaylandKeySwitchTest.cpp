// SPDX-License-Identifier: GPL-3.0-or-later
// The key switch under a Wayland session: GNOME's compositor, mutter, run
// headless, with Quirvenc and the demo game on its XWayland. Each press of
// the switch key selects the highlighted item and the game gets the arrow,
// never the switch key.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "harness/Driver.h"
#include "harness/KeyLog.h"
#include "harness/QuirvencSession.h"
#include "harness/SwitchKeyboard.h"
// Xlib last: its macros would rewrite names in the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace e2e {
namespace {

const std::string kWaylandNoticeTitle = "Quirvenc - Wayland";

// The window manager's name, as it announces itself on the root window.
std::string windowManagerName(Display* display) {
  auto windowProperty = [display](Window window, const char* name, Atom type) {
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    std::string value;
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 256,
                           False, type, &actual, &format, &count, &left,
                           &data) == Success &&
        data) {
      value.assign(reinterpret_cast<char*>(data),
                   format == 32 ? count * sizeof(long) : count);
      XFree(data);
    }
    return value;
  };
  const std::string check =
      windowProperty(DefaultRootWindow(display), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
  if (check.size() < sizeof(long)) return {};
  const auto wm = Window(*reinterpret_cast<const long*>(check.data()));
  return windowProperty(wm, "_NET_WM_NAME", XInternAtom(display, "UTF8_STRING", False));
}

TEST(WaylandKeySwitch, UnderHeadlessMutterF13SelectsAndTheGameGetsOnlyTheArrow) {
  const std::string folder = testFolder("WaylandKeySwitch");
  ::mkdir((folder + "/config").c_str(), 0755);
  std::ofstream(folder + "/config/Quirvenc.ini") << "[Opcions]\nCommutadorTecla=F13\n";
  QuirvencSession session(folder, {}, {}, VirtualDisplay::Desktop::HeadlessMutter);
  Driver& x = session.driver();
  // The windows are mutter's to manage: it is the session's compositor.
  ASSERT_EQ(windowManagerName(x.display()), "Mutter");
  // The session is seen as Wayland: the notice comes first; the helper
  // closes it.
  const unsigned long notice = x.waitForWindow(kWaylandNoticeTitle, 20s);
  ASSERT_NE(notice, 0u) << "no Wayland notice: the session was not seen as Wayland";
  x.requestClose(notice);
  ASSERT_TRUE(waitUntil([&] { return x.findWindow(kWaylandNoticeTitle) == 0; }, 5s));

  SwitchKeyboard keyboard(session.displayName());
  ASSERT_TRUE(keyboard.ready()) << "no keyboard of the test's own (X Input 2)";
  keyboard.prepare("F13");
  ASSERT_TRUE(session.chooseKeys({"CheckBoxEsquerra"}, false));
  ASSERT_TRUE(session.waitForItem(2, 5s)) << session.describePointer();
  const std::size_t before = session.log().lines().size();

  for (int press = 0; press < 3; ++press) {
    keyboard.press("F13");
    std::this_thread::sleep_for(80ms);
    keyboard.release("F13");
    std::this_thread::sleep_for(300ms);
  }
  std::this_thread::sleep_for(500ms);

  const std::vector<std::string> after = session.log().linesFrom(before);
  EXPECT_EQ(std::count(after.begin(), after.end(), "down Left"), 3);
  EXPECT_EQ(std::count(after.begin(), after.end(), "up Left"), 3);
  EXPECT_TRUE(std::none_of(after.begin(), after.end(), [](const std::string& line) {
    return line.find("F13") != std::string::npos;
  })) << "the switch key reached the game";
  EXPECT_TRUE(x.keysDown().empty());
}

}  // namespace
}  // namespace e2e
