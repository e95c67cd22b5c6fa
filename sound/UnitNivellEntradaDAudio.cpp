// SPDX-License-Identifier: GPL-3.0-or-later
// The input level dialog's handlers: the threshold's track bar, hiding the
// dialog, the system's volume control, and the capture's end at exit.
#include "sound/UnitNivellEntradaDAudio.h"

#include <string>

#include "app/UnitQuirvenc.h"
#include "sound/WavMax.h"

namespace {

const std::string kHintThreshold = "Valor minim del senyal que provoca efecte = ";

}  // namespace

void TFormNivellEntradaDAudio::FormCreate(Sender) {
  PreparaFormat(1024);
  TrackBar1->setHint(kHintThreshold + std::to_string(Llindar));
  TrackBar1->setPosition(Llindar);

  // The bottom right-hand corner of the area a maximised window covers,
  // which ends above the task bar.
  auto& services = desktop::Desktop();
  desktop::Rect outer;
  services.GetWindowRect(handle(), outer);
  int x = services.GetSystemMetrics(desktop::SM_CXMAXIMIZED) - outer.width();
  int y = services.GetSystemMetrics(desktop::SM_CYMAXIMIZED) - outer.height();
  services.SetWindowPos(handle(), 0, x, y, 0, 0,
                        desktop::SWP_NOSIZE | desktop::SWP_NOZORDER);
}

void TFormNivellEntradaDAudio::TrackBar1Change(Sender) {
  Llindar = TrackBar1->position();
  TrackBar1->setHint(kHintThreshold + std::to_string(Llindar));
}

void TFormNivellEntradaDAudio::BitBtn1Click(Sender) {
  // Shown again, the dialog starts from 0 until the next buffer.
  ProgressBarVolum->setPosition(0);
  hide();
}

void TFormNivellEntradaDAudio::BitBtn2Click(Sender) {
  auto& services = desktop::Desktop();
  desktop::WindowHandle volume = services.FindWindowA(nullptr, "Volume Control");
  if (volume != 0) {
    if (services.IsIconic(volume)) services.ShowWindow(volume, desktop::SW_SHOWNORMAL);
    services.BringWindowToTop(volume);
  } else if (services.WinExec("sndvol32.exe", desktop::SW_SHOWNORMAL) < 32) {
    // Windows since Vista has no sndvol32.exe; the sound panel's recording
    // page holds the microphone's level there.
    services.WinExec("control mmsys.cpl,,1", desktop::SW_SHOWNORMAL);
  }
}

void TFormNivellEntradaDAudio::FormDestroy(Sender) {
  TancaCaptura();
  // The buffers that closing handed back are still announced: their
  // messages find capture stopped while the buffers still exist.
  Espera(1000);
  AlliberaMemoria();
}
