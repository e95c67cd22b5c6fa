// SPDX-License-Identifier: GPL-3.0-or-later
// Scripted answers for the tests of game launching, reassignment and closing:
// what the user does in the key dialog, and a game set up from start to end.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tests/behaviour/World.h"

namespace game_setup {

// What the user does in the key dialog when it shows: tick and untick boxes
// (by name), type a title (or keep the list's choice), then OK or Cancel.
struct KeyChoice {
  std::vector<std::string> tick = {};
  std::vector<std::string> untick = {};
  std::optional<std::string> title = {};
  bool accept = true;
};

inline void setBox(forms::Form& dialog, const std::string& name, bool checked) {
  auto* box = dialog.get<forms::CheckBox>(name);
  if (box->checked() != checked) box->userClick();
}

// Answers every modal showing of the key dialog with `choice`; other modal
// forms (the credits box) are closed with their OK button.
inline void answerKeyDialog(testing_world::World& w, KeyChoice choice) {
  w.backend.onModal = [choice](forms::Form& form) {
    if (&form == FormOpcions) {
      FormOpcions->BitBtnCancel->userClick();
      return;
    }
    if (&form != FormQuinesTeclesControlanElJoc) {
      form.get<forms::BitButton>("OKButton")->userClick();
      return;
    }
    for (const std::string& name : choice.untick) setBox(form, name, false);
    for (const std::string& name : choice.tick) setBox(form, name, true);
    if (choice.title)
      FormQuinesTeclesControlanElJoc->ComboBoxTitolFinestra->userSetText(*choice.title);
    if (choice.accept)
      FormQuinesTeclesControlanElJoc->BitBtn2->userClick();
    else
      FormQuinesTeclesControlanElJoc->BitBtn1->userClick();
  };
}

// A game that opens its window when it is started.
inline void gameOpensWindow(testing_world::World& w, const std::string& title) {
  w.desktop.onWinExec = [&w, title](const std::string&) { w.desktop.addWindow(title); };
}

// Start-up's state with a game under control: the main window shown, the
// game launched from the open dialog and its keys confirmed; the scan runs.
inline void setUpGame(testing_world::World& w, const KeyChoice& choice,
                      const std::string& title = "Joc") {
  FormPrincipal->show();
  gameOpensWindow(w, title);
  w.backend.openDialogAnswers.push_back("C:\\Jocs\\joc.exe");
  KeyChoice withTitle = choice;
  if (!withTitle.title) withTitle.title = title;
  answerKeyDialog(w, withTitle);
  FormPrincipal->CarregaJoc("");
}

}  // namespace game_setup
