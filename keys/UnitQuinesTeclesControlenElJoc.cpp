// PLACEHOLDER: empty handlers so the tree links; replaced by the change
// that writes them.
#include "keys/UnitQuinesTeclesControlenElJoc.h"

std::array<std::int32_t, 5> TeclesJoc{};
std::int32_t NombreTeclesMoviment = 0;
std::string TitolFinestraTriat;
bool BotoParaDesat = true;
void InicialitzaPerfil() {}

void TFormQuinesTeclesControlanElJoc::FormCreate(Sender) {}
void TFormQuinesTeclesControlanElJoc::FormShow(Sender) {}
void TFormQuinesTeclesControlanElJoc::FormCloseQuery(Sender, bool&) {}
void TFormQuinesTeclesControlanElJoc::ComboBoxTitolFinestraDblClick(Sender) {}
bool TFormQuinesTeclesControlanElJoc::AfegeixFinestra(desktop::WindowHandle) {
  return true;
}
void TFormQuinesTeclesControlanElJoc::BitBtn2Click(Sender) {}
void TFormQuinesTeclesControlanElJoc::BitBtn1Click(Sender) {}
void TFormQuinesTeclesControlanElJoc::CheckBoxShiftClick(Sender) {}
void TFormQuinesTeclesControlanElJoc::CheckBoxEspaiClick(Sender) {}
void TFormQuinesTeclesControlanElJoc::CheckBoxReturnClick(Sender) {}
void TFormQuinesTeclesControlanElJoc::CheckBoxBotoParaClick(Sender) {}
void TFormQuinesTeclesControlanElJoc::CheckBoxParaEscaneigClick(Sender) {}
