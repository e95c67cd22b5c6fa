// SPDX-License-Identifier: GPL-3.0-or-later
// The switches besides today's plain click and sound: presses and releases
// of every switch go through the one filter, and a press it accepts selects
// as a sound does (the mouse's selects the button pressed). With the
// filter's times at 0 the mouse and the sound keep their own direct paths.
#include <algorithm>
#include <string>

#include "app/SwitchOptions.h"
#include "app/UnitQuirvenc.h"
#include "forms/Application.h"
#include "sound/WavMax.h"

namespace {

// What the main window's information line says when a chosen switch could
// not be taken; said once, when the options are applied.
std::string missingSwitchNotice(std::uint32_t missing, const OpcionsCommutador& opcions) {
  const bool spanish = forms::app().language() == "es";
  std::string names;
  auto add = [&](std::uint32_t bit, const std::string& name) {
    if (!(missing & bit)) return;
    if (!names.empty()) names += ", ";
    names += name;
  };
  add(desktop::SWITCH_KEY_UNKNOWN, opcions.tecla);
  add(desktop::SWITCH_DEVICE_MISSING, opcions.dispositiu);
  add(desktop::SWITCH_BUTTON_MISSING, opcions.boto);
  return (spanish ? "No se encuentra el conmutador: " : "No es troba el commutador: ") +
         names;
}

}  // namespace

void TFormPrincipal::AplicaOpcions() {
  filtre_ = SwitchFilter{};
  filtre_.setTimes(std::uint32_t(Opcions.tempsAcceptacio),
                   std::uint32_t(Opcions.tempsAlliberament));
  TimerAcceptacio->setEnabled(false);
  const desktop::SwitchChoice choice{Opcions.tecla, Opcions.dispositiu, Opcions.boto};
  const std::uint32_t missing = desktop::Desktop().WatchSwitches(choice, handle());
  if (missing != 0) LabelInformacio->setCaption(missingSwitchNotice(missing, Opcions));
}

bool TFormPrincipal::ClickSelects() const {
  return Opcions.ratoli && !filtre_.filters();
}

void TFormPrincipal::MouseDownOnItem(std::int32_t item) {
  if (!Opcions.ratoli || !filtre_.filters()) return;
  mouseItem_ = item;
  CommutadorPremut(Commutador::Ratoli, desktop::Desktop().GetTickCount());
}

void TFormPrincipal::MouseUpOnItem() {
  if (!Opcions.ratoli || !filtre_.filters()) return;
  CommutadorAlliberat(Commutador::Ratoli, desktop::Desktop().GetTickCount());
}

void TFormPrincipal::MissatgeCommutador(const forms::Message& message) {
  if (closingBegun_) return;
  const auto kind = static_cast<Commutador>(message.wParam & 0xFF);
  if (kind != Commutador::Tecla && kind != Commutador::Dispositiu &&
      kind != Commutador::Boto)
    return;
  const auto at = static_cast<std::uint32_t>(message.lParam);
  if (message.wParam & desktop::SWITCH_PRESSED)
    CommutadorPremut(kind, at);
  else
    CommutadorAlliberat(kind, at);
}

void TFormPrincipal::CommutadorPremut(Commutador source, std::uint32_t at) {
  if (filtre_.press(source, at) == SwitchFilter::Press::Select) SelectBySwitch(source);
  ArmAcceptance();
}

void TFormPrincipal::CommutadorAlliberat(Commutador source, std::uint32_t at) {
  if (filtre_.release(source, at)) SelectBySwitch(source);
  ArmAcceptance();
}

void TFormPrincipal::TimerAcceptacioTimer(Sender) {
  TimerAcceptacio->setEnabled(false);
  const std::uint32_t now = desktop::Desktop().GetTickCount();
  for (std::size_t i = 0; i < kCommutadors; ++i) {
    const auto source = static_cast<Commutador>(i);
    if (filtre_.due(source, now)) SelectBySwitch(source);
  }
  ArmAcceptance();
}

void TFormPrincipal::ArmAcceptance() {
  TimerAcceptacio->setEnabled(false);
  const std::optional<std::uint32_t> due = filtre_.nextDue();
  if (!due || closingBegun_) return;
  const auto left = std::int32_t(*due - desktop::Desktop().GetTickCount());
  TimerAcceptacio->setInterval(std::uint32_t(std::max(left, 1)));
  TimerAcceptacio->setEnabled(true);
}

void TFormPrincipal::ForgetSoundSwitch() {
  filtre_.forget(Commutador::So);
  ArmAcceptance();
}

void TFormPrincipal::SelectBySwitch(Commutador source) {
  // A press heard during a selection's own waits does not start another
  // selection inside it.
  if (selectingBySwitch_ || closingBegun_) return;
  selectingBySwitch_ = true;
  switch (source) {
    case Commutador::Ratoli:
      ClickItem(mouseItem_);
      break;
    case Commutador::So:
      // The sound's own hold-off still follows each of its selections.
      ComptadorRepos = 2;
      SeleccionaItemActual(nullptr);
      break;
    default:
      SeleccionaItemActual(nullptr);
      break;
  }
  selectingBySwitch_ = false;
}

void TFormPrincipal::ClickItem(std::int32_t item) {
  switch (item) {
    case 0:
      SpeedButtonParaClick(SpeedButtonPara);
      break;
    case 1:
      SpeedButtonDisparaMouseDown(SpeedButtonDispara, forms::MouseButton::Left);
      break;
    case 2:
      SpeedButtonEsquerraClick(SpeedButtonEsquerra);
      break;
    case 3:
      SpeedButtonDretaClick(SpeedButtonDreta);
      break;
    case 4:
      SpeedButtonPujaClick(SpeedButtonPuja);
      break;
    case 5:
      SpeedButtonBaixaClick(SpeedButtonBaixa);
      break;
    default:
      break;
  }
}
