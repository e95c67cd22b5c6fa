// SPDX-License-Identifier: GPL-3.0-or-later
// The options dialog's components, the binding of its events and its
// handlers.
#include <algorithm>

#include "app/GameProfiles.h"
#include "app/ScanOptions.h"
#include "app/SwitchOptions.h"
#include "app/UnitOpcions.h"
#include "app/UnitQuirvenc.h"
#include "app/WindowSize.h"
#include "forms/Application.h"
#include "platform/DesktopServices.h"
#include "resources/layouts/Layouts.h"

TFormOpcions* FormOpcions = nullptr;

namespace {

constexpr Ressaltat kRessaltats[] = {Ressaltat::Color, Ressaltat::MarcGrocNegre,
                                     Ressaltat::MarcNegreGroc, Ressaltat::MarcBlancBlau};

bool inSpanish() {
  return forms::app().language() == "es";
}

// A highlight's name in the dialog's list, in the interface language.
std::string nomDeRessaltat(Ressaltat r) {
  const bool es = inSpanish();
  switch (r) {
    case Ressaltat::MarcGrocNegre:
      return es ? "Marco amarillo sobre negro" : "Marc groc sobre negre";
    case Ressaltat::MarcNegreGroc:
      return es ? "Marco negro sobre amarillo" : "Marc negre sobre groc";
    case Ressaltat::MarcBlancBlau:
      return es ? "Marco blanco sobre azul" : "Marc blanc sobre blau";
    case Ressaltat::Color:
      break;
  }
  return es ? "Texto amarillo" : "Text groc";
}

std::string nomDeMida(std::int32_t mida) {
  return std::to_string(mida) + " %";
}

}  // namespace

TFormOpcions::TFormOpcions() : forms::Form(layouts::FormOpcions) {
  GroupBoxCommutador = get<forms::GroupBox>("GroupBoxCommutador");
  CheckBoxRatoli = get<forms::CheckBox>("CheckBoxRatoli");
  EditTecla = get<forms::Edit>("EditTecla");
  ButtonTriaTecla = get<forms::BitButton>("ButtonTriaTecla");
  EditDispositiu = get<forms::Edit>("EditDispositiu");
  ButtonTriaDispositiu = get<forms::BitButton>("ButtonTriaDispositiu");
  EditBoto = get<forms::Edit>("EditBoto");
  ButtonTriaBoto = get<forms::BitButton>("ButtonTriaBoto");
  LabelPremeu = get<forms::Label>("LabelPremeu");
  SpinEditAcceptacio = get<forms::SpinEdit>("SpinEditAcceptacio");
  SpinEditAlliberament = get<forms::SpinEdit>("SpinEditAlliberament");
  SpinEditPrimerElement = get<forms::SpinEdit>("SpinEditPrimerElement");
  SpinEditVoltes = get<forms::SpinEdit>("SpinEditVoltes");
  ComboBoxRessaltat = get<forms::ComboBox>("ComboBoxRessaltat");
  CheckBoxRecordaJocs = get<forms::CheckBox>("CheckBoxRecordaJocs");
  CheckBoxSenseDialeg = get<forms::CheckBox>("CheckBoxSenseDialeg");
  ComboBoxMida = get<forms::ComboBox>("ComboBoxMida");
  CheckBoxSoPerPas = get<forms::CheckBox>("CheckBoxSoPerPas");
  CheckBoxVeuPerPas = get<forms::CheckBox>("CheckBoxVeuPerPas");
  BitBtnOK = get<forms::BitButton>("BitBtnOK");
  BitBtnCancel = get<forms::BitButton>("BitBtnCancel");

  OnShow = [this] { FormShow(this); };
  BitBtnOK->OnClick = [this] { BitBtnOKClick(BitBtnOK); };
  ButtonTriaTecla->OnClick = [this] { ButtonTriaTeclaClick(ButtonTriaTecla); };
  ButtonTriaDispositiu->OnClick = [this] {
    ButtonTriaDispositiuClick(ButtonTriaDispositiu);
  };
  ButtonTriaBoto->OnClick = [this] { ButtonTriaBotoClick(ButtonTriaBoto); };
  onMessage(desktop::WM_SWITCH_LEARNED,
            [this](const forms::Message& m) { CommutadorTriat(m); });
}

// The global names a live form only: handlers that run while the other
// windows are being destroyed find it empty instead of dangling.
TFormOpcions::~TFormOpcions() {
  if (FormOpcions == this) FormOpcions = nullptr;
}

void TFormOpcions::FormShow(Sender) {
  CheckBoxRatoli->setChecked(Opcions.ratoli);
  EditTecla->setText(Opcions.tecla);
  EditDispositiu->setText(Opcions.dispositiu);
  EditBoto->setText(Opcions.boto);
  SpinEditAcceptacio->setValue(Opcions.tempsAcceptacio);
  SpinEditAlliberament->setValue(Opcions.tempsAlliberament);
  LabelPremeu->setCaption("");
  SpinEditPrimerElement->setValue(Escaneig.tempsPrimerElement);
  SpinEditVoltes->setValue(Escaneig.voltes);
  ComboBoxRessaltat->clear();
  for (Ressaltat r : kRessaltats) ComboBoxRessaltat->addItem(nomDeRessaltat(r));
  ComboBoxRessaltat->setText(nomDeRessaltat(Escaneig.ressaltat));
  CheckBoxSoPerPas->setChecked(Escaneig.soPerPas);
  CheckBoxVeuPerPas->setChecked(Escaneig.veuPerPas);
  CheckBoxRecordaJocs->setChecked(Jocs.recorda);
  CheckBoxSenseDialeg->setChecked(Jocs.senseDialeg);
  // The size the next start will use: the windows keep theirs until then.
  ComboBoxMida->clear();
  for (std::int32_t mida : kMides) ComboBoxMida->addItem(nomDeMida(mida));
  ComboBoxMida->setText(nomDeMida(LlegeixMida()));
  listened_ = false;
}

void TFormOpcions::BitBtnOKClick(Sender) {
  OpcionsCommutador triades;
  triades.ratoli = CheckBoxRatoli->checked();
  triades.tecla = EditTecla->text();
  triades.dispositiu = EditDispositiu->text();
  // A button the file could not read back is no button.
  if (botoDeText(EditBoto->text())) triades.boto = EditBoto->text();
  // A spin edit's field takes any number typed into it.
  triades.tempsAcceptacio = std::clamp(SpinEditAcceptacio->value(), 0, kTempsMaxim);
  triades.tempsAlliberament = std::clamp(SpinEditAlliberament->value(), 0, kTempsMaxim);
  Opcions = triades;
  // A failed write leaves the options in force for this run only.
  DesaOpcions(Opcions);
  Escaneig.tempsPrimerElement =
      std::clamp(SpinEditPrimerElement->value(), 0, kTempsMaxim);
  Escaneig.voltes = std::clamp(SpinEditVoltes->value(), 0, kVoltesMaximes);
  // A text typed that names no highlight keeps the one in force.
  for (Ressaltat r : kRessaltats)
    if (ComboBoxRessaltat->text() == nomDeRessaltat(r)) Escaneig.ressaltat = r;
  Escaneig.soPerPas = CheckBoxSoPerPas->checked();
  Escaneig.veuPerPas = CheckBoxVeuPerPas->checked();
  DesaOpcionsEscaneig(Escaneig);
  Jocs = {CheckBoxRecordaJocs->checked(), CheckBoxSenseDialeg->checked()};
  DesaOpcionsJocs(Jocs);
  // A text typed that names no size leaves the file's as it is.
  for (std::int32_t mida : kMides)
    if (ComboBoxMida->text() == nomDeMida(mida)) DesaMida(mida);
  if (FormPrincipal) FormPrincipal->AplicaOpcions();
}

namespace {

// The field the switch being listened for will fill.
forms::Edit* learningInto = nullptr;

bool spanish() {
  return forms::app().language() == "es";
}

}  // namespace

void TFormOpcions::ListenFor(desktop::SwitchKind kind, forms::Edit* field) {
  learningInto = field;
  listened_ = true;
  LabelPremeu->setCaption(spanish() ? "Pulse el conmutador..."
                                    : "Premeu el commutador...");
  desktop::Desktop().LearnSwitch(kind, handle());
}

void TFormOpcions::ButtonTriaTeclaClick(Sender) {
  ListenFor(desktop::SwitchKind::Key, EditTecla);
}

void TFormOpcions::ButtonTriaDispositiuClick(Sender) {
  ListenFor(desktop::SwitchKind::Device, EditDispositiu);
}

void TFormOpcions::ButtonTriaBotoClick(Sender) {
  ListenFor(desktop::SwitchKind::Button, EditBoto);
}

void TFormOpcions::CommutadorTriat(const forms::Message& message) {
  if (!learningInto) return;
  if (message.wParam == 1) {
    learningInto->setText(desktop::Desktop().LearnedSwitch());
    LabelPremeu->setCaption("");
  } else {
    LabelPremeu->setCaption(spanish() ? "No se puede escuchar el conmutador aqu\u00ed"
                                      : "No es pot escoltar el commutador aqu\u00ed");
  }
  learningInto = nullptr;
}
