// SPDX-License-Identifier: GPL-3.0-or-later
// The windows' size: Mida= of [Opcions] as start-up reads it, the windows
// and the pointer's resting points at that size, and the options dialog
// that writes it for the next start.
#include <gtest/gtest.h>

#include <string>

#include "app/CommandLine.h"
#include "app/Quirvenc.h"
#include "app/WindowSize.h"
#include "platform/IniText.h"
#include "tests/behaviour/World.h"

namespace {

struct SizeCase {
  std::string name;
  std::string section;  // the [Opcions] lines; "-" for no file at all
  int expected;
};

void PrintTo(const SizeCase& c, std::ostream* os) {
  *os << c.name;
}

const SizeCase kFiles[] = {
    {"NoFile", "-", 100},
    {"NoKey", "Voltes=2\n", 100},
    {"Hundred", "Mida=100\n", 100},
    {"HundredFifty", "Mida=150\n", 150},
    {"TwoHundred", "Mida=200\n", 200},
    {"AnyCaseKey", "mida=200\n", 200},
    {"NotOfferedSize", "Mida=175\n", 100},
    {"TooLarge", "Mida=300\n", 100},
    {"WithPercentSign", "Mida=150%\n", 100},
    {"LeadingZero", "Mida=0150\n", 100},
    {"Negative", "Mida=-150\n", 100},
    {"Zero", "Mida=0\n", 100},
    {"Empty", "Mida=\n", 100},
    {"Words", "Mida=gran\n", 100},
};

class SizeFile : public ::testing::TestWithParam<SizeCase> {};

// Start-up reads the size before it creates the windows: the main window's
// client area is its layout's 338 x 84 at that size inside the fake
// desktop's 3/24/3/3 frame, at the top right-hand corner (right edge at
// the 1032-pixel maximised width, top 0).
TEST_P(SizeFile, StartUpDrawsTheWindowsAtTheSizeRead) {
  testing_world::World w;
  if (GetParam().section != "-")
    w.desktop.files["Quirvenc.ini"] =
        "[Opcions]\n" + GetParam().section + "[Altres]\nMida=200\n";
  forms::Rect main{};
  w.backend.at(w.now() + 2500, [&] {
    main = FormPrincipal->windowRect();
    FormPrincipal->close();
  });
  quirvenc::RunQuirvenc({}, quirvenc::CommandLineRule{});
  EXPECT_EQ(Mida, GetParam().expected);
  EXPECT_EQ(w.application.sizePercent(), GetParam().expected);
  const int client[][2] = {{100, 338}, {150, 507}, {200, 676}};
  const int heights[][2] = {{100, 84}, {150, 126}, {200, 168}};
  for (int i = 0; i < 3; ++i)
    if (client[i][0] == GetParam().expected) {
      EXPECT_EQ(main.width(), 3 + client[i][1] + 3);
      EXPECT_EQ(main.height(), 24 + heights[i][1] + 3);
    }
  EXPECT_EQ(main.right, 1032);
  EXPECT_EQ(main.top, 0);
  EXPECT_TRUE(w.backend.messageBoxes.empty());
}

INSTANTIATE_TEST_SUITE_P(Values, SizeFile, ::testing::ValuesIn(kFiles),
                         [](const auto& info) { return info.param.name; });

// At 200 % the scan rests the pointer where it does at 100 %, twice as far
// into the window: item k's point (57k + 28, 15) lands at x 350 + 3 +
// 2(57k + 28), y 24 + 30, the window's outer width being 682.
TEST(SizeScan, ThePointerRestsOnTheSamePointsOfTheLargerButtons) {
  testing_world::World w;
  w.application.setSizePercent(200);
  w.createWindows();
  w.desktop.addWindow("Joc");
  FormPrincipal->TitolJoc = "Joc";
  TeclesJoc = {32, 37, 39, 38, 40};
  FormPrincipal->PopupMenuActiu->setEnabled(true);
  w.chooseMenu("PopupMenuActiu");
  w.desktop.clearLog();
  for (int step = 0; step < 5; ++step) w.backend.advance(1200);
  EXPECT_EQ(w.desktop.log({"SetCursorPos"}),
            (std::vector<std::string>{"SetCursorPos 523,54", "SetCursorPos 637,54",
                                      "SetCursorPos 751,54", "SetCursorPos 865,54",
                                      "SetCursorPos 979,54"}));
}

// The small window shows the same strip of the buttons at every size: its
// outer height of 46 leaves 19 layout pixels of client area, 38 at 200 %;
// back to normal, the whole 84 (168).
TEST(SizeSmallWindow, TheSmallAndNormalHeightsShowTheSameStripsAtTwoHundred) {
  testing_world::World w;
  w.application.setSizePercent(200);
  w.createWindows();
  w.chooseMenu("MenuFinestraPetita");
  EXPECT_EQ(FormPrincipal->windowRect().height(), 24 + 38 + 3);
  w.chooseMenu("MenuFinestraPetita");
  EXPECT_EQ(FormPrincipal->windowRect().height(), 24 + 168 + 3);
}

struct DialogCase {
  std::string name;
  std::string file;    // Mida= in the file before; "" for none
  std::string chosen;  // the text put into the dialog's list
  std::string shown;   // what the dialog showed when it opened
  std::string written;
};

void PrintTo(const DialogCase& c, std::ostream* os) {
  *os << c.name;
}

class SizeDialog : public ::testing::TestWithParam<DialogCase> {};

// The dialog shows the size the file holds and writes the one chosen; the
// windows keep the size they were created at until the next start.
TEST_P(SizeDialog, OkWritesTheChosenSizeForTheNextStart) {
  testing_world::World w;
  if (!GetParam().file.empty())
    w.desktop.files["Quirvenc.ini"] = "[Opcions]\nMida=" + GetParam().file + "\n";
  w.createWindows();
  const forms::Rect before = FormPrincipal->windowRect();
  std::string shown;
  std::vector<std::string> offered;
  w.backend.onModal = [&](forms::Form& form) {
    ASSERT_EQ(&form, FormOpcions);
    shown = FormOpcions->ComboBoxMida->text();
    offered = FormOpcions->ComboBoxMida->items();
    FormOpcions->ComboBoxMida->userSetText(GetParam().chosen);
    FormOpcions->BitBtnOK->userClick();
  };
  w.chooseMenu("MenuOpcions");
  EXPECT_EQ(shown, GetParam().shown);
  EXPECT_EQ(offered, (std::vector<std::string>{"100 %", "150 %", "200 %"}));
  EXPECT_EQ(desktop::iniLookup(w.desktop.files["Quirvenc.ini"], "Opcions", "Mida")
                .value_or("(none)"),
            GetParam().written);
  EXPECT_EQ(FormPrincipal->windowRect().width(), before.width());
  EXPECT_EQ(w.application.sizePercent(), 100);
}

INSTANTIATE_TEST_SUITE_P(
    Choices, SizeDialog,
    ::testing::Values(DialogCase{"NoFileChoose150", "", "150 %", "100 %", "150"},
                      DialogCase{"TwoHundredBackTo100", "200", "100 %", "200 %", "100"},
                      DialogCase{"BadValueShownAs100", "175", "200 %", "100 %", "200"},
                      DialogCase{"TypedUnknownKeepsTheFile", "150", "120 %", "150 %",
                                 "150"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
