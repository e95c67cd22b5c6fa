// SPDX-License-Identifier: GPL-3.0-or-later
// The game profile and the key assignment dialog's handlers: the exclusions
// between its check boxes, the list of window titles, OK and Cancel.
#include "keys/UnitQuinesTeclesControlenElJoc.h"

#include "platform/DesktopServices.h"
#include "text/Text.h"

std::array<std::int32_t, 5> TeclesJoc{};
std::int32_t NombreTeclesMoviment = 0;
std::string TitolFinestraTriat;
bool BotoParaDesat = true;

void InicialitzaPerfil() {
  TeclesJoc.fill(0);
  NombreTeclesMoviment = 0;
  TitolFinestraTriat.clear();
  BotoParaDesat = true;
}

namespace {

constexpr std::size_t kTitleLimit = 255;

// What box number i (1 to 7) writes on OK: the slot and the key.
struct BoxKey {
  std::size_t slot;
  std::int32_t key;
  bool movement;
};
constexpr BoxKey kBoxKeys[7] = {
    {0, 16, false},  // 1 Shift
    {0, 32, false},  // 2 Space
    {0, 13, false},  // 3 Return
    {1, 37, true},   // 4 left arrow
    {2, 39, true},   // 5 right arrow
    {3, 38, true},   // 6 up arrow
    {4, 40, true},   // 7 down arrow
};

// Titles never offered as the game's window: the desktop, our own
// application/main window and this dialog (compared exactly, case and all).
bool isExcludedTitle(const std::string& title) {
  return title == "Program Manager" || title == "Quirvenc" ||
         title == "Quines tecles controlen el joc?";
}

}  // namespace

void TFormQuinesTeclesControlanElJoc::FormCreate(Sender) {
  Caselles.clear();
  for (forms::Component* component : components())
    if (auto* box = dynamic_cast<forms::CheckBox*>(component)) Caselles.push_back(box);
  TitolFinestraTriat.clear();
  BotoParaDesat = true;
}

void TFormQuinesTeclesControlanElJoc::FormShow(Sender) {
  if (TitolFinestraTriat.empty()) ComboBoxTitolFinestraDblClick(this);
  PotTancar = true;
}

void TFormQuinesTeclesControlanElJoc::ComboBoxTitolFinestraDblClick(Sender) {
  ComboBoxTitolFinestra->clear();
  desktop::Desktop().EnumWindows(
      [this](desktop::WindowHandle window) { return AfegeixFinestra(window); });
  const auto& items = ComboBoxTitolFinestra->items();
  if (!items.empty()) ComboBoxTitolFinestra->setText(items.front());
}

bool TFormQuinesTeclesControlanElJoc::AfegeixFinestra(desktop::WindowHandle window) {
  auto& services = desktop::Desktop();
  std::string title = text::firstCharacters(services.GetWindowTextA(window), kTitleLimit);
  if (title.empty()) return true;
  // The title counts when the first window bearing it is visible; the
  // enumerated window's own visibility is not what decides.
  desktop::WindowHandle first = services.FindWindowA(nullptr, title);
  if (first == 0 || !services.IsWindowVisible(first)) return true;
  if (isExcludedTitle(title)) return true;
  FormQuinesTeclesControlanElJoc->ComboBoxTitolFinestra->addItem(title);
  return true;
}

void TFormQuinesTeclesControlanElJoc::BitBtn2Click(Sender) {
  PotTancar = false;
  // The choice is built aside and becomes the profile only when accepted: a
  // refused OK followed by Cancel leaves the profile as it was.
  std::array<std::int32_t, 5> tecles{};
  std::int32_t moviments = 0;
  for (std::size_t i = 0; i < 7 && i < Caselles.size(); ++i) {
    if (!Caselles[i]->checked()) continue;
    tecles[kBoxKeys[i].slot] = kBoxKeys[i].key;
    if (kBoxKeys[i].movement) ++moviments;
  }
  if (moviments == 0) {
    desktop::Desktop().MessageBoxA(
        handle(), "Cal triar com a m\u00ednim una tecla de moviment", "Quirvenc",
        desktop::MB_OK | desktop::MB_ICONINFORMATION);
    return;
  }
  PotTancar = true;
  TeclesJoc = tecles;
  NombreTeclesMoviment = moviments;
  TitolFinestraTriat = text::firstCharacters(ComboBoxTitolFinestra->text(), kTitleLimit);
  BotoParaDesat = CheckBoxBotoPara->checked();
}

void TFormQuinesTeclesControlanElJoc::BitBtn1Click(Sender) {
  PotTancar = true;
  CheckBoxShift->setChecked(false);
  CheckBoxReturn->setChecked(false);
  CheckBoxEspai->setChecked(false);
  if (TeclesJoc[0] == 16) CheckBoxShift->setChecked(true);
  if (TeclesJoc[0] == 32) CheckBoxEspai->setChecked(true);
  if (TeclesJoc[0] == 13) CheckBoxReturn->setChecked(true);
  CheckBoxEsquerra->setChecked(TeclesJoc[1] != 0);
  CheckBoxDreta->setChecked(TeclesJoc[2] != 0);
  CheckBoxPuja->setChecked(TeclesJoc[3] != 0);
  CheckBoxBaixa->setChecked(TeclesJoc[4] != 0);
  CheckBoxBotoPara->setChecked(BotoParaDesat);
}

void TFormQuinesTeclesControlanElJoc::FormCloseQuery(Sender, bool& CanClose) {
  CanClose = PotTancar;
}

// --- exclusions: each acts only when its box has just become checked ---

void TFormQuinesTeclesControlanElJoc::CheckBoxShiftClick(Sender) {
  if (!CheckBoxShift->checked()) return;
  CheckBoxEspai->setChecked(false);
  CheckBoxReturn->setChecked(false);
}

void TFormQuinesTeclesControlanElJoc::CheckBoxEspaiClick(Sender) {
  if (!CheckBoxEspai->checked()) return;
  CheckBoxShift->setChecked(false);
  CheckBoxReturn->setChecked(false);
}

void TFormQuinesTeclesControlanElJoc::CheckBoxReturnClick(Sender) {
  if (!CheckBoxReturn->checked()) return;
  CheckBoxShift->setChecked(false);
  CheckBoxEspai->setChecked(false);
}

void TFormQuinesTeclesControlanElJoc::CheckBoxBotoParaClick(Sender) {
  if (CheckBoxBotoPara->checked()) CheckBoxParaEscaneig->setChecked(false);
}

void TFormQuinesTeclesControlanElJoc::CheckBoxParaEscaneigClick(Sender) {
  if (CheckBoxParaEscaneig->checked()) CheckBoxBotoPara->setChecked(false);
}
