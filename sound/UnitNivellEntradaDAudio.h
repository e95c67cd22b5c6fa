// SPDX-License-Identifier: GPL-3.0-or-later
// The input level dialog: the level of each buffer, the threshold's track
// bar and a way to the system's volume control.
#pragma once

#include "forms/Form.h"

class TFormNivellEntradaDAudio : public forms::Form {
 public:
  using Sender = const void*;  // the object that raised the event; never inspected

  TFormNivellEntradaDAudio();
  ~TFormNivellEntradaDAudio() override;

  forms::ProgressBar* ProgressBarVolum;
  forms::TrackBar* TrackBar1;
  forms::BitButton* BitBtn1;  // "&Tancar"
  forms::BitButton* BitBtn2;  // "Nivell &Micròfon"

  void FormCreate(Sender sender);
  void TrackBar1Change(Sender sender);
  void BitBtn1Click(Sender sender);
  void BitBtn2Click(Sender sender);
  void FormDestroy(Sender sender);
};

extern TFormNivellEntradaDAudio* FormNivellEntradaDAudio;
