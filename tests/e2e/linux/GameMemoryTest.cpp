// SPDX-License-Identifier: GPL-3.0-or-later
// Each game's setup remembered, on the real program: a first run chooses the
// demo game's keys; a second run of the same command line finds them kept,
// and either starts scanning with them at once or shows them filled into the
// key dialog, where OK is enough.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <fstream>
#include <string>

#include "harness/Driver.h"
#include "harness/KeyLog.h"
#include "harness/QuirvencSession.h"
#include "resources/layouts/Layouts.h"

namespace e2e {
namespace {

// A test folder whose settings file holds `options` in [Opcions].
std::string folderWithOptions(const std::string& name, const std::string& options) {
  const std::string folder = testFolder(name);
  ::mkdir((folder + "/config").c_str(), 0755);
  std::ofstream(folder + "/config/Quirvenc.ini") << "[Opcions]\n" << options;
  return folder;
}

// The first run: the left arrow only, tapped; the scan reaches it.
void chooseLeftInAFirstRun(const std::string& folder) {
  QuirvencSession first(folder);
  ASSERT_TRUE(first.chooseKeys({"CheckBoxEsquerra"}, false));
  ASSERT_TRUE(first.waitForItem(2, 10s)) << first.describePointer();
}

// A click on the highlighted Esquerra reaches the demo game as the left
// arrow, tapped.
void leftArrowReachesTheGame(QuirvencSession& session) {
  ASSERT_TRUE(session.waitForItem(2, 10s)) << session.describePointer();
  const std::size_t before = session.log().lines().size();
  session.driver().click();
  ASSERT_TRUE(session.log().waitFor("up Left", 3s));
  const std::vector<std::string> after = session.log().linesFrom(before);
  EXPECT_EQ(after, (std::vector<std::string>{"down Left", "up Left"}));
}

TEST(GameMemory, ARememberedGameStartsScanningWithItsKeysWithoutTheDialog) {
  const std::string folder =
      folderWithOptions("GameMemoryWithoutDialog", "RecordaJocs=1\nSenseDialeg=1\n");
  chooseLeftInAFirstRun(folder);
  if (HasFatalFailure()) return;

  QuirvencSession second(folder);
  leftArrowReachesTheGame(second);
  EXPECT_EQ(second.driver().findWindow(kKeyDialogTitle), 0ul)
      << "the key dialog showed for a remembered game";
}

TEST(GameMemory, ARememberedGamesKeyDialogComesFilledAndOkIsEnough) {
  const std::string folder = folderWithOptions("GameMemoryFilled", "RecordaJocs=1\n");
  chooseLeftInAFirstRun(folder);
  if (HasFatalFailure()) return;

  QuirvencSession second(folder);
  // No box ticked: an empty dialog would refuse OK ("Cal triar...").
  ASSERT_TRUE(second.chooseKeys({}, true));
  leftArrowReachesTheGame(second);
}

}  // namespace
}  // namespace e2e
