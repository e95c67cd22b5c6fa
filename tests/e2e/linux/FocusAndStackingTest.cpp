// SPDX-License-Identifier: GPL-3.0-or-later
// Quirvenc's window stays above a full-screen game, with and without a
// window manager, so that Para can always be reached. (The focus kept with
// the game over several selections and the main window's fields are
// scenarios both builds share: tests/e2e/shared.)
#include <gtest/gtest.h>

#include <poll.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "harness/QuirvencSession.h"
#include "resources/layouts/Layouts.h"
// Xlib last: its macros would rewrite names in the headers above.
#include <X11/Xlib.h>

namespace e2e {
namespace {

constexpr int kPara = 0, kEsquerra = 2;

std::string testName() {
  return ::testing::UnitTest::GetInstance()->current_test_info()->name();
}

// Lines about the focus from line `from` on.
std::vector<std::string> focusChanges(const std::vector<std::string>& lines,
                                      std::size_t from) {
  std::vector<std::string> out;
  for (std::size_t i = from; i < lines.size(); ++i)
    if (lines[i].rfind("focus ", 0) == 0) out.push_back(lines[i]);
  return out;
}

std::size_t firstKeyLine(const std::vector<std::string>& lines) {
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i].rfind("down ", 0) == 0) return i;
  return lines.size();
}

// A click on item `item` when the scan reaches it.
void selectItem(QuirvencSession& session, int item) {
  ASSERT_TRUE(session.waitForItem(item, 6s))
      << "the scan did not reach item " << item << ": " << session.describePointer();
  session.driver().click();
}

// The game full screen: after a raise Quirvenc's main window is still on
// top, the pointer on Para is over it, and Para releases the held arrow.
class FullScreenGameTest : public ::testing::TestWithParam<bool> {};

TEST_P(FullScreenGameTest, QuirvencStaysAboveAFullScreenGame) {
  bool windowManager = GetParam();
  QuirvencSession session(
      testFolder(std::string("fullscreen-") + (windowManager ? "openbox" : "bare")), {},
      {"--fullscreen"},
      windowManager ? VirtualDisplay::Desktop::Openbox : VirtualDisplay::Desktop::Bare);
  Driver& x = session.driver();
  ASSERT_TRUE(session.chooseKeys({"CheckBoxEsquerra"}, true));
  unsigned long game = x.findWindow(kGameTitle);
  ASSERT_TRUE(game);
  if (windowManager) {
    ASSERT_TRUE(
        waitUntil([&] { return x.hasState(game, "_NET_WM_STATE_FULLSCREEN"); }, 3s))
        << "the game is not full screen";
  }
  ScreenPoint size = x.clientSize(game);
  EXPECT_EQ(size.x, 1280);
  EXPECT_EQ(size.y, 1024);

  std::size_t before = session.log().lines().size();
  selectItem(session, kEsquerra);
  ASSERT_TRUE(session.log().waitFor("down Left", 3s, before));
  unsigned long main = session.mainWindow();
  // Every step now highlights Para; the pointer on it is over our window.
  ASSERT_TRUE(session.waitForItem(kPara, 5s)) << session.describePointer();
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(x.windowUnderPointer(), main)
      << "Quirvenc's window is covered (under the pointer: " << x.windowUnderPointer()
      << ", the game: " << game << ")";
  x.screenshotScreen(screenshotPath(std::string("fullscreen-game-") +
                                    (windowManager ? "openbox" : "bare")));
  if (windowManager) {
    EXPECT_TRUE(x.hasState(game, "_NET_WM_STATE_FULLSCREEN"));
  }
  x.clickAt(session.scanPoint(kPara));
  ASSERT_TRUE(session.log().waitFor("up Left", 3s, before))
      << "Para did not release the held arrow";
  EXPECT_TRUE(x.keysDown().empty());
  // Once more: the held key and Para again, the window still on top.
  before = session.log().lines().size();
  selectItem(session, kEsquerra);
  ASSERT_TRUE(session.log().waitFor("down Left", 3s, before));
  ASSERT_TRUE(session.waitForItem(kPara, 5s));
  EXPECT_EQ(x.windowUnderPointer(), main);
  x.clickAt(session.scanPoint(kPara));
  ASSERT_TRUE(session.log().waitFor("up Left", 3s, before));
  auto lines = session.log().lines();
  EXPECT_TRUE(focusChanges(lines, firstKeyLine(lines)).empty());
}

INSTANTIATE_TEST_SUITE_P(Desktops, FullScreenGameTest, ::testing::Values(true, false),
                         [](const auto& info) {
                           return std::string(info.param ? "Openbox" : "NoWindowManager");
                         });

// A screen-wide window no one manages that climbs back on top whenever it
// is covered: a desktop on which nothing can stay above it.
class Blocker {
 public:
  explicit Blocker(const std::string& display) : display_(XOpenDisplay(display.c_str())) {
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = 0x202020;
    attributes.event_mask = VisibilityChangeMask;
    window_ = XCreateWindow(display_, DefaultRootWindow(display_), 0, 0, 1280, 1024, 0,
                            CopyFromParent, InputOutput, CopyFromParent,
                            CWOverrideRedirect | CWBackPixel | CWEventMask, &attributes);
    XMapRaised(display_, window_);
    XSync(display_, False);
    thread_ = std::thread([this] { run(); });
  }
  ~Blocker() {
    stop_ = true;
    thread_.join();
    XDestroyWindow(display_, window_);
    XCloseDisplay(display_);
  }

 private:
  void run() {
    pollfd fd{ConnectionNumber(display_), POLLIN, 0};
    while (!stop_) {
      ::poll(&fd, 1, 20);
      while (XPending(display_)) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type == VisibilityNotify &&
            event.xvisibility.state != VisibilityUnobscured) {
          XRaiseWindow(display_, window_);
          XFlush(display_);
        }
      }
    }
  }

  Display* display_;
  Window window_ = 0;
  std::thread thread_;
  std::atomic<bool> stop_{false};
};

// Quirvenc's message boxes on screen: its windows titled "Quirvenc" but
// the main window.
long quirvencMessages(Driver& x) {
  auto titles = x.visibleTitles();
  return std::count(titles.begin(), titles.end(), kMainTitle) - 1;
}

// Where nothing can keep Quirvenc above, the user is told so, once.
TEST(CoveredQuirvenc, ADesktopThatCannotKeepQuirvencAboveGetsAMessage) {
  QuirvencSession session(testFolder(testName()), {}, {}, VirtualDisplay::Desktop::Bare);
  Driver& x = session.driver();
  ASSERT_TRUE(session.chooseKeys({"CheckBoxEsquerra"}, false));
  ASSERT_TRUE(session.waitForItem(kEsquerra, 6s));
  auto messages = [&] { return quirvencMessages(x); };
  ASSERT_EQ(messages(), 0);
  Blocker blocker(session.displayName());
  // The next scan step finds its button covered.
  EXPECT_TRUE(waitUntil([&] { return messages() == 1; }, 5s))
      << "no message for a covered Quirvenc";
  x.screenshotScreen(screenshotPath("covered-quirvenc"));
  std::this_thread::sleep_for(3s);  // more scan steps, still covered
  EXPECT_EQ(messages(), 1) << "the message is shown once, not at every step";
}

// The helper's mouse on the game while the scan runs: when the scan looks
// under the pointer it has just put on its button, the pointer is on the
// game again. That is no window over Quirvenc, and no message is shown.
TEST(CoveredQuirvenc, TheHelpersMouseOverTheGameIsNoCover) {
  QuirvencSession session(testFolder(testName()));
  Driver& x = session.driver();
  ASSERT_TRUE(session.chooseKeys({"CheckBoxEsquerra", "CheckBoxDreta"}, false));
  ASSERT_TRUE(session.waitForItem(kEsquerra, 6s));
  const unsigned long game = x.findWindow(kGameTitle);
  ASSERT_NE(game, 0u);
  const ScreenPoint origin = x.clientOrigin(game);
  auto messages = [&] { return quirvencMessages(x); };
  // Five scan steps, the pointer pulled back onto the game all the while.
  const auto end = std::chrono::steady_clock::now() + 6s;
  while (std::chrono::steady_clock::now() < end && messages() == 0)
    for (int i = 0; i < 50; ++i) x.movePointer({origin.x + 50, origin.y + 50});
  EXPECT_EQ(messages(), 0) << "the helper's mouse was taken for a window over Quirvenc";
  EXPECT_TRUE(session.quirvenc().running());
}

}  // namespace
}  // namespace e2e
