// SPDX-License-Identifier: GPL-3.0-or-later
// Each game's setup remembered: kept on the key dialog's OK, filled into the
// dialog at the game's next launch (or taken without the dialog), the open
// dialog started in the last game's folder, and a kept game that is gone
// passed over quietly.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "app/GameProfiles.h"
#include "platform/IniText.h"
#include "tests/behaviour/GameSetup.h"

namespace {

namespace fs = std::filesystem;

// A real program file: whether a kept game still exists is asked of the
// file system.
struct GameFile {
  fs::path folder;
  std::string program;
  GameFile() {
    std::string pattern = (fs::temp_directory_path() / "quirvenc-games-XXXXXX").string();
    folder = mkdtemp(pattern.data());
    program = (folder / "joc.exe").string();
    std::ofstream(program) << "game";
  }
  ~GameFile() {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
};

// What the key dialog showed when it opened.
struct Shown {
  std::vector<std::string> ticked;
  std::string title;
};

constexpr const char* kBoxes[] = {
    "CheckBoxShift",    "CheckBoxEspai",    "CheckBoxReturn",
    "CheckBoxEsquerra", "CheckBoxDreta",    "CheckBoxPuja",
    "CheckBoxBaixa",    "CheckBoxBotoPara", "CheckBoxParaEscaneig"};

void tickAnArrow() {
  TFormQuinesTeclesControlanElJoc& dialog = *FormQuinesTeclesControlanElJoc;
  for (forms::CheckBox* box : {dialog.CheckBoxEsquerra, dialog.CheckBoxDreta,
                               dialog.CheckBoxPuja, dialog.CheckBoxBaixa})
    if (box->checked()) return;
  game_setup::setBox(dialog, "CheckBoxEsquerra", true);
}

// One run of the program with the settings file `ini`: the options as
// given, the game launched from the command line; gives back the file.
struct Session {
  explicit Session(const std::string& ini) {
    if (!ini.empty()) w.desktop.files["Quirvenc.ini"] = ini;
    Jocs = LlegeixOpcionsJocs();
    w.createWindows();
    FormPrincipal->show();
    // Another window is listed too, so the title shown tells the kept one
    // from the list's own choice.
    w.desktop.addWindow("Navegador");
    game_setup::gameOpensWindow(w, "Joc");
  }
  // Launches `program`; the dialog, when shown, is recorded and answered by
  // `answer` then OK. By default, OK alone when the dialog came filled, and
  // the left arrow first when it came empty (OK alone would be refused).
  void launch(const std::string& program, std::function<void()> answer = tickAnArrow) {
    w.backend.onModal = [this, answer](forms::Form& form) {
      ASSERT_EQ(&form, FormQuinesTeclesControlanElJoc);
      Shown now;
      for (const char* box : kBoxes)
        if (form.get<forms::CheckBox>(box)->checked()) now.ticked.push_back(box);
      now.title = FormQuinesTeclesControlanElJoc->ComboBoxTitolFinestra->text();
      shown = now;
      answer();
      FormQuinesTeclesControlanElJoc->BitBtn2->userClick();
    };
    FormPrincipal->CarregaJoc(program);
  }
  std::string file() { return w.desktop.files["Quirvenc.ini"]; }
  bool scanning() const {
    return FormPrincipal->TimerEscaneig->enabled() &&
           FormPrincipal->PopupMenuActiu->checked();
  }

  testing_world::World w;
  std::optional<Shown> shown;
};

// The first run's choice: Space and two arrows, hold mode off and the pause
// on, a step of 8 tenths and a pause of 20.
void firstChoice() {
  using game_setup::setBox;
  for (const char* box : {"CheckBoxEspai", "CheckBoxEsquerra", "CheckBoxDreta"})
    setBox(*FormQuinesTeclesControlanElJoc, box, true);
  setBox(*FormQuinesTeclesControlanElJoc, "CheckBoxParaEscaneig", true);
  FormQuinesTeclesControlanElJoc->ComboBoxTitolFinestra->userSetText("Joc");
  FormPrincipal->SpinEditTempsTimer->userSetText("8");
  FormPrincipal->TextTimerParo->userSetText("20");
}

const std::vector<std::string> kFirstBoxes{"CheckBoxEspai", "CheckBoxEsquerra",
                                           "CheckBoxDreta", "CheckBoxParaEscaneig"};

std::string optionsSection(bool recorda, bool senseDialeg) {
  return std::string("[Opcions]\nRecordaJocs=") + (recorda ? "1" : "0") +
         "\nSenseDialeg=" + (senseDialeg ? "1" : "0") + "\n";
}

// The setup a second run starts with, after a first run that chose it.
struct SecondRun {
  std::string name;
  bool recorda, senseDialeg;
  bool dialogShown;
  std::vector<std::string> boxesShown;  // when shown
};

void PrintTo(const SecondRun& c, std::ostream* os) {
  *os << c.name;
}

class RememberedGame : public ::testing::TestWithParam<SecondRun> {};

TEST_P(RememberedGame, TheSecondLaunchStartsWithTheKeptSetup) {
  const SecondRun& c = GetParam();
  GameFile game;
  std::string ini;
  {
    Session first(optionsSection(c.recorda, c.senseDialeg));
    first.launch(game.program, firstChoice);
    ASSERT_TRUE(first.shown);
    ASSERT_TRUE(first.scanning());
    ini = first.file();
  }
  Session second(ini);
  second.launch(game.program);
  ASSERT_EQ(second.shown.has_value(), c.dialogShown) << ini;
  if (c.dialogShown) {
    EXPECT_EQ(second.shown->ticked, c.boxesShown);
    if (c.recorda) {
      EXPECT_EQ(second.shown->title, "Joc");
    }
  }
  EXPECT_TRUE(second.scanning());
  EXPECT_TRUE(second.w.backend.messageBoxes.empty());
  if (c.recorda) {
    // OK alone (or no dialog) gives the first run's setup back.
    EXPECT_EQ(TeclesJoc, (std::array<std::int32_t, 5>{32, 37, 39, 0, 0}));
    EXPECT_FALSE(FormQuinesTeclesControlanElJoc->CheckBoxBotoPara->checked());
    EXPECT_TRUE(FormQuinesTeclesControlanElJoc->CheckBoxParaEscaneig->checked());
    EXPECT_EQ(FormPrincipal->TitolJoc, "Joc");
    EXPECT_EQ(FormPrincipal->TimerEscaneig->interval(), 800u);
    EXPECT_EQ(FormPrincipal->TextTimerParo->text(), "20");
  } else {
    // Nothing is kept: the file has no game in it.
    EXPECT_EQ(desktop::iniLookup(ini, "Joc1", "Programa"), std::nullopt);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Options, RememberedGame,
    ::testing::Values(
        // Today's: the dialog asks afresh, hold mode on and nothing else.
        SecondRun{"Off", false, false, true, {"CheckBoxBotoPara"}},
        SecondRun{"WithoutDialogAlone", false, true, true, {"CheckBoxBotoPara"}},
        SecondRun{"Remembered", true, false, true, kFirstBoxes},
        SecondRun{"RememberedWithoutDialog", true, true, false, {}}),
    [](const auto& info) { return info.param.name; });

// The setup is kept per program: another game launched after asks afresh.
TEST(GameMemory, EachProgramHasItsOwnSetup) {
  GameFile game, other;
  Session run(optionsSection(true, true));
  run.launch(game.program, firstChoice);
  run.shown.reset();
  run.launch(other.program, [] {
    game_setup::setBox(*FormQuinesTeclesControlanElJoc, "CheckBoxPuja", true);
  });
  ASSERT_TRUE(run.shown);
  EXPECT_EQ(run.shown->ticked, std::vector<std::string>{"CheckBoxBotoPara"});
  run.shown.reset();
  run.launch(game.program);
  EXPECT_FALSE(run.shown);
  EXPECT_EQ(TeclesJoc, (std::array<std::int32_t, 5>{32, 37, 39, 0, 0}));
  run.launch(other.program);
  EXPECT_EQ(TeclesJoc, (std::array<std::int32_t, 5>{0, 0, 0, 38, 0}));
}

// A command line as the Linux build passes it on: every argument quoted.
TEST(GameMemory, ACommandLineWithQuotedArgumentsIsFoundAgain) {
  GameFile game;
  const std::string commandLine = "\"" + game.program + "\" \"--log\" \"keys.log\"";
  std::string ini;
  {
    Session first(optionsSection(true, true));
    first.launch(commandLine, firstChoice);
    ini = first.file();
  }
  Session second(ini);
  second.launch(commandLine);
  EXPECT_FALSE(second.shown) << ini;
  EXPECT_EQ(TeclesJoc, (std::array<std::int32_t, 5>{32, 37, 39, 0, 0}));
  FormPrincipal->CarregaJoc("");  // the open dialog, cancelled
  EXPECT_EQ(second.w.backend.openDialogFolders,
            (std::vector<std::string>{game.folder.string()}));
}

TEST(GameMemory, ReassigningTheKeysOpensTheDialogAndKeepsTheNewChoice) {
  GameFile game;
  Session run(optionsSection(true, true));
  run.launch(game.program, firstChoice);
  run.shown.reset();
  run.w.backend.onModal = [&](forms::Form&) {
    run.shown = Shown{};
    game_setup::setBox(*FormQuinesTeclesControlanElJoc, "CheckBoxBaixa", true);
    FormQuinesTeclesControlanElJoc->BitBtn2->userClick();
  };
  run.w.chooseMenu("MenuReassignarLesTecles");
  EXPECT_TRUE(run.shown);
  std::optional<PerfilJoc> kept = BuscaPerfil(game.program);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->tecles, (std::array<std::int32_t, 5>{32, 37, 39, 0, 40}));
}

TEST(GameMemory, TheOpenDialogStartsInTheLastGamesFolderWhileItExists) {
  GameFile game;
  Session run(optionsSection(true, false));
  run.launch(game.program, firstChoice);
  FormPrincipal->CarregaJoc("");  // the open dialog, cancelled
  fs::remove(game.program);
  FormPrincipal->CarregaJoc("");
  EXPECT_EQ(run.w.backend.openDialogFolders,
            (std::vector<std::string>{game.folder.string(), ""}));
}

// Without the option the open dialog is left to the system, as before.
TEST(GameMemory, WithoutTheOptionTheOpenDialogGetsNoFolder) {
  GameFile game;
  Session run(optionsSection(true, false));
  run.launch(game.program, firstChoice);
  Jocs.recorda = false;
  FormPrincipal->CarregaJoc("");
  EXPECT_EQ(run.w.backend.openDialogFolders, (std::vector<std::string>{""}));
}

// A kept game that is gone, or a section that does not read back, is passed
// over: the dialog asks afresh and no error is shown.
struct BadProfile {
  const char* name;
  std::string section;  // "" : the game's file removed
};

void PrintTo(const BadProfile& c, std::ostream* os) {
  *os << c.name;
}

class UnusableProfile : public ::testing::TestWithParam<BadProfile> {};

TEST_P(UnusableProfile, IsPassedOverQuietly) {
  GameFile game;
  std::string ini = optionsSection(true, true);
  if (GetParam().section.empty()) {
    ini += "[Joc1]\nPrograma=" + game.program +
           "\nAccio=32\nEsquerra=37\nDreta=0\nPuja=0\nBaixa=0\nPas=12\n";
    fs::remove(game.program);
  } else {
    ini += "[Joc1]\nPrograma=" + game.program + "\n" + GetParam().section;
  }
  Session run(ini);
  run.launch(game.program);
  ASSERT_TRUE(run.shown);
  EXPECT_EQ(run.shown->ticked, std::vector<std::string>{"CheckBoxBotoPara"});
  EXPECT_TRUE(run.w.backend.messageBoxes.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnusableProfile,
    ::testing::Values(
        BadProfile{"GameGone", ""},
        BadProfile{"ArrowInTheWrongSlot",
                   "Accio=32\nEsquerra=39\nDreta=0\nPuja=0\nBaixa=0\nPas=12\n"},
        BadProfile{"NoMovementKey",
                   "Accio=32\nEsquerra=0\nDreta=0\nPuja=0\nBaixa=0\nPas=12\n"},
        BadProfile{"StepNotANumber",
                   "Accio=32\nEsquerra=37\nDreta=0\nPuja=0\nBaixa=0\nPas=x\n"},
        BadProfile{"KeyMissing", "Accio=32\nEsquerra=37\nPas=12\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
