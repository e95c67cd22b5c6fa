// PLACEHOLDER: empty handlers so the tree links; replaced by the change
// that writes them.
#include "app/UnitQuirvenc.h"

void TFormPrincipal::RestauraColorsBotons() {}
void TFormPrincipal::PasEscaneig() {}
void TFormPrincipal::TimerEscaneigTimer(Sender) {}
void TFormPrincipal::SpinEditTempsTimerChange(Sender) {}
void TFormPrincipal::PopupMenu1Popup(Sender) {}
void TFormPrincipal::PopupMenuActiuClick(Sender) {}
