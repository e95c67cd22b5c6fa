// SPDX-License-Identifier: GPL-3.0-or-later
#include "KeySwitchFigures.h"

#include <sys/stat.h>

#include <cmath>
#include <fstream>
#include <thread>

#include "GameLog.h"
#include "ProcessFigures.h"
#include "harness/Driver.h"
#include "harness/QuirvencSession.h"
#include "harness/SwitchKeyboard.h"
// Xlib last: its macros would rewrite names in the headers above.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace bench {

using namespace std::chrono_literals;

// Runs two latency loops one after the other in a single session, so both figures share the same
// game and display. Each pass notes the log's length, takes the time, sends a press and waits up
// to two seconds for the game's stamped line. A press without such a line adds no sample, so a
// figure may end with fewer than asked; a failed start adds none.
void keySwitchToKey(Figure& keySwitch, Figure& raw, int samples) {
  const std::string folder = e2e::testFolder("bench-key-switch");
  ::mkdir((folder + "/config").c_str(), 0755);
  // Written before the session starts on this folder, so the switch key is already set.
  std::ofstream(folder + "/config/Quirvenc.ini") << "[Opcions]\nCommutadorTecla=F13\n";
  e2e::QuirvencSession session(folder, {}, {"--timestamps"});
  e2e::SwitchKeyboard keyboard(session.displayName());
  keyboard.prepare("F13");
  if (!keyboard.ready() || !session.chooseKeys({"CheckBoxEsquerra"}, false) ||
      !session.waitForItem(2, 5s)) {
    std::fprintf(stderr, "key switch: no scan (see %s)\n", folder.c_str());
    return;
  }
  for (int i = 0; i < samples; ++i) {
    // Taken before the press, so an earlier key-down cannot be matched.
    const std::size_t from = session.log().lines().size();
    const double sent = nowMicros();
    keyboard.press("F13");
    const double down = keyDownTime(session.log(), from, 2s);
    keyboard.release("F13");
    // Microseconds to milliseconds: a difference of 2500 is stored as 2.5.
    if (!std::isnan(down)) keySwitch.samples.push_back((down - sent) / 1000.0);
    std::this_thread::sleep_for(60ms);
  }
  Display* x = session.driver().display();
  const KeyCode left = XKeysymToKeycode(x, XStringToKeysym("Left"));
  for (int i = 0; i < samples; ++i) {
    const std::size_t from = session.log().lines().size();
    const double sent = nowMicros();
    XTestFakeKeyEvent(x, left, True, CurrentTime);
    // Flushed without waiting for the server's reply, which would delay the wait for the key.
    XFlush(x);
    const double down = keyDownTime(session.log(), from, 2s);
    XTestFakeKeyEvent(x, left, False, CurrentTime);
    XSync(x, False);
    if (!std::isnan(down)) raw.samples.push_back((down - sent) / 1000.0);
    std::this_thread::sleep_for(60ms);
  }
}

}  // namespace bench
