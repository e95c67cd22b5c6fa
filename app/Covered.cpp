// SPDX-License-Identifier: GPL-3.0-or-later
// A window Quirvenc cannot get back above (a full-screen game the desktop
// keeps on top) lies over the button the switch would click: Para is out of
// the player's reach, so a held key goes up, and the helper is told once,
// for as long as it stays covered.
#include "app/UnitQuirvenc.h"

namespace {

constexpr const char* kCoveredCatalan =
    "Quirvenc no pot quedar per damunt de la finestra del joc: els seus botons "
    "queden tapats i els clics anirien al joc. Feu servir el joc en una finestra, "
    "no a pantalla completa.";
constexpr const char* kCoveredSpanish =
    "Quirvenc no puede quedar por encima de la ventana del juego: sus botones "
    "quedan tapados y los clics irían al juego. Use el juego en una ventana, "
    "no a pantalla completa.";

}  // namespace

void TFormPrincipal::CheckCovered() {
  // The scan goes on stepping inside the message's own loop. The message
  // itself comes and goes above the game, so what the desktop reports
  // then says nothing about the game: no second message over the first.
  if (coveredBoxOpen_) return;
  desktop::DesktopServices& services = desktop::Desktop();
  if (!services.OwnWindowsCovered()) {
    coveredTold_ = false;
    return;
  }
  ReleaseHeldKey();
  if (coveredTold_) return;
  coveredTold_ = true;
  coveredBoxOpen_ = true;
  // Owned by no window: an owned message would disable the main window,
  // whose Para the player may need while the message is up.
  services.MessageBoxA(0, MenuCastellano->checked() ? kCoveredSpanish : kCoveredCatalan,
                       "Quirvenc",
                       desktop::MB_OK | desktop::MB_ICONWARNING | desktop::MB_TOPMOST |
                           desktop::MB_SETFOREGROUND);
  coveredBoxOpen_ = false;
}
