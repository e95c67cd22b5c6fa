// SPDX-License-Identifier: GPL-3.0-or-later
// The sound switch on the main window: a full buffer above the threshold
// selects the highlighted item, and the menu turns capture on and off.
#include "app/UnitQuirvenc.h"
#include "sound/UnitNivellEntradaDAudio.h"
#include "sound/WavMax.h"

bool TFormPrincipal::filtersSound() const {
  return filtre_.filters();
}

void TFormPrincipal::MissatgeBufferPle(const forms::Message&) {
  std::int32_t nivell = ValorMaxim();
  if (CapturaPerduda()) {
    // Unplugged or failed for good: the switch is off, as after a failed
    // open, and the user is told the same.
    TancaCaptura();
    PopupMenuFuncionaAmbVeu->setChecked(false);
    ForgetSoundSwitch();
    AvisaSenseDispositiu(handle());
    return;
  }
  if (FormNivellEntradaDAudio && FormNivellEntradaDAudio->visible())
    FormNivellEntradaDAudio->ProgressBarVolum->setPosition(nivell);
  // Our own clips reach the microphone too: what it heard while one played
  // is quiet to the switch. The bar above still shows what came in.
  if (SentSoPropi(nivell)) nivell = 0;
  if (filtersSound()) {
    // A loud buffer is the switch down, a quiet one the switch up; the
    // hold-off still keeps the sound from pressing after a selection.
    const std::uint32_t now = desktop::Desktop().GetTickCount();
    if (nivell <= Llindar)
      CommutadorAlliberat(Commutador::So, now);
    else if (ComptadorRepos == 0)
      CommutadorPremut(Commutador::So, now);
    return;
  }
  if (nivell > Llindar && ComptadorRepos == 0) {
    // Held off before selecting: the selection's own waits handle further
    // notifications, and they must not select again.
    ComptadorRepos = 2;
    SeleccionaItemActual(nullptr);
  }
}

void TFormPrincipal::PopupMenuFuncionaAmbVeuClick(Sender sender) {
  ForgetSoundSwitch();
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
