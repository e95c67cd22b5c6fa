// SPDX-License-Identifier: GPL-3.0-or-later
// The X11 desktop services against a real X server, with openbox and
// without a window manager: window lookup and listing, visibility, restore,
// activation that has taken effect when the call returns, XTest keys, the
// pointer, launching, the settings file and waveform input on ALSA.
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>
#include <map>
#include <thread>

#include "harness/Process.h"
#include "harness/QuirvencSession.h"
#include "harness/TestWindows.h"
#include "harness/VirtualDisplay.h"
#include "platform/x11/X11Desktop.h"
// Xlib last: its macros would rewrite names in the headers above.
#include "platform/x11/X11Windows.h"

namespace e2e {
namespace {

using desktop::WAVEFORMATEX;
using desktop::WAVEHDR;

// Stands for the form layer: the windows named in `ours` are Quirvenc's own,
// with those rectangles (the client area at their top-left corner); what
// the desktop posts, moves or shows is kept.
class OwnWindowsDouble : public desktop::OwnWindows {
 public:
  using WindowHandle = desktop::WindowHandle;
  struct Posted {
    WindowHandle window;
    std::uint32_t message;
    std::uintptr_t wParam;
    std::intptr_t lParam;
  };
  std::map<WindowHandle, desktop::Rect> ours;
  std::vector<Posted> posted;
  std::vector<std::string> messageBoxes;  // "owner: caption: text"

  std::vector<WindowHandle> windows() const override {
    std::vector<WindowHandle> out;
    for (const auto& [window, rect] : ours) out.push_back(window);
    return out;
  }
  bool owns(WindowHandle window) const override { return ours.count(window) != 0; }
  WindowHandle mainWindow() const override {
    return ours.empty() ? 0 : ours.begin()->first;
  }
  std::string title(WindowHandle) const override { return {}; }
  bool visible(WindowHandle window) const override { return owns(window); }
  bool staysOnTop(WindowHandle) const override { return onTop; }
  bool onTop = false;
  bool windowRect(WindowHandle window, desktop::Rect& rect) const override {
    if (!owns(window)) return false;
    rect = ours.at(window);
    return true;
  }
  bool clientToScreen(WindowHandle window, desktop::Point& point) const override {
    if (!owns(window)) return false;
    point.x += ours.at(window).left;
    point.y += ours.at(window).top;
    return true;
  }
  bool moveTo(WindowHandle window, int x, int y) override {
    if (!owns(window)) return false;
    desktop::Rect& rect = ours[window];
    rect = desktop::Rect{x, y, x + rect.width(), y + rect.height()};
    return true;
  }
  void post(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
            std::intptr_t lParam) override {
    posted.push_back(Posted{window, message, wParam, lParam});
  }
  int messageBox(WindowHandle owner, const std::string& text, const std::string& caption,
                 std::uint32_t) override {
    messageBoxes.push_back(std::to_string(owner) + ": " + caption + ": " + text);
    return 1;
  }
};

// Watches descriptors with poll(), run by the test itself.
class PollWatcher : public desktop::x11::FdWatcher {
 public:
  void watch(int fd, Direction direction, std::function<void()> ready) override {
    entries_[fd] = {direction, std::move(ready)};
  }
  void unwatch(int fd) override { entries_.erase(fd); }
  // Waits up to `timeoutMs` for a descriptor and runs its callback.
  void pump(int timeoutMs) {
    std::vector<pollfd> fds;
    for (auto& [fd, entry] : entries_)
      fds.push_back({fd, short(entry.first == Direction::Read ? POLLIN : POLLOUT), 0});
    if (fds.empty() || ::poll(fds.data(), fds.size(), timeoutMs) <= 0) return;
    for (const pollfd& fd : fds)
      if (fd.revents && entries_.count(fd.fd)) entries_[fd.fd].second();
  }

 private:
  std::map<int, std::pair<Direction, std::function<void()>>> entries_;
};

class DesktopFixture {
 public:
  explicit DesktopFixture(bool windowManager)
      : display(windowManager), windows(display.name()) {
    services =
        std::make_unique<desktop::x11::X11Desktop>(display.name().c_str(), watcher, own);
  }
  VirtualDisplay display;
  TestWindows windows;
  OwnWindowsDouble own;
  PollWatcher watcher;
  std::unique_ptr<desktop::x11::X11Desktop> services;
};

// gtest skips the tests of a suite whose SetUpTestSuite throws, and a skip
// must not pass for success where Xvfb is missing: each test fails with the
// reason instead.
DesktopFixture* startSuiteDesktop(bool windowManager, std::string& error) {
  try {
    return new DesktopFixture(windowManager);
  } catch (const std::exception& failure) {
    error = failure.what();
    return nullptr;
  }
}

class WithWindowManager : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { fixture = startSuiteDesktop(true, startError); }
  void SetUp() override { ASSERT_TRUE(fixture) << startError; }
  static inline std::string startError;
  static void TearDownTestSuite() { delete fixture; }
  static DesktopFixture* fixture;
  desktop::x11::X11Desktop& desk() { return *fixture->services; }
  TestWindows& windows() { return fixture->windows; }
};
DesktopFixture* WithWindowManager::fixture = nullptr;

TEST_F(WithWindowManager, FindsWindowsByTitleWithoutRegardToCase) {
  auto game = windows().create("Joc de Prova \xC3\x80");  // "À", UTF-8
  auto legacy = windows().create("Old Style Game", true);
  EXPECT_EQ(desk().FindWindowA(nullptr, "joc de prova \xC3\xA0"), game);
  EXPECT_EQ(desk().FindWindowA(nullptr, "OLD STYLE GAME"), legacy);
  EXPECT_EQ(desk().GetWindowTextA(game), "Joc de Prova \xC3\x80");
  EXPECT_EQ(desk().FindWindowA(nullptr, "No such window"), 0u);
  EXPECT_EQ(desk().FindWindowA(nullptr, "Joc de"), 0u) << "the whole title must match";
}

TEST_F(WithWindowManager, TheTopmostOfTwoWindowsWithOneTitleComesFirst) {
  auto first = windows().create("Twin");
  auto second = windows().create("Twin");
  // The manager restacks a moment after it reports the activation.
  ASSERT_TRUE(desk().BringWindowToTop(first));
  EXPECT_TRUE(
      waitUntil([&] { return desk().FindWindowA(nullptr, "twin") == first; }, 1s));
  ASSERT_TRUE(desk().BringWindowToTop(second));
  EXPECT_TRUE(
      waitUntil([&] { return desk().FindWindowA(nullptr, "twin") == second; }, 1s));
}

TEST_F(WithWindowManager, ListsWindowsAndTellsWhichAreVisible) {
  auto shown = windows().create("Listed and shown");
  auto hidden = windows().create("Listed then hidden");
  windows().unmap(hidden);
  std::vector<std::string> titles;
  desk().EnumWindows([&](desktop::WindowHandle window) {
    titles.push_back(desk().GetWindowTextA(window));
    return true;
  });
  EXPECT_NE(std::find(titles.begin(), titles.end(), "Listed and shown"), titles.end());
  EXPECT_TRUE(desk().IsWindowVisible(shown));
  EXPECT_FALSE(desk().IsWindowVisible(hidden));
  EXPECT_FALSE(desk().IsWindowVisible(0));
}

TEST_F(WithWindowManager, RestoresAMinimisedWindowAndActivatesIt) {
  auto window = windows().create("Minimised game");
  windows().iconify(window);
  ASSERT_TRUE(waitUntil([&] { return desk().IsIconic(window); }, 3s));
  EXPECT_FALSE(desk().IsWindowVisible(window));
  desk().ShowWindow(window, desktop::SW_SHOWNORMAL);
  EXPECT_TRUE(desk().BringWindowToTop(window));
  EXPECT_TRUE(waitUntil([&] { return !desk().IsIconic(window); }, 3s));
  EXPECT_TRUE(desk().IsWindowVisible(window));
}

TEST_F(WithWindowManager, RaiseHasTakenEffectWhenItReturns) {
  auto a = windows().create("Window A");
  auto b = windows().create("Window B");
  for (int round = 0; round < 20; ++round) {
    auto target = round % 2 ? a : b;
    ASSERT_TRUE(desk().BringWindowToTop(target));
    // No waiting here: keys typed now go to the window.
    Driver driver(fixture->display.name());
    ASSERT_EQ(driver.focusWindow(), target) << "round " << round;
    // And the manager follows with its own record of it.
    EXPECT_TRUE(waitUntil([&] { return driver.activeWindow() == target; }, 1s))
        << "round " << round;
  }
}

TEST_F(WithWindowManager, KeysGoToTheRaisedWindowAndHeldKeysAreReleased) {
  auto game = windows().create("Key target");
  windows().keysReceived(game);
  ASSERT_TRUE(desk().BringWindowToTop(game));
  desk().keybd_event(desktop::VK_LEFT, 0, 0, 0);
  desk().keybd_event(desktop::VK_LEFT, 0, desktop::KEYEVENTF_KEYUP, 0);
  desk().keybd_event(desktop::VK_SPACE, 0, 0, 0);
  desk().keybd_event(desktop::VK_SPACE, 0, desktop::KEYEVENTF_KEYUP, 0);
  // The window listens to presses only.
  std::string received;
  waitUntil(
      [&] {
        std::string more = windows().keysReceived(game);
        if (!more.empty()) received += (received.empty() ? "" : " ") + more;
        return received == "Left space";
      },
      2s);
  EXPECT_EQ(received, "Left space");
  desk().keybd_event(desktop::VK_RETURN, 0, 0, 0);
  EXPECT_TRUE(desk().holdsKeys());
  desk().releaseHeldKeys();
  EXPECT_FALSE(desk().holdsKeys());
  Driver driver(fixture->display.name());
  EXPECT_TRUE(driver.keysDown().empty());
}

TEST_F(WithWindowManager, PutsThePointerAndConvertsClientPoints) {
  auto window = windows().create("Pointer target");
  desktop::Point point{5, 7};
  ASSERT_TRUE(desk().ClientToScreen(window, point));
  Driver driver(fixture->display.name());
  ScreenPoint origin = driver.clientOrigin(window);
  EXPECT_EQ(point.x, origin.x + 5);
  EXPECT_EQ(point.y, origin.y + 7);
  desk().SetCursorPos(point.x, point.y);
  EXPECT_EQ(driver.pointer().x, point.x);
  EXPECT_EQ(driver.pointer().y, point.y);
}

TEST_F(WithWindowManager, TellsWhetherAWindowStillExists) {
  unsigned long window = windows().create("Joc que se'n va");
  EXPECT_TRUE(desk().IsWindow(window));
  windows().unmap(window);
  EXPECT_TRUE(desk().IsWindow(window)) << "hidden is not gone";
  EXPECT_FALSE(desk().IsWindow(0));
  EXPECT_FALSE(desk().IsWindow(0x7ffffff));  // no such window
}

// Raising a full-screen game makes our stay-on-top window transient for it;
// once the game's window is destroyed, ours loses that hint again.
TEST_F(WithWindowManager, OurWindowIsNoLongerTransientForAGameThatWent) {
  unsigned long ours = windows().create("Quirvenc de prova");
  unsigned long game = windows().create("Joc a pantalla completa");
  fixture->own.ours[ours] = desktop::Rect{0, 0, 100, 50};
  fixture->own.onTop = true;
  windows().makeFullScreen(game);
  ASSERT_TRUE(waitUntil(
      [&] {
        // From another window, so that the raise has something to do.
        windows().giveFocus(ours);
        fixture->watcher.pump(10);
        return desk().BringWindowToTop(game) && windows().transientFor(ours) == game;
      },
      3s))
      << "the full-screen game did not get our window above it";
  windows().destroy(game);
  EXPECT_TRUE(waitUntil(
      [&] {
        fixture->watcher.pump(10);
        return windows().transientFor(ours) == 0;
      },
      3s))
      << "our window still names the destroyed game";
  fixture->own.ours.erase(ours);
  fixture->own.onTop = false;
  windows().destroy(ours);
}

TEST_F(WithWindowManager, ScreenMetrics) {
  EXPECT_EQ(desk().GetSystemMetrics(desktop::SM_CXSCREEN), 1280);
  EXPECT_EQ(desk().GetSystemMetrics(desktop::SM_CYSCREEN), 1024);
  EXPECT_EQ(desk().GetSystemMetrics(desktop::SM_CXMAXIMIZED), 1280);
  EXPECT_GT(desk().GetSystemMetrics(desktop::SM_CYMAXIMIZED), 0);
}

// What the desktop keeps between calls is never older than the call: a
// change made at the server before a lookup is seen by that lookup, with
// no waiting (with a manager, its list follows a new or gone window after
// its own round trip; without one, the root's children are the list).
void lookupSeesEveryChangeAtOnce(desktop::x11::X11Desktop& desk, TestWindows& windows,
                                 bool windowManager) {
  auto settle = [&](const std::function<bool()>& done) {
    return windowManager ? waitUntil(done, 2s) : done();
  };
  auto game = windows.create("Cached game");
  ASSERT_TRUE(settle([&] { return desk.FindWindowA(nullptr, "cached game") == game; }));
  ASSERT_FALSE(desk.IsIconic(game));
  struct Change {
    const char* what;
    std::function<void()> make;
    const char* oldTitle;
    const char* newTitle;
    const char* shown;
  };
  std::vector<Change> changes = {
      {"EWMH name changed", [&] { windows.retitle(game, "Renamed game"); }, "cached game",
       "renamed game", "Renamed game"},
      {"legacy name changed on a window that has only it",
       [&] {
         windows.retitle(game, "", false);  // an empty EWMH name counts as none
         windows.retitle(game, "Legacy game", true);
       },
       "renamed game", "legacy game", "Legacy game"},
  };
  for (const Change& change : changes) {
    change.make();
    EXPECT_EQ(desk.FindWindowA(nullptr, change.oldTitle), 0u) << change.what;
    EXPECT_EQ(desk.FindWindowA(nullptr, change.newTitle), game) << change.what;
    EXPECT_EQ(desk.GetWindowTextA(game), change.shown) << change.what;
  }
  // Gone: never found again, not even by its last title.
  windows.destroy(game);
  EXPECT_TRUE(settle([&] { return desk.FindWindowA(nullptr, "legacy game") == 0; }))
      << "a destroyed window is still found";
  // A new window with that title is found.
  auto next = windows.create("Legacy game");
  EXPECT_TRUE(settle([&] { return desk.FindWindowA(nullptr, "legacy game") == next; }));
  // Raised once, the window is where keys go; a second raise has nothing to do.
  ASSERT_TRUE(desk.BringWindowToTop(next));
  EXPECT_EQ(desk.windows().raise(next, 100),
            desktop::x11::X11Windows::Raise::AlreadyThere);
  // Another window raised over it: the next raise must act again.
  auto other = windows.create("Other program");
  ASSERT_TRUE(desk.BringWindowToTop(other));
  EXPECT_EQ(desk.windows().raise(next, 100), desktop::x11::X11Windows::Raise::Raised);
  EXPECT_EQ(windows.focus(), next);
}

TEST_F(WithWindowManager, LookupSeesRetitledGoneAndNewWindowsAtOnce) {
  lookupSeesEveryChangeAtOnce(desk(), windows(), true);
}

TEST(WithoutWindowManager, LookupSeesRetitledGoneAndNewWindowsAtOnce) {
  DesktopFixture fixture(false);
  lookupSeesEveryChangeAtOnce(*fixture.services, fixture.windows, false);
}

// Once the game has the focus, the key path asks the server nothing; a
// program that takes the focus away meanwhile is still seen by the very
// next lookup and raise, with no waiting.
void focusTakenAwayIsSeenAtOnce(desktop::x11::X11Desktop& desk, TestWindows& windows,
                                bool windowManager) {
  using Raise = desktop::x11::X11Windows::Raise;
  using Freshness = desktop::x11::X11Windows::Freshness;
  auto game = windows.create("Focus game");
  auto thief = windows.create("Focus thief");
  ASSERT_TRUE(
      windowManager
          ? waitUntil([&] { return desk.FindWindowA(nullptr, "focus game") == game; }, 2s)
          : desk.FindWindowA(nullptr, "focus game") == game);
  ASSERT_TRUE(desk.BringWindowToTop(game));
  // What one key event does: the lookup, then the raise on its answer.
  auto raiseForKey = [&] {
    EXPECT_EQ(desk.FindWindowA(nullptr, "focus game"), game);
    return desk.windows().raise(game, 1000, Freshness::AsOfLastCall);
  };
  // Once the manager has also restacked it, nothing is left to do.
  auto settled = [&] {
    return waitUntil([&] { return raiseForKey() == Raise::AlreadyThere; }, 2s);
  };
  ASSERT_TRUE(settled());
  struct Taker {
    const char* what;
    unsigned long focus;
  };
  for (const Taker& taker : {Taker{"another program's window", thief},
                             Taker{"pointer-root", PointerRoot}, Taker{"none", None}}) {
    windows.giveFocus(taker.focus);
    EXPECT_EQ(raiseForKey(), Raise::Raised) << "focus given to " << taker.what;
    EXPECT_EQ(windows.focus(), game) << "focus given to " << taker.what;
    EXPECT_TRUE(settled()) << "after " << taker.what;
  }
}

TEST_F(WithWindowManager, FocusTakenFromTheGameIsSeenAtOnce) {
  focusTakenAwayIsSeenAtOnce(desk(), windows(), true);
}

TEST(WithoutWindowManager, FocusTakenFromTheGameIsSeenAtOnce) {
  DesktopFixture fixture(false);
  focusTakenAwayIsSeenAtOnce(*fixture.services, fixture.windows, false);
}

TEST(WithoutWindowManager, FindsRaisesAndFocusesDirectly) {
  DesktopFixture fixture(false);
  auto& desk = *fixture.services;
  auto a = fixture.windows.create("Bare A");
  auto b = fixture.windows.create("Bare B");
  EXPECT_EQ(desk.FindWindowA(nullptr, "bare a"), a);
  ASSERT_TRUE(desk.BringWindowToTop(b));
  EXPECT_EQ(fixture.windows.focus(), b);
  EXPECT_EQ(desk.FindWindowA(nullptr, "BARE B"), b);
  ASSERT_TRUE(desk.BringWindowToTop(a));
  EXPECT_EQ(fixture.windows.focus(), a);
  EXPECT_EQ(desk.GetSystemMetrics(desktop::SM_CXMAXIMIZED), 1280);
}

// --- programs, settings, capture: no window manager needed ------------------

class DesktopServicesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { fixture = startSuiteDesktop(false, startError); }
  void SetUp() override { ASSERT_TRUE(fixture) << startError; }
  static inline std::string startError;
  static void TearDownTestSuite() { delete fixture; }
  static DesktopFixture* fixture;
  desktop::x11::X11Desktop& desk() { return *fixture->services; }
};
DesktopFixture* DesktopServicesTest::fixture = nullptr;

TEST_F(DesktopServicesTest, WinExecStartsProgramsWithoutAShell) {
  std::string folder = testFolder("WinExec");
  std::string marker = folder + "/ran";
  // A script whose path holds a blank, run whole as the open dialog gives it.
  std::string script = folder + "/my game.sh";
  std::ofstream(script) << "#!/bin/sh\necho \"$@\" > '" << marker << "'\n";
  ::chmod(script.c_str(), 0755);
  EXPECT_EQ(desk().WinExec(script, desktop::SW_SHOWNA), 33u);
  EXPECT_TRUE(waitUntil([&] { return std::ifstream(marker).good(); }, 3s));

  struct Case {
    std::string commandLine;
    std::uint32_t result;
  };
  for (const Case& c : std::vector<Case>{
           {"true", 33},
           {"/bin/echo \"two words\" ; rm -rf /", 33},  // no shell: just arguments
           {"no-such-program-anywhere", 2},
           {"", 2},
           {folder, 5},  // a folder is no program
       })
    EXPECT_EQ(desk().WinExec(c.commandLine, desktop::SW_SHOWNA), c.result)
        << c.commandLine;
  desk().reapChildren();
}

// The launched program's end reaches the window named, through the fd
// watcher, once it has ended; a program already collected, at once.
TEST_F(DesktopServicesTest, AWatchedProgramsEndIsAnnouncedToItsWindow) {
  auto& posted = fixture->own.posted;
  posted.clear();
  ASSERT_EQ(desk().WinExec("sleep 0.4", desktop::SW_SHOWNA), 33u);
  const std::uintptr_t program = desk().LastProgramStarted();
  ASSERT_NE(program, 0u);
  desk().WatchProgram(program, 0x1234);
  const auto start = std::chrono::steady_clock::now();
  fixture->watcher.pump(100);
  EXPECT_TRUE(posted.empty()) << "announced while still running";
  for (int i = 0; i < 30 && posted.empty(); ++i) fixture->watcher.pump(100);
  ASSERT_EQ(posted.size(), 1u) << "its end was not announced once";
  EXPECT_GE(std::chrono::steady_clock::now() - start, 350ms);
  EXPECT_EQ(posted[0].window, 0x1234u);
  EXPECT_EQ(posted[0].message, desktop::WM_PROGRAM_ENDED);
  EXPECT_EQ(posted[0].wParam, program);
  posted.clear();

  ASSERT_EQ(desk().WinExec("true", desktop::SW_SHOWNA), 33u);
  const std::uintptr_t quick = desk().LastProgramStarted();
  std::this_thread::sleep_for(200ms);
  desk().reapChildren();  // ended and collected before the watch begins
  desk().WatchProgram(quick, 0x1234);
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].wParam, quick);
  posted.clear();
}

// Quirvenc's own windows are placed and measured through their owner (the
// form layer), never through the server, and message boxes are its too.
TEST_F(DesktopServicesTest, OurOwnWindowsArePlacedThroughTheFormLayer) {
  auto& own = fixture->own;
  const desktop::WindowHandle ours = 0x5a5a;  // no X window: the server knows none
  own.ours[ours] = desktop::Rect{40, 50, 240, 150};
  desktop::Rect rect;
  ASSERT_TRUE(desk().GetWindowRect(ours, rect));
  EXPECT_EQ(std::vector<int>({rect.left, rect.top, rect.right, rect.bottom}),
            std::vector<int>({40, 50, 240, 150}));
  desktop::Point point{5, 6};
  ASSERT_TRUE(desk().ClientToScreen(ours, point));
  EXPECT_EQ(std::vector<int>({point.x, point.y}), std::vector<int>({45, 56}));
  EXPECT_TRUE(desk().SetWindowPos(ours, 0, 300, 200, 10, 10, 0));
  EXPECT_EQ(std::vector<int>({own.ours[ours].left, own.ours[ours].top,
                              own.ours[ours].width(), own.ours[ours].height()}),
            std::vector<int>({300, 200, 200, 100}))
      << "moved, keeping its designed size";
  EXPECT_EQ(desk().MessageBoxA(ours, "Text", "Caption", desktop::MB_OK), 1);
  EXPECT_EQ(own.messageBoxes,
            std::vector<std::string>{std::to_string(ours) + ": Caption: Text"});
  own.ours.clear();
  own.messageBoxes.clear();
  EXPECT_FALSE(desk().GetWindowRect(ours, rect)) << "no longer ours, and no X window";
}

TEST_F(DesktopServicesTest, SettingsLiveInTheConfigFolder) {
  std::string folder = testFolder("Settings");
  ::setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
  EXPECT_EQ(desk().GetPrivateProfileStringA("Quirvenc", "Llengua", "CATALA", 50,
                                            "Quirvenc.ini"),
            "CATALA");
  EXPECT_FALSE(std::ifstream(folder + "/config/Quirvenc.ini").good());
  ASSERT_TRUE(desk().WritePrivateProfileStringA("Quirvenc", "Llengua", "CASTELLANO",
                                                "Quirvenc.ini"));
  EXPECT_TRUE(std::ifstream(folder + "/config/Quirvenc.ini").good());
  EXPECT_EQ(desk().GetPrivateProfileStringA("QUIRVENC", "llengua", "CATALA", 50,
                                            "Quirvenc.ini"),
            "CASTELLANO");
  EXPECT_EQ(
      desk().GetPrivateProfileStringA("Quirvenc", "Llengua", "CATALA", 5, "Quirvenc.ini"),
      "CAST")
      << "cut to the buffer";
  ::unsetenv("XDG_CONFIG_HOME");
}

WAVEFORMATEX captureFormat(std::uint16_t bits = 8) {
  WAVEFORMATEX format;
  format.wFormatTag = desktop::WAVE_FORMAT_PCM;
  format.nChannels = 1;
  format.nSamplesPerSec = 11025;
  format.wBitsPerSample = bits;
  format.nBlockAlign = bits / 8;
  format.nAvgBytesPerSec = 11025 * format.nBlockAlign;
  return format;
}

TEST_F(DesktopServicesTest, CaptureFailuresGiveWindowsCodes) {
  desktop::HWAVEIN device = 0;
  WAVEFORMATEX format = captureFormat();
  ::setenv("QUIRVENC_ALSA_DEVICE", "no_such_pcm_device", 1);
  EXPECT_NE(desk().waveInOpen(&device, 0, &format, 0, 0, desktop::CALLBACK_WINDOW), 0u);
  EXPECT_EQ(device, 0u);
  ::setenv("QUIRVENC_ALSA_DEVICE", "null", 1);
  WAVEFORMATEX odd = captureFormat(12);
  EXPECT_EQ(desk().waveInOpen(&device, 0, &odd, 0, 0, desktop::CALLBACK_WINDOW),
            desktop::WAVERR_BADFORMAT);
  EXPECT_EQ(desk().waveInOpen(&device, 3, &format, 0, 0, desktop::CALLBACK_WINDOW),
            desktop::MMSYSERR_BADDEVICEID);
  ::unsetenv("QUIRVENC_ALSA_DEVICE");
}

TEST_F(DesktopServicesTest, CaptureFillsQueuedBuffersInOrderAndResetHandsTheRestBack) {
  // ALSA's null device is not paced, which is what a format test wants.
  ::setenv("QUIRVENC_ALSA_DEVICE", "null", 1);
  fixture->own.posted.clear();
  desktop::HWAVEIN device = 0;
  WAVEFORMATEX format = captureFormat();
  ASSERT_EQ(desk().waveInOpen(&device, 0, &format, 0x1234, 0, desktop::CALLBACK_WINDOW),
            0u);
  std::vector<char> memory(3 * 1024, 'x');
  WAVEHDR headers[3];
  for (int i = 0; i < 3; ++i) {
    headers[i].lpData = memory.data() + i * 1024;
    headers[i].dwBufferLength = 1024;
    desk().waveInPrepareHeader(device, &headers[i], sizeof(WAVEHDR));
    EXPECT_TRUE(headers[i].dwFlags & desktop::WHDR_PREPARED);
  }
  for (int i = 0; i < 2; ++i)
    ASSERT_EQ(desk().waveInAddBuffer(device, &headers[i], sizeof(WAVEHDR)), 0u);
  ASSERT_EQ(desk().waveInStart(device), 0u);
  for (int i = 0; i < 20 && !(headers[1].dwFlags & desktop::WHDR_DONE); ++i)
    fixture->watcher.pump(100);
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(headers[i].dwFlags & desktop::WHDR_DONE) << "buffer " << i;
    EXPECT_FALSE(headers[i].dwFlags & desktop::WHDR_INQUEUE) << "buffer " << i;
    EXPECT_EQ(headers[i].dwBytesRecorded, 1024u) << "buffer " << i;
  }
  EXPECT_EQ(memory[2 * 1024], 'x') << "nothing written where no buffer was queued";
  ASSERT_GE(fixture->own.posted.size(), 2u) << "each full buffer is announced";
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(fixture->own.posted[i].window, 0x1234u) << "buffer " << i;
    EXPECT_EQ(fixture->own.posted[i].message, desktop::MM_WIM_DATA) << "buffer " << i;
    EXPECT_EQ(fixture->own.posted[i].lParam, reinterpret_cast<std::intptr_t>(&headers[i]))
        << "buffer " << i;
  }

  // A buffer still queued when capture is reset comes back, marked done.
  ASSERT_EQ(desk().waveInAddBuffer(device, &headers[2], sizeof(WAVEHDR)), 0u);
  EXPECT_TRUE(headers[2].dwFlags & desktop::WHDR_INQUEUE);
  EXPECT_EQ(desk().waveInReset(device), 0u);
  EXPECT_TRUE(headers[2].dwFlags & desktop::WHDR_DONE);
  EXPECT_FALSE(headers[2].dwFlags & desktop::WHDR_INQUEUE);
  EXPECT_EQ(desk().waveInClose(device), 0u);
  EXPECT_NE(desk().waveInClose(device), 0u) << "closed twice";
  fixture->own.posted.clear();
  ::unsetenv("QUIRVENC_ALSA_DEVICE");
}

}  // namespace
}  // namespace e2e
