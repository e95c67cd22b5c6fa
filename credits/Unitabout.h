// SPDX-License-Identifier: GPL-3.0-or-later
// The credits box: what the program is and who made it, a picture cycle, a
// blinking icon, a hidden credits page and a hidden photograph. Also the
// start-up splash.
#pragma once

#include "forms/Form.h"

class TAboutBox : public forms::Form {
 public:
  using Sender = const void*;  // the object that raised the event; never inspected

  TAboutBox();
  ~TAboutBox() override;

  forms::Image* Image3;
  forms::Panel* Panel1;
  forms::Bevel* Bevel2;
  forms::Image* ImageOrella;
  forms::Image* ImageOrdinador;
  forms::Label* ProductName;
  forms::Label* Version;
  forms::Label* Copyright;
  forms::Label* Comments;
  forms::BitButton* OKButton;
  forms::Panel* Panel2;
  forms::Image* Image1;
  forms::Image* Image2;
  forms::Label* Label1;
  forms::Label* Label2;
  forms::Memo* Memo1;
  forms::Timer* Timer1;
  forms::Timer* Timer2;

  void FormCreate(Sender sender);
  void FormShow(Sender sender);
  void FormClose(Sender sender, forms::CloseAction& action);
  void FormClick(Sender sender);
  void Image2Click(Sender sender);
  void Image1Click(Sender sender);
  void Label1Click(Sender sender);
  void Label2Click(Sender sender);
  void Timer1Timer(Sender sender);
  void Timer2Timer(Sender sender);
  void CopyrightClick(Sender sender);
  void ProductNameClick(Sender sender);
  void Panel1Click(Sender sender);
  void Image3Click(Sender sender);
  void Panel2Click(Sender sender);
};

extern TAboutBox* AboutBox;
