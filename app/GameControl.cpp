// SPDX-License-Identifier: GPL-3.0-or-later
// Putting a game under the program's control and taking it away again:
// launching it and asking for its window and keys, re-targeting the keys,
// and closing it by keystrokes.
#include <optional>
#include <utility>

#include "app/GameProfiles.h"
#include "app/Notices.h"
#include "app/UnitQuirvenc.h"
#include "keys/UnitQuinesTeclesControlenElJoc.h"
#include "text/Text.h"

namespace {

constexpr std::size_t kPathLimit = 255;
constexpr std::size_t kMessageLimit = 255;
const std::string kNotFound =
    "No trobo el programa. Pot ser s'ha tancat o el nom de la finestra era incorrecte";

// A key goes to the window that has the focus when the game takes it from
// its input queue, which may be after our next call: raising the main window
// at once could hand it the Escape meant for the pause window. So the main
// window is raised once the pause window has closed, or after half a second
// for a game that keeps it open.
void waitForPauseToClose(desktop::WindowHandle pause) {
  constexpr std::int32_t kLongest = 500, kStep = 10;
  for (std::int32_t waited = 0;
       waited < kLongest && desktop::Desktop().FindWindowA(nullptr, "Pause") == pause;
       waited += kStep)
    Espera(kStep);
}

void tellUser(TFormPrincipal& form, const std::string& message) {
  desktop::Desktop().MessageBoxA(form.handle(), message, "Quirvenc",
                                 desktop::MB_OK | desktop::MB_ICONINFORMATION);
}

// Each button enabled or disabled by the confirmed profile, never left as it
// was.
void enableButtonsForProfile(TFormPrincipal& form) {
  form.SpeedButtonPara->setEnabled(
      FormQuinesTeclesControlanElJoc->CheckBoxBotoPara->checked());
  form.SpeedButtonDispara->setEnabled(TeclesJoc[0] != 0);
  form.SpeedButtonEsquerra->setEnabled(TeclesJoc[1] != 0);
  form.SpeedButtonDreta->setEnabled(TeclesJoc[2] != 0);
  form.SpeedButtonPuja->setEnabled(TeclesJoc[3] != 0);
  form.SpeedButtonBaixa->setEnabled(TeclesJoc[4] != 0);
}

void disableAllButtons(TFormPrincipal& form) {
  for (forms::SpeedButton* button :
       {form.SpeedButtonPara, form.SpeedButtonDispara, form.SpeedButtonEsquerra,
        form.SpeedButtonDreta, form.SpeedButtonPuja, form.SpeedButtonBaixa})
    button->setEnabled(false);
}

// After a launch the dialog asks afresh: no key, hold mode on (which clears
// the pause option through the dialog's exclusion).
void resetKeyDialog() {
  TFormQuinesTeclesControlanElJoc& dialog = *FormQuinesTeclesControlanElJoc;
  for (forms::CheckBox* box :
       {dialog.CheckBoxShift, dialog.CheckBoxReturn, dialog.CheckBoxEspai,
        dialog.CheckBoxEsquerra, dialog.CheckBoxDreta, dialog.CheckBoxPuja,
        dialog.CheckBoxBaixa})
    box->setChecked(false);
  dialog.CheckBoxBotoPara->setChecked(true);
}

// A file chosen in the open dialog is started as exactly that file: quoted,
// so that a blank in its path cannot make the system start a program found
// at a shorter prefix of it. A path holding a quote cannot be quoted safely.
std::optional<std::string> commandLineForChosenFile(const std::string& path) {
  if (path.find('"') != std::string::npos) return std::nullopt;
  return "\"" + path + "\"";
}

// The key dialog's answer after a launch: OK in the dialog, or, for a
// remembered game that may start without it, its OK taken at once; a kept
// setup the dialog refuses shows the dialog after all.
bool keysAccepted(bool withoutDialog) {
  TFormQuinesTeclesControlanElJoc& dialog = *FormQuinesTeclesControlanElJoc;
  if (withoutDialog) {
    dialog.BitBtn2Click(dialog.BitBtn2);
    if (dialog.PotTancar) return true;
  }
  return dialog.showModal() == forms::ModalResult::OK;
}

}  // namespace

void TFormPrincipal::CarregaJoc(const std::string& Programa) {
  if (!FormQuinesTeclesControlanElJoc) return;  // gone: the program is closing
  std::string path;
  std::optional<std::string> commandLine;
  if (Programa.empty()) {
    // A remembered game's folder is where the next one is likely to be.
    if (Jocs.recorda) OpenDialogProgramaExtern->setInitialDir(CarpetaDarrerJoc());
    if (!OpenDialogProgramaExtern->execute()) return;
    path = text::firstCharacters(OpenDialogProgramaExtern->fileName(), kPathLimit);
    commandLine = commandLineForChosenFile(path);
  } else {
    // Named on our own command line: passed on whole, since it may carry the
    // game's own arguments.
    path = text::firstCharacters(Programa, kPathLimit);
    commandLine = path;
  }

  setCaption(TextEspera);
  // The pointer rests below the buttons while the game starts, so that a
  // switch press meanwhile clicks nothing.
  desktop::Point spot{28, 60};
  desktop::Desktop().ClientToScreen(handle(), spot);
  desktop::Desktop().SetCursorPos(spot.x, spot.y);
  setCursor(forms::Cursor::HourGlass);

  TancaJoc();

  std::uint32_t started =
      commandLine ? desktop::Desktop().WinExec(*commandLine, desktop::SW_SHOWNA) : 0;
  if (started >= 32) {
    gameProgram_ = desktop::Desktop().LastProgramStarted();
    desktop::Desktop().WatchProgram(gameProgram_, handle());
  }
  if (OnLaunchTried) std::exchange(OnLaunchTried, nullptr)(started >= 32);
  if (started < 32 &&
      desktop::Desktop().LastLaunchError() == desktop::ERROR_ELEVATION_REQUIRED) {
    // The name was right: the program asks to run as administrator, where
    // our keys could not reach it.
    tellUser(*this, TextOf(Notice::ElevatedGame));
  } else if (started < 32) {
    tellUser(*this, text::firstCharacters("No s'ha pogut executar el programa: " + path +
                                              " . Pot ser que el nom del programa fos "
                                              "incorrecte",
                                          kMessageLimit));
  } else {
    Espera(3000);
    TitolFinestraTriat.clear();
    desktop::Desktop().SetForegroundWindow(handle());
    disableAllButtons(*this);
    resetKeyDialog();
    setCaption(TextTitol);
    setCursor(forms::Cursor::Default);

    const std::optional<PerfilJoc> perfil =
        Jocs.recorda ? BuscaPerfil(path) : std::optional<PerfilJoc>{};
    if (perfil) OmpleDialegAmbPerfil(*perfil);
    if (keysAccepted(perfil && Jocs.senseDialeg)) {
      programaJoc_ = path;
      TitolJoc = TitolFinestraTriat;
      FinestraJoc = desktop::Desktop().FindWindowA(nullptr, TitolJoc);
      if (FinestraJoc == 0) {
        tellUser(*this, kNotFound);
      } else {
        if (desktop::Desktop().IsIconic(FinestraJoc))
          desktop::Desktop().ShowWindow(FinestraJoc, desktop::SW_SHOWNORMAL);
        desktop::Desktop().BringWindowToTop(FinestraJoc);
        // A key pressed by a click during the waits above is released, not
        // just forgotten: forgetting it would leave it down in the system.
        AllibraTecla(TeclaPremuda);
        TeclaPremuda = 0;
        enableButtonsForProfile(*this);
        RecordaJocActual();
        PopupMenuActiu->setEnabled(true);
        PopupMenuActiuClick(this);
      }
    }
  }
  setCaption(TextTitol);
  setCursor(forms::Cursor::Default);
}

void TFormPrincipal::GameProgramEnded(const forms::Message& message) {
  if (message.wParam == gameProgram_ && gameProgram_ != 0) ReleaseHeldKey();
}

void TFormPrincipal::ReleaseHeldKey() {
  AllibraTecla(TeclaPremuda);
  if (EstatAccio >= 2 && EstatAccio <= 5) EstatAccio = 0;
}

void TFormPrincipal::MenuCarregarJocClick(Sender) {
  setCaption(TextTitol);
  CarregaJoc("");
}

void TFormPrincipal::MenuReassignarLesTeclesClick(Sender sender) {
  if (!FormQuinesTeclesControlanElJoc) return;  // gone: the program is closing
  setCaption(TextTitol);
  FormQuinesTeclesControlanElJoc->ComboBoxTitolFinestra->setText(TitolFinestraTriat);
  if (FormQuinesTeclesControlanElJoc->showModal() == forms::ModalResult::OK) {
    TitolJoc = TitolFinestraTriat;
    FinestraJoc = desktop::Desktop().FindWindowA(nullptr, TitolJoc);
    if (FinestraJoc == 0) {
      tellUser(*this, kNotFound);
      return;
    }
    if (desktop::Desktop().IsIconic(FinestraJoc))
      desktop::Desktop().ShowWindow(FinestraJoc, desktop::SW_SHOWNORMAL);
    desktop::Desktop().BringWindowToTop(FinestraJoc);
    AllibraTecla(TeclaPremuda);
    TeclaPremuda = 0;
    enableButtonsForProfile(*this);
    RecordaJocActual();
  }
  desktop::Desktop().BringWindowToTop(handle());
  PopupMenuActiuClick(sender);
}

void TFormPrincipal::TancaJoc() {
  if (TeclaPremuda != 0) AllibraTecla(TeclaPremuda);
  if (TitolJoc.empty()) return;
  auto& services = desktop::Desktop();
  FinestraJoc = services.FindWindowA(nullptr, TitolJoc);
  if (FinestraJoc == 0) return;  // the game is gone; the stale title stays

  FinestraJoc = services.FindWindowA(nullptr, "Pause");
  if (FinestraJoc != 0) {
    services.BringWindowToTop(FinestraJoc);
    Espera(100);
    services.keybd_event(desktop::VK_ESCAPE, 0, 0, 0);
    services.keybd_event(desktop::VK_ESCAPE, 0, desktop::KEYEVENTF_KEYUP, 0);
    waitForPauseToClose(FinestraJoc);
  }
  // Alt+F4 and Return close the game, and would close or confirm whatever
  // else is in front: they go out only while the game's window is there and
  // could be raised.
  FinestraJoc = services.FindWindowA(nullptr, TitolJoc);
  if (FinestraJoc == 0 || !services.BringWindowToTop(FinestraJoc)) {
    // Gone meanwhile, as when gone at the start; a key a click pressed
    // during the pause window's wait still goes up.
    if (TeclaPremuda != 0) AllibraTecla(TeclaPremuda);
    return;
  }
  Espera(500);

  // A click during the waits so far may have pressed a key; pressing Alt
  // would make it forgotten, and it would stay down.
  if (TeclaPremuda != 0) AllibraTecla(TeclaPremuda);
  if (services.FindWindowA(nullptr, TitolJoc) != 0) {
    PremTecla(desktop::VK_MENU);
    PolsaTecla(desktop::VK_F4);
    // The held key is Alt, unless a click during the tap released Alt and
    // pressed a key of its own; either way the key that is down goes up.
    AllibraTecla(TeclaPremuda);
    Espera(500);
    // The game may have closed on Alt+F4 alone; Return is for its question.
    if (services.FindWindowA(nullptr, TitolJoc) != 0) PolsaTecla(desktop::VK_RETURN);
  }
  // A click during the last wait may have pressed a key; nothing releases
  // it once the game is closed and (at exit) the program ends.
  if (TeclaPremuda != 0) AllibraTecla(TeclaPremuda);
  TitolJoc.clear();
}
