// SPDX-License-Identifier: GPL-3.0-or-later
// The interface language read from Quirvenc.ini under $XDG_CONFIG_HOME at
// start-up: only CASTELLANO, as written, starts in Spanish.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <fstream>
#include <sstream>
#include <thread>

#include "harness/QuirvencSession.h"

namespace e2e {
namespace {

// The name does more than label the case: it goes into the test folder and the test's name, and
// the exact word "Spanish" turns on the screenshot and the check of the saved file.
struct LanguageCase {
  const char* name;
  const char* settings;  // nullptr: no settings file
  const char* keyDialogTitle;
};

class LanguageTest : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(LanguageTest, StartsInTheSavedLanguage) {
  const LanguageCase& c = GetParam();
  std::string folder = testFolder(std::string("Language_") + c.name);
  std::string settings = folder + "/config/Quirvenc.ini";
  if (c.settings) {
    ::mkdir((folder + "/config").c_str(), 0700);
    // Written and closed before the session below is made, so the program finds the whole file
    // when it starts.
    std::ofstream(settings) << c.settings;
  }
  QuirvencSession session(folder);
  Driver& x = session.driver();
  // The title is the proof of the language: a start in the other one leaves this wait without a
  // match and the test stops here.
  unsigned long dialog = x.waitForWindow(c.keyDialogTitle, 20s);
  ASSERT_TRUE(dialog) << "no key dialog titled " << c.keyDialogTitle;
  EXPECT_TRUE(x.findWindow(kMainTitle))
      << "the main window's caption is Quirvenc in both";
  if (std::string(c.name) == "Spanish")
    x.screenshot(dialog, screenshotPath("key-dialog-spanish"));
  // Escape is the dialog's Cancel: it closes, and nothing is scanned.
  std::this_thread::sleep_for(300ms);
  x.tapKey("Escape");
  EXPECT_TRUE(waitUntil([&] { return !x.visible(dialog); }, 3s))
      << "Escape did not cancel";
  // A scan started by mistake needs time to bring the pointer to an item; asked at once, -1 would
  // prove little.
  std::this_thread::sleep_for(1500ms);
  EXPECT_EQ(session.itemUnderPointer(), -1) << "a cancelled dialog starts no scan";

  // Read while the session is still alive, so this shows the file as the running program has left
  // it, before any exit. With no file the stream stays closed and the content empty. LowerCase
  // meets neither branch below: its file is not checked.
  std::ifstream in(settings);
  std::stringstream content;
  content << in.rdbuf();
  if (c.settings && std::string(c.name) == "Spanish") {
    EXPECT_NE(content.str().find("CASTELLANO"), std::string::npos);
  } else if (!c.settings) {
    EXPECT_FALSE(in.is_open()) << "a start without a settings file writes none";
  }
}

// LowerCase changes the case of section, key and value together, and expects the same Catalan
// title as a start with no file.
INSTANTIATE_TEST_SUITE_P(
    Settings, LanguageTest,
    ::testing::Values(LanguageCase{"Spanish", "[Quirvenc]\nLlengua=CASTELLANO\n",
                                   "\xC2\xBFQu\xC3\xA9 teclas controlan el juego?"},
                      LanguageCase{"LowerCase", "[quirvenc]\nllengua=castellano\n",
                                   "Quines tecles controlen el joc?"},
                      LanguageCase{"NoFile", nullptr, "Quines tecles controlen el joc?"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
