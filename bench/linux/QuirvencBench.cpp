// SPDX-License-Identifier: GPL-3.0-or-later
// quirvenc-bench: measures the Linux build on an Xvfb display of its own
// with openbox, against the demo game, and prints median and p99 of each
// figure with its goal:
//   - button press on Quirvenc's window to key-down received by the game,
//     beside an XTest key sent straight to the focused game (the raw path)
//     and the ratio of the two; the game's focus losses per selection;
//   - a key switch press (F13, XTest from a keyboard of the bench's own) to
//     key-down received by the game, beside the raw path of the same run;
//   - what raising the game (waiting for _NET_ACTIVE_WINDOW) costs;
//   - scan step regularity at a 100 ms step over 600 steps, and drift;
//     the same with a screen reader's listener on the accessibility bus,
//     and how many of the steps it heard announced;
//   - CPU time over 60 s of scanning with the sound switch on, capturing
//     from a paced PulseAudio source;
//   - finding a window by title among 100 top-level windows;
//   - resident memory; process start to the splash on screen.
// Usage: quirvenc-bench [--quick] [--only guard|lookup|raise|start|press|key|scan|cpu]
//        quirvenc-bench --soak MINUTES
//   --quick: fewer samples and shorter runs; --only: one measurement;
//   --soak: a long run instead (see Soak.h).
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <thread>

#include "GameLog.h"
#include "KeySwitchFigures.h"
#include "ProcessFigures.h"
#include "Soak.h"
#include "bench/common/Figures.h"
#include "harness/Driver.h"
#include "harness/QuirvencSession.h"
#include "harness/SessionBus.h"
#include "harness/SoundServer.h"
#include "harness/TestWindows.h"
#include "harness/VirtualDisplay.h"
#include "resources/layouts/Layouts.h"
// Xlib last: its macros would rewrite names in the headers above.
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>

#include "platform/x11/KeyGuardian.h"
#include "platform/x11/X11Windows.h"

namespace {

using namespace std::chrono_literals;
using bench::Figure;
using Clock = std::chrono::steady_clock;

using bench::cpuSeconds;
using bench::nowMicros;
using bench::residentMegabytes;

// quirvenc on the demo game with the keys chosen and the scan running; a
// second try when the first does not get there (the screen of the failed try
// is kept in its folder).
std::unique_ptr<e2e::QuirvencSession> startGame(
    const std::string& name, const std::map<std::string, std::string>& env,
    const std::vector<std::string>& boxes,
    const std::vector<std::string>& gameOptions = {}) {
  for (int attempt = 1; attempt <= 2; ++attempt) {
    std::string folder = e2e::testFolder(name + "-" + std::to_string(attempt));
    auto session = std::make_unique<e2e::QuirvencSession>(folder, env, gameOptions);
    if (session->chooseKeys(boxes, false) && session->waitForItem(2, 5s)) return session;
    session->driver().screenshotScreen(folder + "/screen.png");
    std::fprintf(stderr, "%s: no scan on try %d (see %s)\n", name.c_str(), attempt,
                 folder.c_str());
  }
  return nullptr;
}

// A switch press on the highlighted movement button, in tap mode, until
// the game reports the key: measured from the moment the click completes
// (the button's release), since a movement acts on a whole click.
// In the same run, the raw path for comparison: an XTest key sent straight
// to the game while it already has the focus. And how often the game lost
// the focus per selection after the first.
void pressToKey(Figure& figure, Figure& raw, Figure& focusLosses, int samples) {
  auto started = startGame("bench-press", {}, {"CheckBoxEsquerra"}, {"--timestamps"});
  if (!started) return;
  e2e::QuirvencSession& session = *started;
  Display* x = session.driver().display();
  std::size_t firstSelection = session.log().lines().size();
  for (int i = 0; i < samples; ++i) {
    std::size_t from = session.log().lines().size();
    XTestFakeButtonEvent(x, 1, True, CurrentTime);
    XSync(x, False);
    std::this_thread::sleep_for(25ms);  // the window manager's focus grab lets go
    double released = nowMicros();
    XTestFakeButtonEvent(x, 1, False, CurrentTime);
    XFlush(x);
    double down = keyDownTime(session.log(), from, 2s);
    if (!std::isnan(down)) figure.samples.push_back((down - released) / 1000.0);
    std::this_thread::sleep_for(120ms);
  }
  // Losses counted from the first selection's key on (the game gets the
  // focus at that first raise).
  auto lines = session.log().linesFrom(firstSelection);
  auto firstKey = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
    return line.rfind("down ", 0) == 0;
  });
  long losses = std::count_if(firstKey, lines.end(), [](const std::string& line) {
    return line.rfind("focus out", 0) == 0;
  });
  focusLosses.samples.push_back(double(losses) / double(std::max(1, samples)));

  KeyCode left = XKeysymToKeycode(x, XStringToKeysym("Left"));
  for (int i = 0; i < samples; ++i) {
    std::size_t from = session.log().lines().size();
    double sent = nowMicros();
    XTestFakeKeyEvent(x, left, True, CurrentTime);
    XFlush(x);
    double down = keyDownTime(session.log(), from, 2s);
    XTestFakeKeyEvent(x, left, False, CurrentTime);
    XSync(x, False);
    if (!std::isnan(down)) raw.samples.push_back((down - sent) / 1000.0);
    std::this_thread::sleep_for(60ms);
  }
}

// Raising one of two windows in turn, until the keys would reach it.
void raiseCost(Figure& figure, int samples) {
  e2e::VirtualDisplay display(true);
  e2e::TestWindows windows(display.name());
  unsigned long a = windows.create("Raise A"), b = windows.create("Raise B");
  Display* x = XOpenDisplay(display.name().c_str());
  desktop::x11::Atoms atoms(x);
  desktop::x11::X11Windows list(x, atoms);
  for (int i = 0; i < samples; ++i) {
    double start = nowMicros();
    bool active = list.activate(i % 2 ? a : b, 100);
    if (active) figure.samples.push_back((nowMicros() - start) / 1000.0);
  }
  XCloseDisplay(x);
}

// 600 steps at 100 ms: each step's distance from its due time, counted from
// the first step; the pointer's arrival on the button marks a step.
// `whileScanning` runs once the step is short, `afterwards` when the steps
// are counted.
void scanRegularity(Figure& deviation, Figure& drift, int steps,
                    const std::map<std::string, std::string>& env = {},
                    const std::function<void()>& whileScanning = {},
                    const std::function<void()>& afterwards = {}) {
  auto started = startGame("bench-scan", env, {"CheckBoxEsquerra", "CheckBoxDreta"});
  if (!started) return;
  e2e::QuirvencSession& session = *started;
  e2e::Driver& driver = session.driver();
  unsigned long main = session.mainWindow();
  // Step length 1 (100 ms): the spin edit's text, typed.
  e2e::ScreenPoint spin =
      session.controlCentre(main, layouts::FormPrincipal, "SpinEditTempsTimer");
  driver.clickAt({spin.x - 8, spin.y});
  for (const char* key : {"End", "BackSpace", "BackSpace", "1", "Tab"})
    driver.tapKey(key);
  std::this_thread::sleep_for(500ms);
  if (whileScanning) whileScanning();

  // Qt takes pointer events through XInput 2, which the server then delivers
  // instead of core events: listen the same way.
  Display* x = XOpenDisplay(session.displayName().c_str());
  unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
  XISetMask(bits, XI_Motion);
  XIEventMask mask{XIAllMasterDevices, int(sizeof bits), bits};
  XISelectEvents(x, main, &mask, 1);
  XSync(x, True);
  std::vector<double> times;
  pollfd fd{ConnectionNumber(x), POLLIN, 0};
  auto deadline = Clock::now() + std::chrono::milliseconds(steps * 100 + 5000);
  while (int(times.size()) < steps + 1 && Clock::now() < deadline) {
    ::poll(&fd, 1, 200);
    while (XPending(x)) {
      XEvent event;
      XNextEvent(x, &event);
      if (event.type == GenericEvent && event.xcookie.evtype == XI_Motion)
        times.push_back(nowMicros());
    }
  }
  XCloseDisplay(x);
  if (afterwards) afterwards();
  if (times.size() < 2) return;
  for (std::size_t k = 1; k < times.size(); ++k) {
    double due = times[0] + double(k) * 100000.0;
    deviation.samples.push_back(std::fabs(times[k] - due) / 1000.0);
  }
  drift.samples.push_back(
      std::fabs(times.back() - times[0] - double(times.size() - 1) * 100000.0) / 1000.0);
}

// The scan's regularity while a screen reader listens on the accessibility
// bus: each step announces the lit button, which must not hold the scan up.
// `heard`: the share of the steps the listener heard.
void scanRegularityWithReader(Figure& deviation, Figure& drift, Figure& heard,
                              int steps) {
  e2e::SessionBus bus;
  if (bus.address().empty()) return;
  std::string output;
  std::thread listener;
  const int seconds = steps / 10 + 3;
  scanRegularity(
      deviation, drift, steps,
      {{"DBUS_SESSION_BUS_ADDRESS", bus.address()},
       {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1"}},
      [&] {
        listener = std::thread([&] {
          output =
              e2e::accessibilityTool(bus, "--focus quirvenc " + std::to_string(seconds));
        });
        std::this_thread::sleep_for(1s);  // the listener registered
      },
      [&] {
        if (listener.joinable()) listener.join();
      });
  if (listener.joinable()) listener.join();
  std::size_t focus = 0;
  for (std::size_t at = output.find("focus|"); at != std::string::npos;
       at = output.find("focus|", at + 1))
    ++focus;
  heard.samples.push_back(double(focus) / double(steps));
}

// Scanning with the sound switch on for `seconds`, capture from a paced
// source; then quirvenc's resident memory.
void cpuAndMemory(Figure& cpu, Figure& memory, Figure& peakMemory, int seconds) {
  e2e::SoundServer sound(e2e::testFolder("bench-sound"));
  auto started = startGame("bench-cpu", sound.clientEnvironment(),
                           {"CheckBoxEsquerra", "CheckBoxDreta"});
  if (!started) return;
  e2e::QuirvencSession& session = *started;
  session.menu({"v", "Return"});  // "Funciona amb veu"
  std::this_thread::sleep_for(1s);
  pid_t pid = session.quirvencPid();
  double before = cpuSeconds(pid);
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  cpu.samples.push_back((cpuSeconds(pid) - before) * 60.0 / seconds);
  memory.samples.push_back(residentMegabytes(pid, "VmRSS:"));
  peakMemory.samples.push_back(residentMegabytes(pid, "VmHWM:"));
}

// Finding a title among 100 top-level windows (a missing title: the whole
// list is read), and for comparison a walk of the whole window tree.
void lookup(Figure& figure, Figure& treeWalk, int samples) {
  e2e::VirtualDisplay display(true);
  e2e::TestWindows windows(display.name());
  for (int i = 0; i < 100; ++i) windows.create("Window number " + std::to_string(i));
  Display* x = XOpenDisplay(display.name().c_str());
  desktop::x11::Atoms atoms(x);
  desktop::x11::X11Windows list(x, atoms);
  for (int i = 0; i < samples; ++i) {
    double start = nowMicros();
    unsigned long found = list.find("joc de prova");
    figure.samples.push_back((nowMicros() - start) / 1000.0);
    if (found) std::fprintf(stderr, "lookup found a window it should not\n");
  }
  std::function<void(Window)> walk = [&](Window window) {
    list.title(window);
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    if (XQueryTree(x, window, &root, &parent, &children, &count)) {
      for (unsigned i = 0; i < count; ++i) walk(children[i]);
      if (children) XFree(children);
    }
  };
  for (int i = 0; i < 10; ++i) {
    double start = nowMicros();
    walk(DefaultRootWindow(x));
    treeWalk.samples.push_back((nowMicros() - start) / 1000.0);
  }
  XCloseDisplay(x);
}

// What telling the key guardian of one key event adds to the key path: one
// socket send, timed one by one against a live guardian (the build's own
// keyguard, beside quirvenc).
void guardianCost(Figure& figure, int samples) {
  e2e::VirtualDisplay display(false);
  bool lost = false;
  desktop::x11::KeyGuardian guardian(
      desktop::x11::keyGuardProgramFor(e2e::quirvencProgram()), display.name(),
      [&lost] { lost = true; });
  if (lost) throw std::runtime_error("the key guardian did not start");
  for (int i = 0; i < samples; ++i) {
    bool down = i % 2 == 0;
    double start = nowMicros();
    if (down)
      guardian.pressed(200);
    else
      guardian.released(200);
    figure.samples.push_back(nowMicros() - start);
    if (i % 100 == 99) std::this_thread::sleep_for(1ms);  // as keys come, not in a burst
  }
}

// Quirvenc killed (SIGKILL) while it holds the left arrow in hold mode,
// until the game receives the key-up its guardian sends.
void killToKeyUp(Figure& figure, int runs) {
  for (int run = 0; run < runs; ++run) {
    e2e::QuirvencSession session(e2e::testFolder("bench-kill"), {}, {"--timestamps"});
    if (!session.chooseKeys({"CheckBoxEsquerra"}, true) || !session.waitForItem(2, 5s))
      continue;
    session.driver().click();
    if (std::isnan(keyDownTime(session.log(), 0, 3s))) continue;
    std::size_t from = session.log().lines().size();
    double killed = nowMicros();
    session.quirvenc().signal(SIGKILL);
    double up = keyDownTime(session.log(), from, 3s, "up");
    if (!std::isnan(up)) figure.samples.push_back((up - killed) / 1000.0);
  }
}

// From starting the process to the splash (the credits box) on screen.
void startToSplash(Figure& figure, int runs) {
  e2e::VirtualDisplay display(true);
  e2e::Driver driver(display.name());
  Display* x = driver.display();
  XSelectInput(x, DefaultRootWindow(x), PropertyChangeMask | SubstructureNotifyMask);
  std::string folder = e2e::testFolder("bench-start");
  for (int run = 0; run < runs; ++run) {
    XSync(x, True);
    double start = nowMicros();
    e2e::Process quirvenc({e2e::quirvencProgram()},
                          {{"DISPLAY", display.name()},
                           {"XDG_CONFIG_HOME", folder},
                           {"XDG_RUNTIME_DIR", folder}},
                          folder + "/quirvenc.log");
    double shown = NAN;
    pollfd fd{ConnectionNumber(x), POLLIN, 0};
    while (std::isnan(shown) && nowMicros() - start < 10e6) {
      ::poll(&fd, 1, 50);
      bool changed = false;
      while (XPending(x)) {
        XEvent event;
        XNextEvent(x, &event);
        changed = true;
      }
      if (changed && driver.findWindow("Parlant de...")) shown = nowMicros();
    }
    if (!std::isnan(shown)) figure.samples.push_back((shown - start) / 1000.0);
    quirvenc.stop();
  }
}

}  // namespace

int main(int argc, char** argv) {
  bool quick = false;
  std::string only;
  int soakMinutes = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--quick") == 0) quick = true;
    if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc) only = argv[++i];
    if (std::strcmp(argv[i], "--soak") == 0 && i + 1 < argc)
      soakMinutes = std::atoi(argv[++i]);
  }
  if (soakMinutes > 0) {
    try {
      return bench::soak(soakMinutes, stdout) ? 0 : 3;
    } catch (const std::exception& error) {
      std::fprintf(stderr, "quirvenc-bench: %s\n", error.what());
      return 1;
    }
  }
  auto wanted = [&](const char* name) { return only.empty() || only == name; };
  Figure press{"button press to key-down in the game", "ms", {}, 1.0, 3};
  Figure raw{"raw: XTest key to the focused game, to key-down", "ms", {}};
  Figure ratio{"ratio of the two medians (press / raw)", "x", {}, 8, -1};
  Figure keySwitch{"key switch press (XTest) to key-down in the game", "ms", {}};
  Figure keyRaw{"raw: XTest key to the focused game, same run", "ms", {}};
  Figure keyRatio{"ratio of the two medians (key switch / raw)", "x", {}, 2, -1};
  Figure losses{"game's focus losses", "per selection", {}, 0, 0};
  Figure raise{"raise: until the window has the input focus", "ms", {}};
  Figure deviation{"scan step deviation from due time, 100 ms step", "ms", {}, -1, 2};
  Figure drift{"scan drift over the run (last step)", "ms", {}, 2, 2};
  Figure readerDeviation{"the same, a screen reader listening", "ms", {}, -1, 2};
  Figure readerDrift{"scan drift, a screen reader listening", "ms", {}, 2, 2};
  Figure readerHeard{"steps the screen reader heard announced", "share", {}};
  Figure cpu{"CPU time per 60 s scanning, sound switch on", "s", {}, 0.3, 0.3};
  Figure rss{"resident memory after that", "MB", {}, 50, 50};
  Figure peak{"peak resident memory", "MB", {}, 50, 50};
  Figure find{"find a title among 100 windows (client list)", "ms", {}, 5, 5};
  Figure walk{"for comparison: walk of the whole window tree", "ms", {}};
  Figure splash{"process start to the splash on screen", "ms", {}, 300, 300};
  Figure guard{"telling the key guardian of a key event", "us", {}};
  Figure killed{"SIGKILL with a key held to its key-up in the game", "ms", {}};
  try {
    if (wanted("guard")) guardianCost(guard, quick ? 2000 : 20000);
    if (wanted("guard")) killToKeyUp(killed, quick ? 2 : 5);
    if (wanted("lookup")) lookup(find, walk, quick ? 50 : 300);
    if (wanted("raise")) raiseCost(raise, quick ? 50 : 300);
    if (wanted("start")) startToSplash(splash, quick ? 3 : 15);
    if (wanted("press")) {
      pressToKey(press, raw, losses, quick ? 30 : 200);
      if (!press.samples.empty() && !raw.samples.empty())
        ratio.samples.push_back(press.median() / raw.median());
    }
    if (wanted("key")) {
      bench::keySwitchToKey(keySwitch, keyRaw, quick ? 30 : 200);
      if (!keySwitch.samples.empty() && !keyRaw.samples.empty())
        keyRatio.samples.push_back(keySwitch.median() / keyRaw.median());
    }
    if (wanted("scan")) scanRegularity(deviation, drift, quick ? 100 : 600);
    if (wanted("scan"))
      scanRegularityWithReader(readerDeviation, readerDrift, readerHeard,
                               quick ? 100 : 600);
    if (wanted("cpu")) cpuAndMemory(cpu, rss, peak, quick ? 15 : 60);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "quirvenc-bench: %s\n", error.what());
    return 1;
  }
  std::vector<const Figure*> all = {&press,
                                    &raw,
                                    &ratio,
                                    &keySwitch,
                                    &keyRaw,
                                    &keyRatio,
                                    &losses,
                                    &raise,
                                    &deviation,
                                    &drift,
                                    &readerDeviation,
                                    &readerDrift,
                                    &readerHeard,
                                    &cpu,
                                    &rss,
                                    &peak,
                                    &find,
                                    &walk,
                                    &splash,
                                    &guard,
                                    &killed};
  std::fputs(bench::report(all).c_str(), stdout);
  return bench::exitStatus(all);
}
