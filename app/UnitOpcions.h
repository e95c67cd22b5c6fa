// SPDX-License-Identifier: GPL-3.0-or-later
// The options dialog: the switches that select and the switch filter's
// times. It shows the options in force; OK makes its choice the options in
// force, writes them to the settings file and applies them at once.
#pragma once

#include "forms/Form.h"
#include "platform/DesktopServices.h"

class TFormOpcions : public forms::Form {
 public:
  using Sender = const void*;  // the object that raised the event; never inspected

  TFormOpcions();
  ~TFormOpcions() override;

  forms::GroupBox* GroupBoxCommutador;
  forms::CheckBox* CheckBoxRatoli;
  forms::Edit* EditTecla;
  forms::BitButton* ButtonTriaTecla;
  forms::Edit* EditDispositiu;
  forms::BitButton* ButtonTriaDispositiu;
  forms::Edit* EditBoto;
  forms::BitButton* ButtonTriaBoto;
  forms::Label* LabelPremeu;
  forms::SpinEdit* SpinEditAcceptacio;
  forms::SpinEdit* SpinEditAlliberament;
  forms::SpinEdit* SpinEditPrimerElement;
  forms::SpinEdit* SpinEditVoltes;
  forms::ComboBox* ComboBoxRessaltat;
  forms::CheckBox* CheckBoxRecordaJocs;
  forms::CheckBox* CheckBoxSenseDialeg;
  forms::ComboBox* ComboBoxMida;  // the windows' size, used from the next start
  forms::CheckBox* CheckBoxSoPerPas;
  forms::CheckBox* CheckBoxVeuPerPas;
  forms::BitButton* BitBtnOK;
  forms::BitButton* BitBtnCancel;

  void FormShow(Sender sender);
  void BitBtnOKClick(Sender sender);
  void ButtonTriaTeclaClick(Sender sender);
  void ButtonTriaDispositiuClick(Sender sender);
  void ButtonTriaBotoClick(Sender sender);
  // The desktop has heard the switch being chosen (or given up listening).
  void CommutadorTriat(const forms::Message& message);
  // Whether the dialog listened for a switch since it was shown: the desktop
  // may have let go of one in use to hear it.
  bool HasListened() const { return listened_; }

 private:
  bool listened_ = false;
  // Listens for a switch of `kind`; once heard, its name fills `field`.
  void ListenFor(desktop::SwitchKind kind, forms::Edit* field);
};

extern TFormOpcions* FormOpcions;
