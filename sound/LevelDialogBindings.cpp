// SPDX-License-Identifier: GPL-3.0-or-later
// The input level dialog's components and the binding of its events.
#include "resources/layouts/Layouts.h"
#include "sound/UnitNivellEntradaDAudio.h"

TFormNivellEntradaDAudio* FormNivellEntradaDAudio = nullptr;

TFormNivellEntradaDAudio::TFormNivellEntradaDAudio()
    : forms::Form(layouts::FormNivellEntradaDAudio) {
  ProgressBarVolum = get<forms::ProgressBar>("ProgressBarVolum");
  TrackBar1 = get<forms::TrackBar>("TrackBar1");
  BitBtn1 = get<forms::BitButton>("BitBtn1");
  BitBtn2 = get<forms::BitButton>("BitBtn2");

  OnCreate = [this] { FormCreate(this); };
  OnDestroy = [this] { FormDestroy(this); };
  TrackBar1->OnChange = [this] { TrackBar1Change(TrackBar1); };
  BitBtn1->OnClick = [this] { BitBtn1Click(BitBtn1); };
  BitBtn2->OnClick = [this] { BitBtn2Click(BitBtn2); };
}

// The global names a live form only: handlers that run while the other
// windows are being destroyed find it empty instead of dangling.
TFormNivellEntradaDAudio::~TFormNivellEntradaDAudio() {
  if (FormNivellEntradaDAudio == this) FormNivellEntradaDAudio = nullptr;
}
