// PLACEHOLDER: empty handlers so the tree links; replaced by the change
// that writes them.
#include "app/UnitQuirvenc.h"

void TFormPrincipal::CarregaJoc(const std::string&) {}
void TFormPrincipal::MenuCarregarJocClick(Sender) {}
void TFormPrincipal::MenuReassignarLesTeclesClick(Sender) {}
void TFormPrincipal::TancaJoc() {}
