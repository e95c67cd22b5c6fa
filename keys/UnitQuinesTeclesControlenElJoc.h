// SPDX-License-Identifier: GPL-3.0-or-later
// The game profile (which keys the game uses, its window's title, hold mode)
// and the key assignment dialog that fills it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "forms/Form.h"

// --- the game profile ---
// Slot 0 the action key (16, 32, 13 or 0); slots 1..4 the arrows 37, 39, 38,
// 40 or 0. Only the dialog's OK writes it.
extern std::array<std::int32_t, 5> TeclesJoc;
extern std::int32_t NombreTeclesMoviment;
// The target window's title as last confirmed, at most 255 characters.
extern std::string TitolFinestraTriat;
extern bool BotoParaDesat;
// Module initialisation: the profile as it is when the program starts.
void InicialitzaPerfil();

class TFormQuinesTeclesControlanElJoc : public forms::Form {
 public:
  using Sender = const void*;  // the object that raised the event; never inspected

  TFormQuinesTeclesControlanElJoc();
  ~TFormQuinesTeclesControlanElJoc() override;

  forms::GroupBox* GroupBox1;
  forms::CheckBox* CheckBoxShift;
  forms::CheckBox* CheckBoxEspai;
  forms::CheckBox* CheckBoxReturn;
  forms::GroupBox* GroupBox2;
  forms::CheckBox* CheckBoxEsquerra;
  forms::CheckBox* CheckBoxDreta;
  forms::CheckBox* CheckBoxPuja;
  forms::CheckBox* CheckBoxBaixa;
  forms::Panel* Panel1;
  forms::Label* Label1;
  forms::ComboBox* ComboBoxTitolFinestra;
  forms::CheckBox* CheckBoxBotoPara;
  forms::CheckBox* CheckBoxParaEscaneig;
  forms::BitButton* BitBtn2;  // OK
  forms::BitButton* BitBtn1;  // Cancel

  bool PotTancar = true;
  // The nine check boxes in creation order: Caselles[0] is box number 1.
  std::vector<forms::CheckBox*> Caselles;

  void FormCreate(Sender sender);
  void FormShow(Sender sender);
  void FormCloseQuery(Sender sender, bool& CanClose);
  void ComboBoxTitolFinestraDblClick(Sender sender);
  // The window enumeration's callback: adds the window's title when it
  // passes the filter; always answers true so the enumeration goes on.
  bool AfegeixFinestra(desktop::WindowHandle window);
  void BitBtn2Click(Sender sender);
  void BitBtn1Click(Sender sender);
  void CheckBoxShiftClick(Sender sender);
  void CheckBoxEspaiClick(Sender sender);
  void CheckBoxReturnClick(Sender sender);
  void CheckBoxBotoParaClick(Sender sender);
  void CheckBoxParaEscaneigClick(Sender sender);
};

extern TFormQuinesTeclesControlanElJoc* FormQuinesTeclesControlanElJoc;
