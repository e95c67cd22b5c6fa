// PLACEHOLDER: empty handlers so the tree links; replaced by the change
// that writes them.
#include "app/UnitQuirvenc.h"

void TFormPrincipal::ActivaFinestraJoc() {}
void TFormPrincipal::PremTecla(std::uint16_t) {}
void TFormPrincipal::AllibraTecla(std::uint16_t) {}
void TFormPrincipal::PolsaTecla(std::uint16_t) {}
