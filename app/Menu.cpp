// PLACEHOLDER: empty handlers so the tree links; replaced by the change
// that writes them.
#include "app/UnitQuirvenc.h"

void TFormPrincipal::MenuFinestraPetitaClick(Sender) {}
void TFormPrincipal::PopupMenuParlantDeClick(Sender) {}
void TFormPrincipal::PopupMenuSortirClick(Sender) {}
void TFormPrincipal::TextTimerParoExit(Sender) {}
