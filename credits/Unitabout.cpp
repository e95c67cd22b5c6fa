// SPDX-License-Identifier: GPL-3.0-or-later
// The credits box's handlers: the picture cycle, the blinking icon, the
// hidden credits page, the hidden photograph and the maker's web page.
//
// Nothing here is reset between showings: whatever the user last saw comes
// back the next time the box opens.
#include "credits/Unitabout.h"

#include "platform/DesktopServices.h"

namespace {

void showInPlaceOf(forms::Control* shown, forms::Control* next) {
  shown->setVisible(false);
  next->setVisible(true);
}

}  // namespace

void TAboutBox::FormCreate(Sender) {
  Memo1->setReadOnly(true);
}

void TAboutBox::FormShow(Sender) {
  Timer1->setEnabled(true);
  Timer2->setEnabled(true);
}

void TAboutBox::FormClose(Sender, forms::CloseAction&) {
  Timer1->setEnabled(false);
  Timer2->setEnabled(false);
}

// --- picture cycle: project logo, maker's logo, aphorism, dedication ---

void TAboutBox::Image2Click(Sender) {
  showInPlaceOf(Image2, Image1);
}

void TAboutBox::Image1Click(Sender) {
  showInPlaceOf(Image1, Label1);
}

void TAboutBox::Label1Click(Sender) {
  showInPlaceOf(Label1, Label2);
}

void TAboutBox::Label2Click(Sender) {
  showInPlaceOf(Label2, Image2);
}

// Steps from the first visible one, looked at in this order; with none
// visible it does nothing.
void TAboutBox::Timer1Timer(Sender sender) {
  if (Image1->visible())
    Image1Click(sender);
  else if (Label1->visible())
    Label1Click(sender);
  else if (Label2->visible())
    Label2Click(sender);
  else if (Image2->visible())
    Image2Click(sender);
}

// The two icons share one place: the frame shows them in turn.
void TAboutBox::Timer2Timer(Sender) {
  if (ImageOrdinador->visible()) {
    ImageOrdinador->setVisible(false);
    ImageOrella->setVisible(true);
  } else {
    ImageOrdinador->setVisible(true);
    ImageOrella->setVisible(false);
  }
}

// --- the credits page, over the whole of Panel2 ---

void TAboutBox::FormClick(Sender) {
  Memo1->setVisible(!Memo1->visible());
}

void TAboutBox::Panel2Click(Sender) {
  Memo1->setVisible(!Memo1->visible());
}

// --- the photograph, in place of both panels ---

void TAboutBox::Panel1Click(Sender) {
  Panel1->setVisible(false);
  Panel2->setVisible(false);
  Image3->setVisible(true);
}

void TAboutBox::Image3Click(Sender) {
  Image3->setVisible(false);
  Panel1->setVisible(true);
  Panel2->setVisible(true);
}

// --- the maker's web page; its address is the hint both labels show ---

void TAboutBox::CopyrightClick(Sender) {
  desktop::Desktop().ShellExecuteA(0, nullptr, Copyright->hint(), nullptr, nullptr,
                                   desktop::SW_SHOWNORMAL);
}

void TAboutBox::ProductNameClick(Sender) {
  desktop::Desktop().ShellExecuteA(0, nullptr, ProductName->hint(), nullptr, nullptr,
                                   desktop::SW_SHOWNORMAL);
}
