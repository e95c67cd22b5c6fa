// Texts of the platform's own in the interface language: the open-file
// dialog Qt draws (its buttons, columns and labels) follows the saved
// language from the start, and under a Wayland session a notice says, once
// and in that language, that only X11 games can be reached.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <thread>

#include "harness/QuirvencSession.h"

namespace e2e {
namespace {

const std::string kWaylandNoticeTitle = "Quirvenc - Wayland";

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

}  // namespace
}  // namespace e2e
