#include "app/HandedOverStart.h"

#include <cstdint>
#include <deque>
#include <memory>

#include "app/CommandLine.h"
#include "app/UnitQuirvenc.h"
#include "forms/Application.h"

namespace quirvenc {
namespace {

// A message of the application's own range (WM_APP and above on Windows).
constexpr std::uint32_t kHandedOverStart = 0x8000 + 0x51;
// How often a request waiting for a dialog to close looks again.
constexpr int kRetryMs = 300;
constexpr std::uintptr_t kRetry = 1;  // the message's wParam for a second look
const forms::Row kRetryRow{"TimerInicisPassats",
                           forms::Kind::Timer,
                           "",
                           0,
                           0,
                           0,
                           0,
                           "",
                           {.disabled = true, .interval = kRetryMs}};

struct Pending {
  std::deque<std::vector<std::string>> requests;
  CommandLineRule rule;
  TFormPrincipal* listeningOn = nullptr;
  std::unique_ptr<forms::Timer> retry;
  bool launching = false;
};
Pending& pending() {
  static Pending state;
  return state;
}

// The window a user can act on now: an open modal dialog, else the main one.
forms::Form& frontForm() {
  for (const auto& form : forms::app().forms())
    if (form->isModal() && form->visible()) return *form;
  return *FormPrincipal;
}

void bringToFront(forms::Form& form) {
  if (!form.visible()) form.show();
  desktop::Desktop().BringWindowToTop(form.handle());
}

// The main window takes a request only when the menu could be used: not
// while a dialog or message box has disabled it, nor while a game is being
// launched (its waits process messages).
bool mainWindowFree() {
  return FormPrincipal->enabled() && !pending().launching &&
         FormPrincipal->cursor() != forms::Cursor::HourGlass;
}

void waitForTheMainWindow() {
  Pending& state = pending();
  if (!state.retry) {
    state.retry = std::make_unique<forms::Timer>(*FormPrincipal, kRetryRow);
    state.retry->OnTimer = [] {
      forms::app().postMessage(FormPrincipal->handle(), {kHandedOverStart, kRetry});
    };
  }
  state.retry->setEnabled(true);
}

void takeNext(const forms::Message& message) {
  Pending& state = pending();
  if (!FormPrincipal || state.requests.empty()) return;
  if (!mainWindowFree()) {
    // Shown once when the request arrives, not at every look.
    if (message.wParam != kRetry) bringToFront(frontForm());
    waitForTheMainWindow();
    return;
  }
  if (state.retry) state.retry->setEnabled(false);
  std::vector<std::string> arguments = std::move(state.requests.front());
  state.requests.pop_front();
  const std::string program = programFromArguments(arguments, state.rule);
  if (program.empty()) {
    bringToFront(*FormPrincipal);
  } else {
    state.launching = true;
    try {
      FormPrincipal->setCaption(FormPrincipal->TextTitol);
      FormPrincipal->CarregaJoc(program);
    } catch (...) {
      state.launching = false;
      throw;
    }
    state.launching = false;
  }
  if (!state.requests.empty())
    forms::app().postMessage(FormPrincipal->handle(), {kHandedOverStart});
}

}  // namespace

void TakeHandedOverStart(std::vector<std::string> arguments,
                         const CommandLineRule& rule) {
  Pending& state = pending();
  if (!FormPrincipal) return;  // closing: nothing would launch it
  state.rule = rule;
  state.requests.push_back(std::move(arguments));
  if (state.listeningOn != FormPrincipal) {
    FormPrincipal->onMessage(kHandedOverStart, takeNext);
    state.listeningOn = FormPrincipal;
  }
  forms::app().postMessage(FormPrincipal->handle(), {kHandedOverStart});
}

void ForgetHandedOverStarts() {
  Pending& state = pending();
  state.retry.reset();
  state.requests.clear();
  state.listeningOn = nullptr;
}

}  // namespace quirvenc
