// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/HandedOverStart.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <utility>

#include "app/CommandLine.h"
#include "app/UnitQuirvenc.h"
#include "forms/Application.h"
#include "platform/ApplicationMessages.h"

namespace quirvenc {
namespace {

constexpr std::uint32_t kHandedOverStart = desktop::WM_HANDED_OVER_START;
// How often a request waiting for a dialog to close looks again.
constexpr int kRetryMs = 300;
constexpr std::uintptr_t kRetry = 1;  // the message's wParam for a second look
const forms::Row kRetryRow{"HandedOverStartRetry",
                           forms::Kind::Timer,
                           "",
                           0,
                           0,
                           0,
                           0,
                           "",
                           {.disabled = true, .interval = kRetryMs}};

struct Request {
  std::vector<std::string> arguments;
  AnswerHandOver answer;  // empty once answered

  void tell(HandOverAnswer what) {
    if (answer) std::exchange(answer, nullptr)(what);
  }
};

struct Pending {
  std::deque<Request> requests;
  CommandLineRule rule;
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

void putNumber(std::string& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8)
    out.push_back(char((value >> shift) & 0xFF));
}

bool takeNumber(const std::string& in, std::size_t& at, std::uint32_t& value) {
  if (in.size() - at < 4) return false;
  value = 0;
  for (int i = 0; i < 4; ++i) value |= std::uint32_t(std::uint8_t(in[at + i])) << (8 * i);
  at += 4;
  return true;
}

}  // namespace

void TakeNextHandedOverStart(const forms::Message& message) {
  Pending& state = pending();
  if (!FormPrincipal || state.requests.empty()) return;
  if (!mainWindowFree()) {
    // Shown once when the request arrives, not at every look.
    if (message.wParam != kRetry) bringToFront(frontForm());
    // The later starts need not wait for a dialog someone may leave open.
    for (Request& request : state.requests) request.tell(HandOverAnswer::Waiting);
    waitForTheMainWindow();
    return;
  }
  if (state.retry) state.retry->setEnabled(false);
  Request request = std::move(state.requests.front());
  state.requests.pop_front();
  const std::string program = programFromArguments(request.arguments, state.rule);
  if (program.empty()) {
    bringToFront(*FormPrincipal);
    request.tell(HandOverAnswer::Taken);
  } else {
    state.launching = true;
    // Answered once the launch was tried, before the wait and the key
    // dialog that follow a launch, and before the message of a failed one.
    FormPrincipal->OnLaunchTried = [&request](bool started) {
      request.tell(started ? HandOverAnswer::Taken : HandOverAnswer::NotStarted);
    };
    try {
      FormPrincipal->setCaption(FormPrincipal->TextTitol);
      FormPrincipal->CarregaJoc(program);
    } catch (...) {
      state.launching = false;
      if (FormPrincipal) FormPrincipal->OnLaunchTried = nullptr;
      request.tell(HandOverAnswer::NotStarted);
      throw;
    }
    state.launching = false;
    if (FormPrincipal) FormPrincipal->OnLaunchTried = nullptr;
    request.tell(HandOverAnswer::NotStarted);  // CarregaJoc gave up before launching
  }
  if (!state.requests.empty())
    forms::app().postMessage(FormPrincipal->handle(), {kHandedOverStart});
}

void TakeHandedOverStart(std::vector<std::string> arguments, const CommandLineRule& rule,
                         AnswerHandOver answer) {
  Pending& state = pending();
  if (!FormPrincipal) {  // closing: nothing would launch it
    if (answer) answer(HandOverAnswer::NotStarted);
    return;
  }
  state.rule = rule;
  state.requests.push_back(Request{std::move(arguments), std::move(answer)});
  forms::app().postMessage(FormPrincipal->handle(), {kHandedOverStart});
}

void ForgetHandedOverStarts() {
  Pending& state = pending();
  state.retry.reset();
  for (Request& request : state.requests) request.tell(HandOverAnswer::NotStarted);
  state.requests.clear();
}

std::string EncodeArguments(const std::vector<std::string>& arguments) {
  std::string message;
  putNumber(message, std::uint32_t(arguments.size()));
  for (const std::string& argument : arguments) {
    putNumber(message, std::uint32_t(argument.size()));
    message += argument;
  }
  return message;
}

std::optional<std::vector<std::string>> DecodeArguments(const std::string& message) {
  std::size_t at = 0;
  std::uint32_t count = 0;
  if (!takeNumber(message, at, count)) return std::nullopt;
  std::vector<std::string> arguments;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint32_t length = 0;
    if (!takeNumber(message, at, length) || message.size() - at < length)
      return std::nullopt;
    arguments.push_back(message.substr(at, length));
    at += length;
  }
  if (at != message.size()) return std::nullopt;
  return arguments;
}

}  // namespace quirvenc
