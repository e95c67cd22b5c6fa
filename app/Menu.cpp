// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's own menu commands: the small window, the credits box,
// exit, and the check of the pause length when its field is left.
#include "app/LeadingNumber.h"
#include "app/UnitOpcions.h"
#include "app/UnitQuirvenc.h"
#include "credits/Unitabout.h"

namespace {

// Outer heights, title bar and frame included, whatever the system's frame
// measures: the whole client area, or a strip with the buttons' captions.
constexpr int kNormalHeight = 111;
constexpr int kSmallHeight = 46;

}  // namespace

void TFormPrincipal::MenuFinestraPetitaClick(Sender sender) {
  if (MenuFinestraPetita->checked()) {
    MenuFinestraPetita->setChecked(false);
    setHeight(kNormalHeight);
  } else {
    MenuFinestraPetita->setChecked(true);
    setHeight(kSmallHeight);
  }
  PopupMenuActiuClick(sender);
}

void TFormPrincipal::MenuOpcionsClick(Sender sender) {
  if (!FormOpcions) return;  // gone: the program is closing
  // OK applies the new options; after a cancel, the ones in force are
  // taken again if listening let go of one.
  if (FormOpcions->showModal() != forms::ModalResult::OK && FormOpcions->HasListened())
    AplicaOpcions();
  PopupMenuActiuClick(sender);
}

void TFormPrincipal::PopupMenuParlantDeClick(Sender sender) {
  if (!AboutBox) return;  // gone: the program is closing
  AboutBox->showModal();
  PopupMenuActiuClick(sender);
}

void TFormPrincipal::PopupMenuSortirClick(Sender) {
  close();  // as the close box: FormClose closes the game, then the program ends
}

void TFormPrincipal::TextTimerParoExit(Sender) {
  // Tenths of a second: 0.1 s to 10 s. A number beyond 32 bits is out of
  // range too; the reader never wraps it into range.
  std::int64_t tenths = leadingWholeNumber(TextTimerParo->text());
  if (tenths < 1 || tenths > 100) TextTimerParo->setText("15");
}
