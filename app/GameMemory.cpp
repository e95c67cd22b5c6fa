// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's side of each game's remembered setup: the key dialog
// filled from a kept profile, and the setup in use kept for its game.
#include <algorithm>

#include "app/GameProfiles.h"
#include "app/UnitQuirvenc.h"
#include "keys/UnitQuinesTeclesControlenElJoc.h"

namespace {

// The action key's box for a key of the table; none for 0.
forms::CheckBox* actionBox(TFormQuinesTeclesControlanElJoc& dialog, std::int32_t key) {
  if (key == 16) return dialog.CheckBoxShift;
  if (key == 32) return dialog.CheckBoxEspai;
  if (key == 13) return dialog.CheckBoxReturn;
  return nullptr;
}

}  // namespace

void TFormPrincipal::OmpleDialegAmbPerfil(const PerfilJoc& perfil) {
  TFormQuinesTeclesControlanElJoc& dialog = *FormQuinesTeclesControlanElJoc;
  if (forms::CheckBox* box = actionBox(dialog, perfil.tecles[0])) box->setChecked(true);
  dialog.CheckBoxEsquerra->setChecked(perfil.tecles[1] != 0);
  dialog.CheckBoxDreta->setChecked(perfil.tecles[2] != 0);
  dialog.CheckBoxPuja->setChecked(perfil.tecles[3] != 0);
  dialog.CheckBoxBaixa->setChecked(perfil.tecles[4] != 0);
  // Hold mode and the pause exclude each other through the dialog's own
  // handlers; the pause is set last so that a kept pause wins.
  dialog.CheckBoxBotoPara->setChecked(perfil.mantenir);
  if (perfil.paraEscaneig) dialog.CheckBoxParaEscaneig->setChecked(true);
  // A title kept means the dialog does not refill the list over it.
  TitolFinestraTriat = perfil.titol;
  dialog.ComboBoxTitolFinestra->setText(perfil.titol);
  SpinEditTempsTimer->setValue(std::clamp(perfil.pas, SpinEditTempsTimer->minValue(),
                                          SpinEditTempsTimer->maxValue()));
  SpinEditTempsTimerChange(SpinEditTempsTimer);
  TextTimerParo->setText(perfil.paro);
}

void TFormPrincipal::RecordaJocActual() {
  if (!Jocs.recorda || programaJoc_.empty() || !FormQuinesTeclesControlanElJoc) return;
  PerfilJoc perfil;
  perfil.programa = programaJoc_;
  perfil.tecles = TeclesJoc;
  perfil.mantenir = FormQuinesTeclesControlanElJoc->CheckBoxBotoPara->checked();
  perfil.paraEscaneig = FormQuinesTeclesControlanElJoc->CheckBoxParaEscaneig->checked();
  perfil.titol = TitolJoc;
  perfil.pas = SpinEditTempsTimer->value();
  perfil.paro = TextTimerParo->text();
  // A setup that cannot be kept is used for this run all the same.
  DesaPerfil(perfil);
}
