// SPDX-License-Identifier: GPL-3.0-or-later
#include <utility>

#include "app/HandedOverStart.h"
#include "app/SwitchOptions.h"
#include "app/UnitQuirvenc.h"
#include "forms/Application.h"
#include "resources/layouts/Layouts.h"

TFormPrincipal* FormPrincipal = nullptr;

TFormPrincipal::TFormPrincipal() : forms::Form(layouts::FormPrincipal) {
  SpeedButtonPara = get<forms::SpeedButton>("SpeedButtonPara");
  SpeedButtonDispara = get<forms::SpeedButton>("SpeedButtonDispara");
  SpeedButtonEsquerra = get<forms::SpeedButton>("SpeedButtonEsquerra");
  SpeedButtonDreta = get<forms::SpeedButton>("SpeedButtonDreta");
  SpeedButtonPuja = get<forms::SpeedButton>("SpeedButtonPuja");
  SpeedButtonBaixa = get<forms::SpeedButton>("SpeedButtonBaixa");
  LabelInformacio = get<forms::Label>("LabelInformacio");
  TextTimerParo = get<forms::Edit>("TextTimerParo");
  SpinEditTempsTimer = get<forms::SpinEdit>("SpinEditTempsTimer");
  TimerEscaneig = get<forms::Timer>("TimerEscaneig");
  TimerParo = get<forms::Timer>("TimerParo");
  TimerAcceptacio = get<forms::Timer>("TimerAcceptacio");
  OpenDialogProgramaExtern = get<forms::OpenDialog>("OpenDialogProgramaExtern");
  PopupMenu1 = get<forms::PopupMenu>("PopupMenu1");
  PopupMenuActiu = get<forms::MenuItem>("PopupMenuActiu");
  MenuLlengua = get<forms::MenuItem>("MenuLlengua");
  MenuCatala = get<forms::MenuItem>("MenuCatala");
  MenuCastellano = get<forms::MenuItem>("MenuCastellano");
  PopupMenuFuncionaAmbVeu = get<forms::MenuItem>("PopupMenuFuncionaAmbVeu");
  PopupMenuControlDelVolumDelMicrfon =
      get<forms::MenuItem>("PopupMenuControlDelVolumDelMicrfon");
  MenuCarregarJoc = get<forms::MenuItem>("MenuCarregarJoc");
  MenuReassignarLesTecles = get<forms::MenuItem>("MenuReassignarLesTecles");
  MenuFinestraPetita = get<forms::MenuItem>("MenuFinestraPetita");
  MenuOpcions = get<forms::MenuItem>("MenuOpcions");
  PopupMenuParlantDe = get<forms::MenuItem>("PopupMenuParlantDe");
  PopupMenuSortir = get<forms::MenuItem>("PopupMenuSortir");

  OnCreate = [this] { FormCreate(this); };
  OnClose = [this](forms::CloseAction& action) { FormClose(this, action); };
  OnKeyPress = [this](char& key) { FormKeyPress(this, key); };
  onMessage(desktop::MM_WIM_DATA,
            [this](const forms::Message& m) { MissatgeBufferPle(m); });
  onMessage(desktop::WM_SWITCH,
            [this](const forms::Message& m) { MissatgeCommutador(m); });
  onMessage(desktop::WM_PROGRAM_ENDED,
            [this](const forms::Message& m) { GameProgramEnded(m); });
  onMessage(desktop::WM_HANDED_OVER_START, quirvenc::TakeNextHandedOverStart);

  // A plain click on a scan button selects while the mouse is a switch and
  // the filter is off; with the filter on, its presses go through the filter.
  // Off as a switch, the helper's mouse may pass over the buttons freely.
  SpeedButtonPara->OnClick = [this] {
    if (ClickSelects()) SpeedButtonParaClick(SpeedButtonPara);
  };
  SpeedButtonDispara->OnClick = [this] { SpeedButtonDisparaClick(SpeedButtonDispara); };
  SpeedButtonDispara->OnMouseDown = [this](forms::MouseButton b) {
    if (ClickSelects()) SpeedButtonDisparaMouseDown(SpeedButtonDispara, b);
    MouseDownOnItem(1);
  };
  SpeedButtonDispara->OnMouseUp = [this](forms::MouseButton b) {
    SpeedButtonDisparaMouseUp(SpeedButtonDispara, b);
    MouseUpOnItem();
  };
  SpeedButtonEsquerra->OnClick = [this] {
    if (ClickSelects()) SpeedButtonEsquerraClick(SpeedButtonEsquerra);
  };
  SpeedButtonDreta->OnClick = [this] {
    if (ClickSelects()) SpeedButtonDretaClick(SpeedButtonDreta);
  };
  SpeedButtonPuja->OnClick = [this] {
    if (ClickSelects()) SpeedButtonPujaClick(SpeedButtonPuja);
  };
  SpeedButtonBaixa->OnClick = [this] {
    if (ClickSelects()) SpeedButtonBaixaClick(SpeedButtonBaixa);
  };
  const std::pair<forms::SpeedButton*, std::int32_t> filtered[] = {
      {SpeedButtonPara, 0},
      {SpeedButtonEsquerra, 2},
      {SpeedButtonDreta, 3},
      {SpeedButtonPuja, 4},
      {SpeedButtonBaixa, 5}};
  for (auto [button, item] : filtered) {
    button->OnMouseDown = [this, item = item](forms::MouseButton) {
      MouseDownOnItem(item);
    };
    button->OnMouseUp = [this](forms::MouseButton) { MouseUpOnItem(); };
  }
  TimerAcceptacio->OnTimer = [this] { TimerAcceptacioTimer(TimerAcceptacio); };
  TextTimerParo->OnExit = [this] { TextTimerParoExit(TextTimerParo); };
  SpinEditTempsTimer->OnChange = [this] { SpinEditTempsTimerChange(SpinEditTempsTimer); };
  TimerEscaneig->OnTimer = [this] { TimerEscaneigTimer(TimerEscaneig); };
  TimerParo->OnTimer = [this] { TimerParoTimer(TimerParo); };

  PopupMenu1->OnPopup = [this] { PopupMenu1Popup(PopupMenu1); };
  PopupMenuActiu->OnClick = [this] { PopupMenuActiuClick(PopupMenuActiu); };
  MenuCatala->OnClick = [this] { MenuCatalaClick(MenuCatala); };
  MenuCastellano->OnClick = [this] { MenuCastellanoClick(MenuCastellano); };
  PopupMenuFuncionaAmbVeu->OnClick = [this] {
    PopupMenuFuncionaAmbVeuClick(PopupMenuFuncionaAmbVeu);
  };
  PopupMenuControlDelVolumDelMicrfon->OnClick = [this] {
    PopupMenuControlDelVolumDelMicrfonClick(PopupMenuControlDelVolumDelMicrfon);
  };
  MenuCarregarJoc->OnClick = [this] { MenuCarregarJocClick(MenuCarregarJoc); };
  MenuReassignarLesTecles->OnClick = [this] {
    MenuReassignarLesTeclesClick(MenuReassignarLesTecles);
  };
  MenuFinestraPetita->OnClick = [this] { MenuFinestraPetitaClick(MenuFinestraPetita); };
  MenuOpcions->OnClick = [this] { MenuOpcionsClick(MenuOpcions); };
  PopupMenuParlantDe->OnClick = [this] { PopupMenuParlantDeClick(PopupMenuParlantDe); };
  PopupMenuSortir->OnClick = [this] { PopupMenuSortirClick(PopupMenuSortir); };
}

void TFormPrincipal::FormCreate(Sender) {
  try {
    TeclaPremuda = 0;
    PrimerItem = 0;
    DarrerItem = 5;
    ItemActual = 0;

    // Top right of the screen: the right edge at the width of a maximised
    // window, the top at 0; size and stacking order kept.
    desktop::DesktopServices& services = desktop::Desktop();
    const int maximizedWidth = services.GetSystemMetrics(desktop::SM_CXMAXIMIZED);
    desktop::Rect rect = windowRect();
    services.GetWindowRect(handle(), rect);
    services.SetWindowPos(handle(), 0, maximizedWidth - (rect.right - rect.left), 0, 0, 0,
                          desktop::SWP_NOSIZE | desktop::SWP_NOZORDER);

    TitolJoc.clear();
    EstatAccio = 0;
    SpinEditTempsTimerChange(SpinEditTempsTimer);  // the step length from the spin edit
  } catch (...) {
    // The window is created all the same and start-up goes on.
    forms::app().showMessage("Error en Create");
  }
}

void TFormPrincipal::FormClose(Sender, forms::CloseAction&) {
  // A second close request (a signal, the close box) while the game is being
  // closed only ends the program, as the first will.
  if (closingBegun_) return;
  closingBegun_ = true;
  // Closing has begun: the window takes no more clicks or menu commands and
  // nothing steps or selects, since what they would start could outlive the
  // game and the other windows.
  StopForClosing();
  RecordaJocActual();  // step and pause lengths changed since are kept too
  // Releases a held key and closes the game; the action stays as it is, so
  // the program ends.
  TancaJoc();
}

void TFormPrincipal::StopForClosing() {
  setEnabled(false);
  TimerEscaneig->setEnabled(false);
  TimerParo->setEnabled(false);
  TimerAcceptacio->setEnabled(false);
  PopupMenuActiu->setChecked(false);
  // What the switches took from the desktop goes back now.
  desktop::Desktop().WatchSwitches({}, handle());
}

void TFormPrincipal::FormKeyPress(Sender, char&) {}

// The global names a live form only: handlers that run while the other
// windows are being destroyed find it empty instead of dangling.
TFormPrincipal::~TFormPrincipal() {
  if (FormPrincipal == this) FormPrincipal = nullptr;
}
