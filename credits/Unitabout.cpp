// PLACEHOLDER: empty handlers so the tree links; replaced by the change
// that writes them.
#include "credits/Unitabout.h"

void TAboutBox::FormCreate(Sender) {}
void TAboutBox::FormShow(Sender) {}
void TAboutBox::FormClose(Sender, forms::CloseAction&) {}
void TAboutBox::FormClick(Sender) {}
void TAboutBox::Image2Click(Sender) {}
void TAboutBox::Image1Click(Sender) {}
void TAboutBox::Label1Click(Sender) {}
void TAboutBox::Label2Click(Sender) {}
void TAboutBox::Timer1Timer(Sender) {}
void TAboutBox::Timer2Timer(Sender) {}
void TAboutBox::CopyrightClick(Sender) {}
void TAboutBox::ProductNameClick(Sender) {}
void TAboutBox::Panel1Click(Sender) {}
void TAboutBox::Image3Click(Sender) {}
void TAboutBox::Panel2Click(Sender) {}
