// SPDX-License-Identifier: GPL-3.0-or-later
// What a selection does: the six buttons' handlers, the selection of the
// highlighted item, the action tap and the pause after a selection.
#include <algorithm>
#include <cstdint>

#include "app/LeadingNumber.h"
#include "app/UnitQuirvenc.h"
#include "keys/UnitQuinesTeclesControlenElJoc.h"

namespace {

// The options are the key dialog's check boxes, read at the moment of use.
// Once the dialog is gone (the program is closing) keys are only tapped and
// nothing pauses, so no key can stay down.
bool holdMode() {
  return FormQuinesTeclesControlanElJoc &&
         FormQuinesTeclesControlanElJoc->CheckBoxBotoPara->checked();
}
bool pauseAfterSelection() {
  return FormQuinesTeclesControlanElJoc &&
         FormQuinesTeclesControlanElJoc->CheckBoxParaEscaneig->checked();
}

}  // namespace

void TFormPrincipal::SeleccionaItemActual(Sender sender) {
  // A scan paused by its loop count is started again by the switch.
  if (ReprenDespresDeVoltes()) return;
  // A sound selects nothing while the scan is suspended.
  if (!PopupMenuActiu->checked()) return;
  RestauraColorsBotons();
  switch (ItemActual) {
    case 0:
      SpeedButtonParaClick(sender);
      EstatAccio = 0;
      break;
    case 1:
      FesAccio();
      break;
    case 2:
      SpeedButtonEsquerraClick(sender);
      break;
    case 3:
      SpeedButtonDretaClick(sender);
      break;
    case 4:
      SpeedButtonPujaClick(sender);
      break;
    case 5:
      SpeedButtonBaixaClick(sender);
      break;
    default:  // no usable item was highlighted
      break;
  }
}

void TFormPrincipal::SpeedButtonParaClick(Sender) {
  // A click on a button while the loop count has paused the scan only
  // starts it again: no item was highlighted to select.
  if (ReprenDespresDeVoltes()) return;
  ComptaSeleccio();
  AllibraTecla(TeclaPremuda);
  EstatAccio = 1;
  SonaAcceptacio();
}

// The action goes out as soon as a mouse button goes down, any button.
void TFormPrincipal::SpeedButtonDisparaMouseDown(Sender, forms::MouseButton) {
  if (ReprenDespresDeVoltes()) return;
  FesAccio();
}
void TFormPrincipal::SpeedButtonDisparaClick(Sender) {}
void TFormPrincipal::SpeedButtonDisparaMouseUp(Sender, forms::MouseButton) {}

void TFormPrincipal::SpeedButtonEsquerraClick(Sender) {
  SelectMovement(2, desktop::VK_LEFT);
}
void TFormPrincipal::SpeedButtonDretaClick(Sender) {
  SelectMovement(3, desktop::VK_RIGHT);
}
void TFormPrincipal::SpeedButtonPujaClick(Sender) {
  SelectMovement(4, desktop::VK_UP);
}
void TFormPrincipal::SpeedButtonBaixaClick(Sender) {
  SelectMovement(5, desktop::VK_DOWN);
}

void TFormPrincipal::SelectMovement(std::int32_t item, std::uint16_t arrow) {
  if (ReprenDespresDeVoltes()) return;
  ComptaSeleccio();
  IniciaParo();
  AllibraTecla(TeclaPremuda);  // a key held by an earlier selection goes up first
  PremTecla(arrow);
  EstatAccio = item;
  if (!holdMode()) {
    // A tap: down and straight up again, with no wait between.
    AllibraTecla(TeclaPremuda);
    EstatAccio = 0;
  }
  // Heard once the key has gone out, never before it.
  SonaAcceptacio();
}

void TFormPrincipal::FesAccio() {
  ComptaSeleccio();
  IniciaParo();
  AllibraTecla(TeclaPremuda);
  // The action key is always tapped, in hold mode too.
  PolsaTecla(static_cast<std::uint16_t>(TeclesJoc[0] & 0xFFFF));
  EstatAccio = 0;
  if (!holdMode()) {
    // Only a handler that ran inside the tap's waits can have pressed a key.
    AllibraTecla(TeclaPremuda);
    EstatAccio = 0;
  }
  SonaAcceptacio();
}

void TFormPrincipal::IniciaParo() {
  // A selection during a running pause neither restarts nor lengthens it.
  if (!pauseAfterSelection() || !TimerEscaneig->enabled()) return;
  const std::int64_t tenths = leadingWholeNumber(TextTimerParo->text());
  // A length typed but not yet checked can read as 0 or less; a timer of
  // that length would never end the pause and leave the scan off, so such a
  // length makes no pause at all.
  if (tenths <= 0) return;
  const std::int64_t ms = std::min<std::int64_t>(tenths * 100, INT32_MAX);
  TimerParo->setInterval(static_cast<std::uint32_t>(ms));
  TimerParo->setEnabled(true);
  TimerEscaneig->setEnabled(false);
}

void TFormPrincipal::TimerParoTimer(Sender) {
  TimerParo->setEnabled(false);
  TimerEscaneig->setEnabled(true);  // the next step comes one full interval later
}
