// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: six scan buttons over the game, the scan and selection
// state, the key routines, game launching and closing, the pop-up menu's
// handlers, the language switch and the sound switch's handlers.
//
// The handlers are spread over the files of app/ by job; this header is the
// whole class.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "app/GameProfiles.h"
#include "app/SwitchFilter.h"
#include "forms/Form.h"
#include "platform/DesktopServices.h"

namespace sounds {
struct Clip;
}

class TFormPrincipal : public forms::Form {
 public:
  using Sender = const void*;  // the object that raised the event; never inspected

  TFormPrincipal();
  ~TFormPrincipal() override;

  // --- components (names as in the window's layout) ---
  forms::SpeedButton* SpeedButtonPara;
  forms::SpeedButton* SpeedButtonDispara;
  forms::SpeedButton* SpeedButtonEsquerra;
  forms::SpeedButton* SpeedButtonDreta;
  forms::SpeedButton* SpeedButtonPuja;
  forms::SpeedButton* SpeedButtonBaixa;
  forms::Label* LabelInformacio;
  forms::Edit* TextTimerParo;
  forms::SpinEdit* SpinEditTempsTimer;
  forms::Timer* TimerEscaneig;
  forms::Timer* TimerParo;
  forms::Timer* TimerAcceptacio;
  forms::OpenDialog* OpenDialogProgramaExtern;
  forms::PopupMenu* PopupMenu1;
  forms::MenuItem* PopupMenuActiu;
  forms::MenuItem* MenuLlengua;
  forms::MenuItem* MenuCatala;
  forms::MenuItem* MenuCastellano;
  forms::MenuItem* PopupMenuFuncionaAmbVeu;
  forms::MenuItem* PopupMenuControlDelVolumDelMicrfon;
  forms::MenuItem* MenuCarregarJoc;
  forms::MenuItem* MenuReassignarLesTecles;
  forms::MenuItem* MenuFinestraPetita;
  forms::MenuItem* MenuOpcions;
  forms::MenuItem* PopupMenuParlantDe;
  forms::MenuItem* PopupMenuSortir;

  // --- scan state ---
  std::int32_t DarrerItem = 5;
  std::int32_t PrimerItem = 0;
  std::int32_t ItemActual = 0;
  // 0 nothing pending, 1 Para clicked, 2..5 the movement key of that item held.
  std::int32_t EstatAccio = 0;
  desktop::WindowHandle FinestraJoc = 0;
  // The target window's whole title (up to 255 characters): a title cut
  // short would match no window.
  std::string TitolJoc;
  std::uint16_t TeclaPremuda = 0;
  std::string TextTitol = "Quirvenc";
  std::string TextEspera = "Un moment si us plau";

  // --- creation and closing (MainWindow.cpp) ---
  void FormCreate(Sender sender);
  void FormClose(Sender sender, forms::CloseAction& action);
  void FormKeyPress(Sender sender, char& key);
  // Once closing has begun: no clicks, menu commands, steps or selections.
  void StopForClosing();

  // --- scan cycle (Scan.cpp) ---
  void RestauraColorsBotons();
  void PasEscaneig();
  // Shows `button` as the highlighted one, as the options say.
  void Ressalta(forms::SpeedButton& button);
  void TimerEscaneigTimer(Sender sender);
  void SpinEditTempsTimerChange(Sender sender);
  void PopupMenu1Popup(Sender sender);
  void PopupMenuActiuClick(Sender sender);
  // The scan stops as the pop-up menu stops it: no highlight, no key held.
  void SuspenEscaneig();
  // After the loops without a selection the scan waits for the switch; true
  // when it was waiting and has now started again (the press selects nothing).
  bool ReprenDespresDeVoltes();
  // A selection: the loops are counted afresh and the next item shown gets
  // the first item's extra time.
  void ComptaSeleccio();

  // --- selection and actions (Selection.cpp) ---
  void SeleccionaItemActual(Sender sender);
  void SpeedButtonParaClick(Sender sender);
  void SpeedButtonDisparaMouseDown(Sender sender, forms::MouseButton button);
  void SpeedButtonDisparaClick(Sender sender);
  void SpeedButtonDisparaMouseUp(Sender sender, forms::MouseButton button);
  void SpeedButtonEsquerraClick(Sender sender);
  void SpeedButtonDretaClick(Sender sender);
  void SpeedButtonPujaClick(Sender sender);
  void SpeedButtonBaixaClick(Sender sender);
  void FesAccio();
  void IniciaParo();
  void TimerParoTimer(Sender sender);

  // --- target window and keystrokes (Keystrokes.cpp) ---
  // True when a key sent now reaches the game, or when no window has the
  // game's title (the keys then go to the active window).
  bool ActivaFinestraJoc();
  void PremTecla(std::uint16_t Tecla);
  void AllibraTecla(std::uint16_t Tecla);
  void PolsaTecla(std::uint16_t Tecla);

  // --- game launching, reassignment, closing (GameControl.cpp) ---
  void CarregaJoc(const std::string& Programa);
  // Called once by the next CarregaJoc as soon as its launch was tried
  // (true: the program started), before any message about it; then cleared.
  std::function<void(bool started)> OnLaunchTried;
  void MenuCarregarJocClick(Sender sender);
  void MenuReassignarLesTeclesClick(Sender sender);
  void TancaJoc();
  // The game's program has ended: a key held for it goes up at once.
  void GameProgramEnded(const forms::Message& message);

  // --- each game's setup remembered (GameMemory.cpp) ---
  void OmpleDialegAmbPerfil(const PerfilJoc& perfil);
  // Keeps the setup in use for the game under control, when games are remembered.
  void RecordaJocActual();

  // --- the window's own menu commands (Menu.cpp) ---
  void MenuFinestraPetitaClick(Sender sender);
  void MenuOpcionsClick(Sender sender);
  void PopupMenuParlantDeClick(Sender sender);
  void PopupMenuSortirClick(Sender sender);
  void TextTimerParoExit(Sender sender);

  // --- interface language (Language.cpp) ---
  void MenuCatalaClick(Sender sender);
  void MenuCastellanoClick(Sender sender);

  // --- sound switch (SoundSwitch.cpp) ---
  void MissatgeBufferPle(const forms::Message& message);
  void PopupMenuFuncionaAmbVeuClick(Sender sender);
  void PopupMenuControlDelVolumDelMicrfonClick(Sender sender);

  // --- auditory scanning (AuditoryScan.cpp) ---
  // The step's sound for the item just highlighted, as the options ask.
  void SonaPas();
  // The sound of an accepted selection, when either sound option is on.
  void SonaAcceptacio();
  // Whether the buffer handed over now, of level `nivell`, may hold the
  // echo of a clip of ours.
  bool SentSoPropi(std::int32_t nivell);

  // --- every switch through the one filter (SwitchInput.cpp) ---
  // The options in force become the filter's times and the watched switches.
  void AplicaOpcions();
  void MissatgeCommutador(const forms::Message& message);
  void CommutadorPremut(Commutador source, std::uint32_t at);
  void CommutadorAlliberat(Commutador source, std::uint32_t at);
  void TimerAcceptacioTimer(Sender sender);
  // The capture has stopped: the sound switch is up.
  void ForgetSoundSwitch();

 private:
  bool closingBegun_ = false;
  std::string programaJoc_;  // the game under control as it was started
  // Scan timing (Scan.cpp): steps since the scan (re)started or the last
  // selection, the first item's extra time due at the next step, the scan
  // paused by the loop count, and the step interval while one step is
  // lengthened.
  std::int32_t passosSenseSeleccio_ = 0;
  bool primerElement_ = false;
  bool pausatPerVoltes_ = false;
  bool pasAllargat_ = false;
  std::uint32_t intervalNormal_ = 0;
  void RestauraInterval();
  SwitchFilter filtre_;
  // Auditory scanning: until when a clip of ours may still be heard.
  bool soPropi_ = false;
  std::uint32_t soPropiFins_ = 0;   // surely until then
  std::uint32_t soPropiMaxim_ = 0;  // at the latest until then
  std::uint32_t soPropiLimit_ = 0;  // the device is not waited for after
  std::int32_t silencisSeguits_ = 0;
  void Sona(const sounds::Clip* clip);
  std::int32_t mouseItem_ = 0;  // the scan button the mouse switch went down on
  bool selectingBySwitch_ = false;
  // A plain click selects: the mouse is a switch and the filter is off.
  bool ClickSelects() const;
  bool filtersSound() const;
  // With the filter on, the mouse's presses on the scan buttons are filtered.
  void MouseDownOnItem(std::int32_t item);
  void MouseUpOnItem();
  void ArmAcceptance();
  void SelectBySwitch(Commutador source);
  void ClickItem(std::int32_t item);
  // The launched game's program, as the desktop numbers it (0: none).
  std::uintptr_t gameProgram_ = 0;
  // Lets go of the held key and of the held item's state.
  void ReleaseHeldKey();
  // After the pointer was put on a button: what to do when another window
  // covers Quirvenc there (Covered.cpp).
  void CheckCovered();
  bool coveredTold_ = false;  // told once for as long as it stays covered
  bool coveredBoxOpen_ = false;
  // The game's window that the user was told runs as administrator.
  desktop::WindowHandle elevatedGameTold_ = 0;
  std::string infoLineBeforeNotice_;
  void TellElevatedGame(desktop::WindowHandle game);
  void ShowGameNotInFront(bool shown);
  void SelectMovement(std::int32_t item,
                      std::uint16_t arrow);  // the four arrows share it
};

extern TFormPrincipal* FormPrincipal;

// Waits `ms` milliseconds while processing window messages (Espera.cpp).
void Espera(std::int32_t ms);
