// PLACEHOLDER: empty handlers so the tree links; replaced by the change
// that writes them.
#include "app/UnitQuirvenc.h"

void TFormPrincipal::SeleccionaItemActual(Sender) {}
void TFormPrincipal::SpeedButtonParaClick(Sender) {}
void TFormPrincipal::SpeedButtonDisparaMouseDown(Sender, forms::MouseButton) {}
void TFormPrincipal::SpeedButtonDisparaClick(Sender) {}
void TFormPrincipal::SpeedButtonDisparaMouseUp(Sender, forms::MouseButton) {}
void TFormPrincipal::SpeedButtonEsquerraClick(Sender) {}
void TFormPrincipal::SpeedButtonDretaClick(Sender) {}
void TFormPrincipal::SpeedButtonPujaClick(Sender) {}
void TFormPrincipal::SpeedButtonBaixaClick(Sender) {}
void TFormPrincipal::FesAccio() {}
void TFormPrincipal::IniciaParo() {}
void TFormPrincipal::TimerParoTimer(Sender) {}
