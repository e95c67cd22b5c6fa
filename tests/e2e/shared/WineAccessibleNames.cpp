// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader reads through MSAA (oleacc), from another Windows
// program (accessible-names-check.exe): the six scan buttons named in
// Catalan and in Spanish, no control of the main window or the key dialog
// without a name, and each step of the scan announced as a focus event on
// the lit button while the game keeps the real focus.
//
// Fields (edit, combo box, spin arrows, track bar) are named by annotations
// (IAccPropServices); where this system's oleacc does not keep annotations
// (wine's does not), they are listed as not checked.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <sstream>

#include "harness/QuirvencSession.h"
#include "harness/WineSession.h"

namespace e2e {
namespace {

std::string checkExe() {
  return WineSession::windowsBuild() + "/tests/e2e/wine/accessible-names-check.exe";
}

std::vector<std::string> fieldsOf(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  for (std::string field; std::getline(in, field, '|');) fields.push_back(field);
  if (!line.empty() && line.back() == '|') fields.emplace_back();
  return fields;
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
    lines.push_back(line);
  }
  return lines;
}

std::string lowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

// accessible-names-check.exe's reading of the windows shown.
struct Reading {
  struct Control {
    std::string className, kind, name;
  };
  struct Window {
    std::string title;
    std::vector<Control> controls;
  };
  bool annotations = false;
  std::vector<Window> windows;
  std::vector<std::string> scanLines;  // "scan|K|NAME", as printed
};

Reading parsed(const std::string& output) {
  Reading reading;
  for (const std::string& line : linesOf(output)) {
    const std::vector<std::string> fields = fieldsOf(line);
    if (fields.empty()) continue;
    if (line.rfind("annotations ", 0) == 0) {
      reading.annotations = line == "annotations yes";
    } else if (fields.size() >= 2 && fields[0] == "window") {
      reading.windows.push_back({fields[1], {}});
    } else if (fields.size() >= 4 && fields[0] == "control" && !reading.windows.empty()) {
      reading.windows.back().controls.push_back({fields[1], fields[2], fields[3]});
    } else if (fields[0] == "scan") {
      reading.scanLines.push_back(line);
    }
  }
  return reading;
}

// The fields named only by annotations.
bool namedByAnnotation(const std::string& className) {
  const std::string name = lowered(className);
  return name == "edit" || name == "combobox" || name == "msctls_updown32" ||
         name == "msctls_trackbar32";
}

// Every shown control of the windows titled so has a name, but for
// containers and, without annotations, fields (which are listed).
void expectControlsNamed(const Reading& reading, const std::string& title) {
  bool seen = false;
  for (const Reading::Window& window : reading.windows) {
    if (window.title != title) continue;
    seen = true;
    for (const Reading::Control& control : window.controls) {
      if (!control.name.empty() || control.kind == "container") continue;
      if (!reading.annotations && namedByAnnotation(control.className)) {
        std::cout << "not checked here: the " << control.className << " of '" << title
                  << "' (no annotations in this oleacc)\n";
        continue;
      }
      ADD_FAILURE() << "a " << control.className << " of '" << title
                    << "' has no accessible name";
    }
  }
  EXPECT_TRUE(seen) << "no window '" << title << "' among those read";
}

struct Language {
  const char* name;
  // Written to the Windows folder's Quirvenc.ini before the start; none
  // for the first start's Catalan.
  const char* settings;
  std::string keyDialog;
  std::vector<std::string> scanButtons;
};

void PrintTo(const Language& language, std::ostream* out) {
  *out << language.name;
}

class WineAccessibleNames : public ::testing::TestWithParam<Language> {};

// With the key dialog open over the main window, as at each start.
TEST_P(WineAccessibleNames, ScanButtonsAndControlsAreNamed) {
  const Language& language = GetParam();
  WineSession wine(testFolder(std::string("wine-accessible-names-") + language.name));
  if (*language.settings)
    std::ofstream(wine.prefix() + "/drive_c/windows/Quirvenc.ini", std::ios::binary)
        << language.settings;
  wine.launchOnGame();
  // A hang's limit: a loaded machine takes up to ~30 s for this start.
  ASSERT_TRUE(wine.waitForKeyDialog(language.keyDialog, 120s));

  RunResult check = wine.wine({checkExe()});
  ASSERT_TRUE(check.succeeded()) << "accessible-names-check.exe failed (status "
                                 << check.status << "): " << check.err;
  const Reading reading = parsed(check.out);
  std::string scanLines;
  for (const std::string& line : reading.scanLines) scanLines += line + "\n";
  for (std::size_t item = 0; item < language.scanButtons.size(); ++item) {
    const std::string expected =
        "scan|" + std::to_string(item) + "|" + language.scanButtons[item];
    EXPECT_TRUE(std::find(reading.scanLines.begin(), reading.scanLines.end(), expected) !=
                reading.scanLines.end())
        << "scan button " << item << " is not named '" << language.scanButtons[item]
        << "':\n"
        << scanLines;
  }
  expectControlsNamed(reading, kMainTitle);
  expectControlsNamed(reading, language.keyDialog);

  wine.probe({"close", language.keyDialog});
  EXPECT_TRUE(
      waitUntil([&] { return !wine.driver().findWindow(language.keyDialog); }, 10s));
  EXPECT_TRUE(wine.close());
  wine.removeSettings();
}

INSTANTIATE_TEST_SUITE_P(
    Languages, WineAccessibleNames,
    ::testing::Values(
        Language{"Catalan",
                 "",
                 kKeyDialogTitle,
                 {"Para", "Acci\xC3\xB3", "Esquerra", "Dreta", "Puja", "Baixa"}},
        Language{"Spanish",
                 "[Quirvenc]\r\nLlengua=CASTELLANO\r\n",
                 "\xC2\xBFQu\xC3\xA9 teclas controlan el juego?",
                 {"Parar", "Acci\xC3\xB3n", "Izquierda", "Derecha", "Subir", "Bajar"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The scan over Esquerra and Puja, heard from another process: each step a
// focus event on the lit button, in the scan's order, and the game keeps
// the foreground all the while.
TEST(WineAccessibleFocus, EachScanStepIsAFocusEventOnTheLitButton) {
  WineSession wine(testFolder("wine-accessible-focus-events"));
  ASSERT_TRUE(wine.startOnGame());
  ASSERT_TRUE(wine.chooseKeys({"CheckBoxEsquerra", "CheckBoxPuja"}, false));
  ASSERT_TRUE(waitUntil([&] { return wine.foreground() == kGameTitle; }, 10s))
      << "the game did not get the focus back";

  RunResult heard = wine.wine({checkExe(), "--focus", "5000"});
  const std::vector<std::string> lines = linesOf(heard.out);
  std::string all;
  for (const std::string& line : lines) all += line + "\n";
  ASSERT_TRUE(heard.succeeded() &&
              std::find(lines.begin(), lines.end(), "listening") != lines.end())
      << "no WinEvent hook: " << all << heard.err;
  std::vector<std::string> focus;
  for (const std::string& line : lines)
    if (line.rfind("focus|", 0) == 0) focus.push_back(line.substr(6));
  EXPECT_GE(focus.size(), 3u) << "fewer than three focus events in five seconds:\n"
                              << all;
  for (std::size_t i = 0; i < focus.size(); ++i) {
    EXPECT_TRUE(focus[i] == "Esquerra" || focus[i] == "Puja")
        << "a focus event on '" << focus[i] << "', not a lit button:\n"
        << all;
    if (i > 0) {
      EXPECT_NE(focus[i], focus[i - 1]) << "focus events not in the scan's order:\n"
                                        << all;
    }
  }
  EXPECT_EQ(wine.foreground(), kGameTitle)
      << "the announcement took the focus from the game";
  EXPECT_TRUE(wine.close());
}

}  // namespace
}  // namespace e2e
