// SPDX-License-Identifier: GPL-3.0-or-later
// Raising the game's window and sending it key events. The window is looked
// up by its title before every event, since the user has just clicked our
// own always-on-top window.
//
// A key goes into the system's input stream, to whichever window is in
// front. So a key-down goes out only when the game's window is in front
// after the raise, or when no window has the title at all (the keys then go
// to the active window, as they always have). A found window that stayed
// behind would hand a Return to the teacher's document; a game running as
// administrator never gets our keys, and the user is told why. Key-ups
// always go out: a key left down would repeat into whatever is in front.
#include "app/Notices.h"
#include "app/UnitQuirvenc.h"

namespace {

std::uint8_t keyCodeOf(std::uint16_t tecla) {
  return static_cast<std::uint8_t>(tecla & 0xFF);  // the key event takes the low byte
}

}  // namespace

bool TFormPrincipal::ActivaFinestraJoc() {
  desktop::DesktopServices& services = desktop::Desktop();
  FinestraJoc = services.FindWindowA(nullptr, TitolJoc);
  if (FinestraJoc != 0 && services.IsWindowElevatedAboveUs(FinestraJoc)) {
    TellElevatedGame(FinestraJoc);
    return false;
  }
  if (services.IsIconic(FinestraJoc))
    services.ShowWindow(FinestraJoc, desktop::SW_SHOWNORMAL);
  const bool inFront = services.BringWindowToTop(FinestraJoc);
  const bool reachable = inFront || FinestraJoc == 0;
  ShowGameNotInFront(!reachable);
  return reachable;
}

void TFormPrincipal::TellElevatedGame(desktop::WindowHandle game) {
  if (game == elevatedGameTold_) return;  // once for this window
  elevatedGameTold_ = game;               // before the box: its loop may send keys
  desktop::Desktop().MessageBoxA(handle(), TextOf(Notice::ElevatedGame), TextTitol,
                                 desktop::MB_OK | desktop::MB_ICONWARNING);
}

// The information line says so while the game stays behind, and takes its
// own text back once a key reaches the game (unless the language switch has
// written it meanwhile).
void TFormPrincipal::ShowGameNotInFront(bool shown) {
  const std::string notice = TextOf(Notice::GameNotInFront);
  if (shown && LabelInformacio->caption() != notice) {
    infoLineBeforeNotice_ = LabelInformacio->caption();
    LabelInformacio->setCaption(notice);
  } else if (!shown && LabelInformacio->caption() == notice) {
    LabelInformacio->setCaption(infoLineBeforeNotice_);
  }
}

void TFormPrincipal::PremTecla(std::uint16_t Tecla) {
  if (!ActivaFinestraJoc()) return;  // nothing pressed, nothing held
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
  if (ActivaFinestraJoc()) {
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
  }
  // A pause that a selection started (or that started inside the tap)
  // holds: its own timer turns the scan back on.
  if (PopupMenuActiu->checked() && !TimerParo->enabled()) TimerEscaneig->setEnabled(true);
}
