// SPDX-License-Identifier: GPL-3.0-or-later
// The key dialog's components and the binding of its events.
#include "keys/UnitQuinesTeclesControlenElJoc.h"
#include "resources/layouts/Layouts.h"

// Connects a form made from its layout with the members and handlers of its class. Once the base
// has the layout, the constructor looks the components up by name, then binds events to lambdas
// that call the handler methods with the sender. The lookups must come first, as the bindings go
// through the pointers they fill. The constructor leaves this global alone; the destructor clears
// it.
TFormQuinesTeclesControlanElJoc* FormQuinesTeclesControlanElJoc = nullptr;

TFormQuinesTeclesControlanElJoc::TFormQuinesTeclesControlanElJoc()
    : forms::Form(layouts::FormQuinesTeclesControlanElJoc) {
  // The strings are lookup keys, so renaming a component means changing its layout too.
  GroupBox1 = get<forms::GroupBox>("GroupBox1");
  CheckBoxShift = get<forms::CheckBox>("CheckBoxShift");
  CheckBoxEspai = get<forms::CheckBox>("CheckBoxEspai");
  CheckBoxReturn = get<forms::CheckBox>("CheckBoxReturn");
  GroupBox2 = get<forms::GroupBox>("GroupBox2");
  CheckBoxEsquerra = get<forms::CheckBox>("CheckBoxEsquerra");
  CheckBoxDreta = get<forms::CheckBox>("CheckBoxDreta");
  CheckBoxPuja = get<forms::CheckBox>("CheckBoxPuja");
  CheckBoxBaixa = get<forms::CheckBox>("CheckBoxBaixa");
  Panel1 = get<forms::Panel>("Panel1");
  Label1 = get<forms::Label>("Label1");
  ComboBoxTitolFinestra = get<forms::ComboBox>("ComboBoxTitolFinestra");
  CheckBoxBotoPara = get<forms::CheckBox>("CheckBoxBotoPara");
  CheckBoxParaEscaneig = get<forms::CheckBox>("CheckBoxParaEscaneig");
  BitBtn2 = get<forms::BitButton>("BitBtn2");
  BitBtn1 = get<forms::BitButton>("BitBtn1");

  OnCreate = [this] { FormCreate(this); };
  OnShow = [this] { FormShow(this); };
  // canClose is passed by reference, so the handler's answer gets back to whoever asked.
  OnCloseQuery = [this](bool& canClose) { FormCloseQuery(this, canClose); };
  // The four check boxes CheckBoxEsquerra, CheckBoxDreta, CheckBoxPuja and CheckBoxBaixa get no
  // click handler here.
  CheckBoxShift->OnClick = [this] { CheckBoxShiftClick(CheckBoxShift); };
  CheckBoxEspai->OnClick = [this] { CheckBoxEspaiClick(CheckBoxEspai); };
  CheckBoxReturn->OnClick = [this] { CheckBoxReturnClick(CheckBoxReturn); };
  CheckBoxBotoPara->OnClick = [this] { CheckBoxBotoParaClick(CheckBoxBotoPara); };
  CheckBoxParaEscaneig->OnClick = [this] {
    CheckBoxParaEscaneigClick(CheckBoxParaEscaneig);
  };
  ComboBoxTitolFinestra->OnDblClick = [this] {
    ComboBoxTitolFinestraDblClick(ComboBoxTitolFinestra);
  };
  BitBtn2->OnClick = [this] { BitBtn2Click(BitBtn2); };
  BitBtn1->OnClick = [this] { BitBtn1Click(BitBtn1); };
}

// The global names a live form only: handlers that run while the other
// windows are being destroyed find it empty instead of dangling.
TFormQuinesTeclesControlanElJoc::~TFormQuinesTeclesControlanElJoc() {
  // The comparison keeps the global intact when it names another instance.
  if (FormQuinesTeclesControlanElJoc == this) FormQuinesTeclesControlanElJoc = nullptr;
}
