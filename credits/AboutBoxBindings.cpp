// SPDX-License-Identifier: GPL-3.0-or-later
// The credits box's components and the binding of its events.
#include "credits/Unitabout.h"
#include "resources/layouts/Layouts.h"

// Builds the credits box from its layout and ties its events to the handlers of TAboutBox. The
// constructor first fetches the components by name into the fields, then hangs the handlers on
// them, an order it needs because the second half goes through those fields. The destructor takes
// the box out of the global pointer again.
TAboutBox* AboutBox = nullptr;

// The strings are the components' names in layouts::AboutBox, so a component renamed there has to
// be renamed here as well.
TAboutBox::TAboutBox() : forms::Form(layouts::AboutBox) {
  Image3 = get<forms::Image>("Image3");
  Panel1 = get<forms::Panel>("Panel1");
  Bevel2 = get<forms::Bevel>("Bevel2");
  ImageOrella = get<forms::Image>("ImageOrella");
  ImageOrdinador = get<forms::Image>("ImageOrdinador");
  ProductName = get<forms::Label>("ProductName");
  Version = get<forms::Label>("Version");
  Copyright = get<forms::Label>("Copyright");
  Comments = get<forms::Label>("Comments");
  OKButton = get<forms::BitButton>("OKButton");
  Panel2 = get<forms::Panel>("Panel2");
  Image1 = get<forms::Image>("Image1");
  Image2 = get<forms::Image>("Image2");
  Label1 = get<forms::Label>("Label1");
  Label2 = get<forms::Label>("Label2");
  Memo1 = get<forms::Memo>("Memo1");
  Timer1 = get<forms::Timer>("Timer1");
  Timer2 = get<forms::Timer>("Timer2");

  // The lambdas hold a bare `this`, so none may be called after the form is gone. Form events pass
  // the form as sender, component events the component, read from its field when the event fires.
  OnCreate = [this] { FormCreate(this); };
  OnShow = [this] { FormShow(this); };
  OnClose = [this](forms::CloseAction& action) { FormClose(this, action); };
  OnClick = [this] { FormClick(this); };
  Image2->OnClick = [this] { Image2Click(Image2); };
  Image1->OnClick = [this] { Image1Click(Image1); };
  Label1->OnClick = [this] { Label1Click(Label1); };
  Label2->OnClick = [this] { Label2Click(Label2); };
  Timer1->OnTimer = [this] { Timer1Timer(Timer1); };
  Timer2->OnTimer = [this] { Timer2Timer(Timer2); };
  Copyright->OnClick = [this] { CopyrightClick(Copyright); };
  ProductName->OnClick = [this] { ProductNameClick(ProductName); };
  Panel1->OnClick = [this] { Panel1Click(Panel1); };
  Image3->OnClick = [this] { Image3Click(Image3); };
  Panel2->OnClick = [this] { Panel2Click(Panel2); };
}

// The global names a live form only: handlers that run while the other
// windows are being destroyed find it empty instead of dangling.
TAboutBox::~TAboutBox() {
  // If the global already names another box, destroying this one leaves it alone.
  if (AboutBox == this) AboutBox = nullptr;
}
