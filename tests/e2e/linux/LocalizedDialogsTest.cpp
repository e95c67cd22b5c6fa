// SPDX-License-Identifier: GPL-3.0-or-later
// Texts of the platform's own in the interface language: the open-file
// dialog Qt draws (its buttons, columns and labels) follows the saved
// language from the start, and under a Wayland session a notice says, once
// and in that language, that only X11 games can be reached. The windows
// carry the program's icon.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <thread>

#include "harness/QuirvencSession.h"

// After gtest: Xlib's macros (None, Bool) would break its headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace e2e {
namespace {

const std::string kWaylandNoticeTitle = "Quirvenc - Wayland";

// The pixel at the centre of the window's 32 x 32 icon (_NET_WM_ICON), or
// nothing when the window has no icon of that size.
std::optional<unsigned long> iconCentre(Driver& x, unsigned long window) {
  Atom icon = XInternAtom(x.display(), "_NET_WM_ICON", False);
  Atom type;
  int format;
  unsigned long count = 0, after;
  unsigned char* data = nullptr;
  std::optional<unsigned long> centre;
  if (XGetWindowProperty(x.display(), window, icon, 0, 1 << 20, False, XA_CARDINAL, &type,
                         &format, &count, &after, &data) == Success &&
      data && format == 32) {
    // Format 32 comes as longs: width, height, then the pixels, per size.
    const auto* values = reinterpret_cast<const unsigned long*>(data);
    for (unsigned long at = 0; at + 2 <= count;) {
      unsigned long width = values[at], height = values[at + 1];
      if (width == 32 && height == 32 && at + 2 + 32 * 32 <= count)
        centre = values[at + 2 + 16 * 32 + 16];
      at += 2 + width * height;
    }
  }
  if (data) XFree(data);
  return centre;
}

struct DialogCase {
  const char* name;
  const char* settings;     // the saved language
  const char* dialogTitle;  // the open dialog's title in that language
  bool wayland;             // started with WAYLAND_DISPLAY set
};

// quirvenc with no game named: start-up opens the file dialog.
class Startup {
 public:
  Startup(const std::string& folder, const DialogCase& c)
      : display_(true), x_(display_.name()) {
    ::mkdir((folder + "/config").c_str(), 0700);
    std::ofstream(folder + "/config/Quirvenc.ini") << c.settings;
    quirvenc_ = Process({quirvencProgram()},
                        {{"DISPLAY", display_.name()},
                         {"XDG_CONFIG_HOME", folder + "/config"},
                         {"XDG_RUNTIME_DIR", folder},
                         // No Wayland server answers there: with the X11
                         // platform Qt never connects to it.
                         {"WAYLAND_DISPLAY", c.wayland ? "wayland-quirvenc-test" : ""}},
                        folder + "/quirvenc.log");
  }
  ~Startup() { quirvenc_.stop(); }
  Driver& driver() { return x_; }

 private:
  VirtualDisplay display_;
  Driver x_;
  Process quirvenc_;
};

class LocalizedDialogs : public ::testing::TestWithParam<DialogCase> {};

TEST_P(LocalizedDialogs, OpenDialogAndNoticeSpeakTheInterfaceLanguage) {
  const DialogCase& c = GetParam();
  std::string folder = testFolder(std::string("LocalizedDialogs_") + c.name);
  Startup startup(folder, c);
  Driver& x = startup.driver();

  // Under Wayland the notice comes first, as soon as the language is known,
  // before the splash.
  if (c.wayland) {
    unsigned long notice = x.waitForWindow(kWaylandNoticeTitle, 20s);
    ASSERT_TRUE(notice) << "no notice under a Wayland session";
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(
        x.screenshot(notice, screenshotPath(std::string("wayland-notice-") + c.name)));
  }
  unsigned long dialog = x.waitForWindow(c.dialogTitle, 20s);
  ASSERT_TRUE(dialog) << "no open dialog titled " << c.dialogTitle;
  std::this_thread::sleep_for(700ms);  // its folder listed and painted
  EXPECT_TRUE(x.screenshot(dialog, screenshotPath(std::string("open-dialog-") + c.name)));

  // Every window carries the program's icon, the yellow face.
  std::optional<unsigned long> centre = iconCentre(x, dialog);
  ASSERT_TRUE(centre) << "the window has no 32 x 32 icon";
  const unsigned long red = (*centre >> 16) & 0xFF, green = (*centre >> 8) & 0xFF,
                      blue = *centre & 0xFF;
  EXPECT_TRUE(red > 200 && green > 180 && blue < 100)
      << "the icon's centre is not the face's yellow: " << std::hex << *centre;

  // By the time the dialog is up the notice has come, once, or never.
  const auto titles = x.visibleTitles();
  EXPECT_EQ(std::count(titles.begin(), titles.end(), kWaylandNoticeTitle),
            c.wayland ? 1 : 0)
      << (c.wayland ? "one notice per start" : "a notice outside a Wayland session");
}

INSTANTIATE_TEST_SUITE_P(
    Languages, LocalizedDialogs,
    ::testing::Values(DialogCase{"catalan", "[Quirvenc]\nLlengua=CATALA\n",
                                 "Obrir - Programa extern", false},
                      DialogCase{"spanish", "[Quirvenc]\nLlengua=CASTELLANO\n",
                                 "Abrir - Programa externo", false},
                      DialogCase{"catalan_wayland", "[Quirvenc]\nLlengua=CATALA\n",
                                 "Obrir - Programa extern", true},
                      DialogCase{"spanish_wayland", "[Quirvenc]\nLlengua=CASTELLANO\n",
                                 "Abrir - Programa externo", true}),
    [](const auto& info) { return std::string(info.param.name); });

// A switch from the menu reaches Qt's texts too: after "Castellano" the
// dialog of "Cargar juego..." is the Spanish one.
TEST(LocalizedDialogsAfterASwitch, OpenDialogFollowsTheMenu) {
  QuirvencSession session(testFolder("LocalizedDialogsAfterASwitch"));
  Driver& x = session.driver();
  unsigned long keys = x.waitForWindow(kKeyDialogTitle, 20s);
  ASSERT_TRUE(keys) << "no key dialog";
  std::this_thread::sleep_for(300ms);
  x.tapKey("Escape");
  ASSERT_TRUE(waitUntil([&] { return !x.visible(keys); }, 3s));

  // "Llengua" (the first item that can be chosen), then its second item.
  session.menu({"Down", "Right", "Down", "Return"});
  // The hidden key dialog's caption shows the switch.
  ASSERT_TRUE(waitUntil(
      [&] { return x.title(keys) == "\xC2\xBFQu\xC3\xA9 teclas controlan el juego?"; },
      3s))
      << "the switch to Spanish did not happen";
  // Two items start with C in Spanish: the first press picks "&Cargar
  // juego...", Return chooses it.
  session.menu({"c", "Return"});
  unsigned long dialog = x.waitForWindow("Abrir - Programa externo", 10s);
  ASSERT_TRUE(dialog) << "no Spanish open dialog after the switch";
  std::this_thread::sleep_for(700ms);
  EXPECT_TRUE(x.screenshot(dialog, screenshotPath("open-dialog-spanish-after-switch")));
  x.tapKey("Escape");
}

}  // namespace
}  // namespace e2e
