// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows build's own checks, run under wine with a display of their
// own: programs of the Windows build that check the Win32 side from inside
// Windows and end with a "N passed, N failed" line (or, for the layouts, a
// report at the prefix's DPI).
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <sstream>

#include "harness/QuirvencSession.h"
#include "harness/WineSession.h"

namespace e2e {
namespace {

std::string windowsProgram(const std::string& relative) {
  return WineSession::windowsBuild() + "/" + relative;
}

// True when one of `text`'s lines is `line`.
bool hasLine(const std::string& text, const std::string& line) {
  std::istringstream lines(text);
  for (std::string each; std::getline(lines, each);)
    if (each == line) return true;
  return false;
}

// A check program's closing line says that nothing failed.
bool noneFailed(const std::string& output) {
  std::istringstream lines(output);
  std::string last;
  for (std::string each; std::getline(lines, each);)
    if (!each.empty()) last = each;
  return last.size() > 9 && last.compare(last.size() - 9, 9, " 0 failed") == 0;
}

// Runs a check program under wine; its output, without carriage returns.
RunResult runCheck(WineSession& session, const std::vector<std::string>& arguments) {
  RunResult result = session.wine(arguments, 120s);
  std::string out;
  for (char c : result.out)
    if (c != '\r') out += c;
  result.out = out;
  return result;
}

// The key guardian from Quirvenc's side, against the build's keyguard.exe:
// it starts outside Quirvenc's tree, one that ends is replaced, and one
// that stops reading never makes the key path wait.
TEST(WineChecks, KeyGuardian) {
  WineSession session(testFolder("wine-key-guardian-check"));
  RunResult check =
      runCheck(session, {windowsProgram("tests/e2e/wine/keyguard-check.exe"),
                         WineSession::windowsPath(WineSession::keyguardExe())});
  EXPECT_TRUE(check.succeeded() && noneFailed(check.out))
      << "status " << check.status << "\n"
      << check.out << session.report();
}

// The Win32 desktop services' own checks.
TEST(WineChecks, DesktopServices) {
  WineSession session(testFolder("wine-desktop-services"));
  RunResult check =
      runCheck(session, {windowsProgram("tests/e2e/wine/desktop-services-check.exe")});
  EXPECT_TRUE(check.succeeded() && noneFailed(check.out))
      << "status " << check.status << "\n"
      << check.out << session.report();
}

// Every window layout's controls show their contents whole at each of the
// windows' sizes (the option Mida) on a 96 DPI display (the shared prefix)
// and on a 150 % one (144 DPI, a fresh prefix): check boxes with their
// captions, buttons, labels, fields, and the spin edit's arrows inside the
// window. (200 % on the 150 % display is 300 % in all: the options dialog
// would need a screen 1326 pixels high, and Windows, as wine, cuts a window
// at the screen's height.)
struct DisplayAndSize {
  int dpi;
  int percent;
};
void PrintTo(const DisplayAndSize& at, std::ostream* out) {
  *out << at.dpi << " DPI, " << at.percent << " %";
}
class LayoutsFit : public ::testing::TestWithParam<DisplayAndSize> {};

TEST_P(LayoutsFit, AtTheDisplaysDpiAndTheWindowsSize) {
  const std::string dpi = std::to_string(GetParam().dpi);
  const std::string size = std::to_string(GetParam().percent);
  WineOptions options;
  options.dpi = GetParam().dpi;
  options.freshPrefix = options.dpi != 96;
  WineSession session(testFolder("wine-layout-fit-" + dpi + "-" + size), options);
  RunResult check =
      runCheck(session, {windowsProgram("tests/e2e/wine/layout-fit-check.exe"), size});
  EXPECT_TRUE(check.succeeded()) << "the windows' contents do not fit them at " << dpi
                                 << " DPI and " << size << " %:\n"
                                 << check.out << session.report();
  EXPECT_TRUE(hasLine(check.out, "DPI " + dpi))
      << "the layouts were not checked at " << dpi << " DPI:\n"
      << check.out;
  EXPECT_TRUE(hasLine(check.out, "Mida " + size))
      << "the layouts were not checked at " << size << " %:\n"
      << check.out;
}

INSTANTIATE_TEST_SUITE_P(
    WineChecks, LayoutsFit,
    ::testing::Values(DisplayAndSize{96, 100}, DisplayAndSize{96, 150},
                      DisplayAndSize{96, 200}, DisplayAndSize{144, 100},
                      DisplayAndSize{144, 150}),
    [](const auto& info) {
      return std::to_string(info.param.dpi) + "Dpi" + std::to_string(info.param.percent);
    });

// quirvenc.exe carries what Windows looks for in a program file: the
// project's version, its copyright with the licence (the developer's
// accented name whole), the icon as resource 1 in small and large sizes,
// and a manifest asking for common controls 6, no elevation (asInvoker)
// and a DPI mode (system-aware: the program scales its layouts itself).
TEST(WineChecks, ProgramResources) {
  WineSession session(testFolder("wine-program-resources"));
  RunResult resources =
      session.probe({"resources", WineSession::windowsPath(WineSession::quirvencExe())});
  ASSERT_TRUE(resources.succeeded()) << "cannot read quirvenc.exe's resources\n"
                                     << session.report();
  const std::string& found = resources.out;
  // The file version has four parts, the product version as the project.
  std::string fileVersion = QUIRVENC_VERSION;
  while (std::count(fileVersion.begin(), fileVersion.end(), '.') < 3) fileVersion += ".0";
  EXPECT_TRUE(hasLine(found, "version " + fileVersion))
      << "the file version is not " << fileVersion << ":\n"
      << found;
  EXPECT_TRUE(hasLine(found, "product-version " QUIRVENC_VERSION))
      << "the product version is not " QUIRVENC_VERSION ":\n"
      << found;
  EXPECT_TRUE(hasLine(
      found, "copyright \u00a9 2006-2026 Mart\u00ed Venc\u00e9. GPL-3.0-or-later"))
      << "the copyright does not name the developer and the licence:\n"
      << found;
  for (const char* size : {"16x16", "32x32", "48x48", "256x256"})
    EXPECT_TRUE(hasLine(found, std::string("icon ") + size))
        << "icon 1 has no " << size << " image";
  const std::pair<std::regex, const char*> manifest[] = {
      {std::regex(R"(name="Microsoft\.Windows\.Common-Controls" version="6\.0\.0\.0")"),
       "the manifest does not ask for common controls 6"},
      {std::regex(R"(requestedExecutionLevel level="asInvoker")"),
       "the manifest does not ask to run as invoker"},
      {std::regex(R"(<dpiAware[^>]*>true</dpiAware>)"),
       "the manifest does not declare the program system-DPI aware"},
      {std::regex(R"(<gdiScaling[^>]*>true</gdiScaling>)"),
       "the manifest does not ask for GDI scaling on monitors of another DPI"},
  };
  for (const auto& [pattern, failure] : manifest)
    EXPECT_TRUE(std::regex_search(found, pattern)) << failure;
}

}  // namespace
}  // namespace e2e
