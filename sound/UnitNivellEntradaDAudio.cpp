// PLACEHOLDER: empty handlers so the tree links; replaced by the change
// that writes them.
#include "sound/UnitNivellEntradaDAudio.h"

void TFormNivellEntradaDAudio::FormCreate(Sender) {}
void TFormNivellEntradaDAudio::TrackBar1Change(Sender) {}
void TFormNivellEntradaDAudio::BitBtn1Click(Sender) {}
void TFormNivellEntradaDAudio::BitBtn2Click(Sender) {}
void TFormNivellEntradaDAudio::FormDestroy(Sender) {}
