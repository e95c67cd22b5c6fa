// PLACEHOLDER: empty handlers so the tree links; replaced by the change
// that writes them.
#include "app/UnitQuirvenc.h"

void TFormPrincipal::MenuCatalaClick(Sender) {}
void TFormPrincipal::MenuCastellanoClick(Sender) {}
