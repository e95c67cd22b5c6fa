// SPDX-License-Identifier: GPL-3.0-or-later
// The sound switch on the main window: a full buffer above the threshold
// selects the highlighted item, and the menu turns capture on and off.
#include "app/UnitQuirvenc.h"
#include "sound/UnitNivellEntradaDAudio.h"
#include "sound/WavMax.h"

void TFormPrincipal::MissatgeBufferPle(const forms::Message&) {
  std::int32_t nivell = ValorMaxim();
  if (CapturaPerduda()) {
    // Unplugged or failed for good: the switch is off, as after a failed
    // open, and the user is told the same.
    TancaCaptura();
    PopupMenuFuncionaAmbVeu->setChecked(false);
    AvisaSenseDispositiu(handle());
    return;
  }
  if (FormNivellEntradaDAudio && FormNivellEntradaDAudio->visible())
    FormNivellEntradaDAudio->ProgressBarVolum->setPosition(nivell);
  if (nivell > Llindar && ComptadorRepos == 0) {
    // Held off before selecting: the selection's own waits handle further
    // notifications, and they must not select again.
    ComptadorRepos = 2;
    SeleccionaItemActual(nullptr);
  }
}

void TFormPrincipal::PopupMenuFuncionaAmbVeuClick(Sender sender) {
  if (PopupMenuFuncionaAmbVeu->checked()) {
    TancaCaptura();
    PopupMenuFuncionaAmbVeu->setChecked(false);
  } else if (ObreCaptura(handle()) == 0) {
    PopupMenuFuncionaAmbVeu->setChecked(true);
  }
  // Opening the menu paused the scan.
  PopupMenuActiuClick(sender);
}

void TFormPrincipal::PopupMenuControlDelVolumDelMicrfonClick(Sender sender) {
  if (!FormNivellEntradaDAudio) return;  // gone: the program is closing
  FormNivellEntradaDAudio->show();
  PopupMenuActiuClick(sender);
}
