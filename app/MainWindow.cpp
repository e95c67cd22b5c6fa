#include "app/UnitQuirvenc.h"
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
  PopupMenuParlantDe = get<forms::MenuItem>("PopupMenuParlantDe");
  PopupMenuSortir = get<forms::MenuItem>("PopupMenuSortir");

  OnCreate = [this] { FormCreate(this); };
  OnClose = [this](forms::CloseAction& action) { FormClose(this, action); };
  OnKeyPress = [this](char& key) { FormKeyPress(this, key); };
  onMessage(desktop::MM_WIM_DATA,
            [this](const forms::Message& m) { MissatgeBufferPle(m); });

  SpeedButtonPara->OnClick = [this] { SpeedButtonParaClick(SpeedButtonPara); };
  SpeedButtonDispara->OnClick = [this] { SpeedButtonDisparaClick(SpeedButtonDispara); };
  SpeedButtonDispara->OnMouseDown = [this](forms::MouseButton b) {
    SpeedButtonDisparaMouseDown(SpeedButtonDispara, b);
  };
  SpeedButtonDispara->OnMouseUp = [this](forms::MouseButton b) {
    SpeedButtonDisparaMouseUp(SpeedButtonDispara, b);
  };
  SpeedButtonEsquerra->OnClick = [this] {
    SpeedButtonEsquerraClick(SpeedButtonEsquerra);
  };
  SpeedButtonDreta->OnClick = [this] { SpeedButtonDretaClick(SpeedButtonDreta); };
  SpeedButtonPuja->OnClick = [this] { SpeedButtonPujaClick(SpeedButtonPuja); };
  SpeedButtonBaixa->OnClick = [this] { SpeedButtonBaixaClick(SpeedButtonBaixa); };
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
  PopupMenuParlantDe->OnClick = [this] { PopupMenuParlantDeClick(PopupMenuParlantDe); };
  PopupMenuSortir->OnClick = [this] { PopupMenuSortirClick(PopupMenuSortir); };
}

// PLACEHOLDER bodies below are replaced by the change that writes them.
void TFormPrincipal::FormCreate(Sender) {}
void TFormPrincipal::FormClose(Sender, forms::CloseAction&) {}
void TFormPrincipal::FormKeyPress(Sender, char&) {}
