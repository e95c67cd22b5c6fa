// SPDX-License-Identifier: GPL-3.0-or-later
// Raising the game's window and sending it key events. The window is looked
// up by its title before every event, since the user has just clicked our
// own always-on-top window.
#include "app/UnitQuirvenc.h"

namespace {

std::uint8_t keyCodeOf(std::uint16_t tecla) {
  return static_cast<std::uint8_t>(tecla & 0xFF);  // the key event takes the low byte
}

}  // namespace

void TFormPrincipal::ActivaFinestraJoc() {
  desktop::DesktopServices& services = desktop::Desktop();
  // No test for "not found": the key events go out all the same, to
  // whichever window is active.
  FinestraJoc = services.FindWindowA(nullptr, TitolJoc);
  if (services.IsIconic(FinestraJoc))
    services.ShowWindow(FinestraJoc, desktop::SW_SHOWNORMAL);
  services.BringWindowToTop(FinestraJoc);
}

void TFormPrincipal::PremTecla(std::uint16_t Tecla) {
  ActivaFinestraJoc();
  desktop::Desktop().keybd_event(keyCodeOf(Tecla), 0, 0, 0);
  TeclaPremuda = Tecla;
}

void TFormPrincipal::AllibraTecla(std::uint16_t Tecla) {
  if (TeclaPremuda == 0) return;  // nothing held, nothing sent
  ActivaFinestraJoc();
  desktop::Desktop().keybd_event(keyCodeOf(Tecla), 0, desktop::KEYEVENTF_KEYUP, 0);
  TeclaPremuda = 0;
}

void TFormPrincipal::PolsaTecla(std::uint16_t Tecla) {
  // No scan step (and no pointer move) runs inside the tap while the scan
  // is active; its end starts a full interval.
  if (PopupMenuActiu->checked()) TimerEscaneig->setEnabled(false);
  desktop::DesktopServices& services = desktop::Desktop();
  ActivaFinestraJoc();
  Espera(10);
  services.keybd_event(keyCodeOf(Tecla), 0, 0, 0);
  try {
    Espera(10);
    ActivaFinestraJoc();
    Espera(10);
  } catch (...) {
    // A failure inside the waits must not leave the key down.
    services.keybd_event(keyCodeOf(Tecla), 0, desktop::KEYEVENTF_KEYUP, 0);
    throw;
  }
  services.keybd_event(keyCodeOf(Tecla), 0, desktop::KEYEVENTF_KEYUP, 0);
  // A pause that a selection started (or that started inside the tap)
  // holds: its own timer turns the scan back on.
  if (PopupMenuActiu->checked() && !TimerParo->enabled()) TimerEscaneig->setEnabled(true);
}
