// SPDX-License-Identifier: GPL-3.0-or-later
#include "entry/headless/DemoScript.h"

#include <cstdio>
#include <map>

#include "app/UnitQuirvenc.h"
#include "forms/Application.h"
#include "keys/UnitQuinesTeclesControlenElJoc.h"

namespace headless {

namespace {

// Takes Windows virtual-key codes. A key outside the table shows as its decimal code, so 65 gives
// "65".
std::string keyName(int vk) {
  static const std::map<int, std::string> names{
      {13, "Return"}, {16, "Shift"}, {18, "Alt"},   {27, "Escape"}, {32, "Space"},
      {37, "Left"},   {38, "Up"},    {39, "Right"}, {40, "Down"},   {115, "F4"}};
  auto it = names.find(vk);
  return it != names.end() ? it->second : std::to_string(vk);
}

// Drops the first '&' only, so "&Stop" becomes "Stop"; a caption without one comes back unchanged.
std::string withoutAccelerator(std::string caption) {
  if (auto at = caption.find('&'); at != std::string::npos) caption.erase(at, 1);
  return caption;
}

// The array's order is the meaning of the item number: 0 is SpeedButtonPara, 5 is
// SpeedButtonBaixa. Any other number gives nullptr, which callers must check. FormPrincipal is
// dereferenced before the range check, so it must exist even for a bad item.
forms::SpeedButton* buttonOf(int item) {
  forms::SpeedButton* buttons[] = {
      FormPrincipal->SpeedButtonPara,     FormPrincipal->SpeedButtonDispara,
      FormPrincipal->SpeedButtonEsquerra, FormPrincipal->SpeedButtonDreta,
      FormPrincipal->SpeedButtonPuja,     FormPrincipal->SpeedButtonBaixa};
  return item >= 0 && item < 6 ? buttons[item] : nullptr;
}

}  // namespace

Demonstration::Demonstration(headless::HeadlessBackend& backend,
                             desktop::fake::FakeDesktop& desktop, Script script)
    : backend_(backend),
      desktop_(desktop),
      script_(std::move(script)),
      start_(backend.tickCount()) {}

// Ticks are milliseconds counted from construction: start_ + 1500 prints as 1.500 s. The flush
// lets a reader on a pipe follow the run live.
void Demonstration::line(std::uint32_t tick, const std::string& text) {
  std::printf("%8.3f s  %s\n", (tick - start_) / 1000.0, text.c_str());
  std::fflush(stdout);
}

// Turns one recorded desktop call into a readable line, matching on the prefix. An empty result
// means the call is not worth showing, and report() skips it.
std::string Demonstration::describe(const std::string& call) const {
  auto startsWith = [&call](const char* prefix) { return call.rfind(prefix, 0) == 0; };
  const std::string rest = call.substr(call.find(' ') + 1);
  // The offsets 17 here and 15 below are the lengths of the two prefixes; change them together.
  // stoi stops at the first non-digit after the key code.
  if (startsWith("keybd_event down "))
    return "game gets: " + keyName(std::stoi(call.substr(17))) + " down";
  if (startsWith("keybd_event up "))
    return "game gets: " + keyName(std::stoi(call.substr(15))) + " up";
  if (startsWith("SetCursorPos ")) return "pointer moved to " + rest;
  if (startsWith("BringWindowToTop ")) {
    if (game_ && call == desktop::fake::raiseOf(game_)) return "game window raised";
    return "window raised: " + rest;
  }
  if (startsWith("ShowWindow ")) return "window restored: " + rest;
  if (startsWith("WinExec ")) return "program started: " + rest;
  if (startsWith("SetWindowPos ")) {
    // Skips the two characters before the hexadecimal digits; stoull then stops at the space that
    // ends the handle. A handle that belongs to no form is printed as it was recorded.
    const desktop::WindowHandle handle = std::stoull(rest.substr(2), nullptr, 16);
    const forms::Form* form = forms::app().findForm(handle);
    return (form ? form->name() : rest.substr(0, rest.find(' '))) + " placed at " +
           rest.substr(rest.find(' ') + 1);
  }
  return {};  // look-ups and other quiet calls
}

// reported_ persists between calls, so each recorded call is considered once. Lines carry the tick
// of the call itself, not of the report, so callers run this before printing their own line to
// keep the log in time order.
void Demonstration::report() {
  const std::vector<desktop::fake::Call>& calls = desktop_.calls();
  for (; reported_ < calls.size(); ++reported_) {
    std::string text = describe(calls[reported_].text);
    if (!text.empty()) line(calls[reported_].tick, text);
  }
}

// Installs the callbacks that drive the run. They capture this, so the object must outlive every
// callback the backend and desktop may still fire.
void Demonstration::prepare() {
  desktop_.onWinExec = [this](const std::string&) {
    game_ = desktop_.addWindow(script_.gameTitle);
  };
  // The helper picks the game's window and keys in the key dialog.
  backend_.onModal = [this](forms::Form& form) {
    report();
    // Any other modal form is closed at once, since nobody is there to answer it.
    if (&form != FormQuinesTeclesControlanElJoc) {
      form.close();
      return;
    }
    auto* dialog = FormQuinesTeclesControlanElJoc;
    // Clicks only the boxes that are still clear, so one already ticked is not switched off again.
    for (forms::CheckBox* box :
         {dialog->CheckBoxEspai, dialog->CheckBoxEsquerra, dialog->CheckBoxDreta})
      if (!box->checked()) box->userClick();
    if (dialog->CheckBoxBotoPara->checked() != script_.holdMode)
      dialog->CheckBoxBotoPara->userClick();
    dialog->ComboBoxTitolFinestra->userSetText(script_.gameTitle);
    line(backend_.tickCount(), "key dialog: window \"" + script_.gameTitle +
                                   "\", keys Space, Left, Right, hold mode " +
                                   (script_.holdMode ? "on" : "off") + ", OK");
    // Comes last, as it confirms the choices made above.
    dialog->BitBtn2->userClick();
  };
  // Once the windows exist (inside the splash's wait), watch every step.
  backend_.at(start_, [this] {
    report();
    line(backend_.tickCount(), "credits box shown as a splash for 2 s");
    watchTheScan();
  });
  // Presses at or after the end are dropped: with runMs 10000, one at 9999 is kept and one at
  // 10000 is not.
  for (std::uint32_t at : script_.switchPresses)
    if (at < script_.runMs) backend_.at(start_ + at, [this] { pressSwitch(); });
  backend_.at(start_ + script_.runMs, [this] {
    report();
    line(backend_.tickCount(), "main window closed: the game is closed by keystrokes");
    FormPrincipal->close();
    // Shows the calls that closing the main window has just made.
    report();
  });
}

// Wraps the timer's handler instead of replacing it. The old one is copied into step first; a
// second call would wrap the wrapper and print each scan line twice.
void Demonstration::watchTheScan() {
  forms::Timer* timer = FormPrincipal->TimerEscaneig;
  auto step = timer->OnTimer;
  timer->OnTimer = [this, step] {
    report();
    step();
    // Read after step() has run, so the line names the item highlighted now, not the previous one.
    forms::SpeedButton* lit = buttonOf(FormPrincipal->ItemActual);
    line(backend_.tickCount(),
         lit ? "scan: \"" + withoutAccelerator(lit->caption()) + "\" highlighted"
             : std::string("scan: no usable item, nothing highlighted"));
    report();
  };
}

void Demonstration::pressSwitch() {
  report();
  // The pointer rests on the highlighted button, so the switch clicks it.
  forms::SpeedButton* button = buttonOf(FormPrincipal->ItemActual);
  if (!button) {
    line(backend_.tickCount(), "switch pressed: no button under the pointer");
    return;
  }
  line(backend_.tickCount(),
       "switch pressed on \"" + withoutAccelerator(button->caption()) + "\"");
  // Sends the whole sequence of a real click, in order. The button was looked up and logged
  // beforehand, so the line names the one pressed even if its handlers change ItemActual.
  button->userMouseDown(forms::MouseButton::Left);
  button->userMouseUp(forms::MouseButton::Left);
  button->userClick();
  report();
}

}  // namespace headless
