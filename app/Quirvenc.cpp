// SPDX-License-Identifier: GPL-3.0-or-later
// The program's entry: creates the windows, applies the saved language,
// shows the credits box as a splash, takes the game from the command line,
// shows the main window, starts the game and runs the message loop.
#include "app/Quirvenc.h"

#include "app/CommandLine.h"
#include "app/GameProfiles.h"
#include "app/HandedOverStart.h"
#include "app/Language.h"
#include "app/ScanOptions.h"
#include "app/SwitchOptions.h"
#include "app/UnitOpcions.h"
#include "app/UnitQuirvenc.h"
#include "app/WindowSize.h"
#include "credits/Unitabout.h"
#include "forms/Application.h"
#include "forms/Picture.h"
#include "keys/UnitQuinesTeclesControlenElJoc.h"
#include "resources/Pictures.h"
#include "sound/UnitNivellEntradaDAudio.h"

namespace quirvenc {

namespace {

// The credits box without its button strip and without animation, for two
// seconds, with messages processed meanwhile; afterwards it is whole again
// for the menu's "Parlant de...".
void showSplash(TAboutBox& box) {
  box.Timer2->setEnabled(false);
  box.setShowHint(false);
  box.OKButton->setVisible(false);
  const int fullHeight = box.height();
  box.setHeight(fullHeight - 28);
  box.show();  // its show handler starts both timers
  box.Timer1->setEnabled(false);
  box.Timer2->setEnabled(false);
  Espera(2000);
  box.hide();
  box.setHeight(fullHeight);
  box.OKButton->setVisible(true);
}

// Once the main window has closed nothing may step, select or keep a key
// down while the other windows are destroyed (the input level dialog's
// destruction still waits and processes messages, and queued sound
// notifications would otherwise select into a dialog already gone).
// A modal dialog that ended with the program enables the main window again,
// so it is stopped once more here.
void quietForExit() {
  if (!FormPrincipal) return;
  FormPrincipal->StopForClosing();
  FormPrincipal->AllibraTecla(FormPrincipal->TeclaPremuda);
}

}  // namespace

void createWindows() {
  // The pictures the layouts name.
  forms::usePictures(resources::findPicture);
  forms::Application& application = forms::app();
  application.createForm(FormPrincipal);
  application.createForm(FormNivellEntradaDAudio);
  application.createForm(AboutBox);
  application.createForm(FormQuinesTeclesControlanElJoc);
  application.createForm(FormOpcions);
}

int RunQuirvenc(const std::vector<std::string>& arguments, const CommandLineRule& rule) {
  forms::Application& application = forms::app();
  try {
    // The windows are realized at their size: it is read before them.
    Mida = LlegeixMida();
    application.setSizePercent(Mida);
    createWindows();
    LlegeixLlenguaDesada();
    Opcions = LlegeixOpcions();
    Escaneig = LlegeixOpcionsEscaneig();
    Jocs = LlegeixOpcionsJocs();
    FormPrincipal->AplicaOpcions();
    showSplash(*AboutBox);

    const std::string ProgramaInicial = programFromArguments(arguments, rule);
    LiniaOrdres = ProgramaInicial;

    FormPrincipal->show();
    // With no program named, this asks for one in the open dialog.
    FormPrincipal->CarregaJoc(ProgramaInicial);
    application.run();
  } catch (...) {
    application.showMessage("Error en Inici");
  }
  ForgetHandedOverStarts();
  quietForExit();
  // Each form's destruction clears its own global pointer.
  application.destroyForms();
  return 0;
}

}  // namespace quirvenc
