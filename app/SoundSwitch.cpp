// PLACEHOLDER: empty handlers so the tree links; replaced by the change
// that writes them.
#include "app/UnitQuirvenc.h"

void TFormPrincipal::MissatgeBufferPle(const forms::Message&) {}
void TFormPrincipal::PopupMenuFuncionaAmbVeuClick(Sender) {}
void TFormPrincipal::PopupMenuControlDelVolumDelMicrfonClick(Sender) {}
