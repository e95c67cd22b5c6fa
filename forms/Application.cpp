// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/Application.h"
#include "forms/Deliver.h"

#include <algorithm>
#include <map>
#include <stdexcept>

namespace forms {

namespace {
// Dispatches posted messages and timer ticks on top of a backend that does the waiting.
// postMessage() and timerChanged() tell the backend when to wake; the loop, or the backend itself
// during a native dialog, then calls dispatchPending(), which empties the queue before it fires
// due timers. Forms stay in creation order, and a message looks up its form by handle only when
// dispatched. app() throws while no application is installed.
Application* installed = nullptr;
}

Application& app() {
  if (!installed) throw std::logic_error("no application installed");
  return *installed;
}

void installApplication(Application* application) {
  installed = application;
}

Application::Application(Backend& backend) : backend_(backend) {}

Application::~Application() {
  destroyForms();
}

void Application::adopt(std::unique_ptr<Form> form) {
  Form* raw = form.get();
  forms_.push_back(std::move(form));
  // The form is already in forms_ here, so mainForm() and findForm() can reach it while its
  // creation handler runs.
  raw->realize();
  raw->created();
}

Form* Application::findForm(WindowHandle handle) const {
  if (handle == 0) return nullptr;
  for (const auto& form : forms_)
    if (form->handle() == handle) return form.get();
  return nullptr;
}

void Application::destroyForms() {
  // Last created first; each form's OnDestroy may still process messages,
  // with the forms created before it alive.
  while (!forms_.empty()) {
    forms_.back()->destroying();
    forms_.pop_back();
  }
}

void Application::run() {
  while (!terminated_) waitAndProcess(kWaitForever);
}

void Application::terminate() {
  terminated_ = true;
  // Ends a wait in progress; otherwise run() would see the flag only after the next event.
  backend_.wake();
}

void Application::processMessages() {
  backend_.processPending();
  dispatchPending();
}

void Application::waitAndProcess(std::uint32_t maxMs) {
  // Messages already queued must not sit behind a blocking wait.
  if (posted_.empty()) backend_.waitForEvents(maxMs);
  dispatchPending();
}

void Application::postMessage(WindowHandle window, const Message& message) {
  posted_.push_back(Posted{window, message});
  backend_.wake();
}

void showEventFailure(const char* what) {
  constexpr std::uint32_t kStopIcon = 0x10;  // MB_ICONSTOP
  app().messageBox(nullptr, what, app().title, kStopIcon);
}

void Application::setLanguage(const std::string& language) {
  language_ = language;
  backend_.languageChanged(language);
}

void Application::setSizePercent(int percent) {
  sizePercent_ = percent;
  backend_.sizePercentChanged(percent);
}

void Application::showMessage(const std::string& text) {
  backend_.messageBox(nullptr, text, title, 0);
}

int Application::messageBox(Form* owner, const std::string& text,
                            const std::string& caption, std::uint32_t type) {
  return backend_.messageBox(owner, text, caption, type);
}

void Application::addTimer(Timer* timer) {
  timers_.push_back(timer);
}

void Application::removeTimer(Timer* timer) {
  timers_.erase(std::remove(timers_.begin(), timers_.end(), timer), timers_.end());
  timerChanged();
}

void Application::timerChanged() {
  std::optional<std::uint32_t> earliest;
  std::uint32_t now = backend_.tickCount();
  for (Timer* timer : timers_) {
    if (!timer->armed()) continue;
    // Ticks wrap at 2^32, so times compare by signed distance from now: with now at 0xFFFFFFF0, a
    // timer due at 0x10 is 32 ms away and loses to one due at 0xFFFFFFF8, 8 ms away.
    if (!earliest || std::int32_t(timer->due() - now) < std::int32_t(*earliest - now))
      earliest = timer->due();
  }
  backend_.scheduleTimerWake(earliest);
}

bool Application::dispatchOneTimer() {
  std::uint32_t now = backend_.tickCount();
  Timer* earliest = nullptr;
  for (Timer* timer : timers_) {
    if (!timer->armed() || std::int32_t(timer->due() - now) > 0) continue;
    if (!earliest || std::int32_t(timer->due() - earliest->due()) < 0) earliest = timer;
  }
  if (!earliest) return false;
  earliest->fire(now);
  return true;
}

void Application::dispatchPending() {
  // Posted messages come before timer ticks, as a window's queue orders
  // them. Each item is taken off before it runs, so nested loops inside a
  // handler go on with the rest.
  while (!posted_.empty()) {
    Posted next = posted_.front();
    posted_.pop_front();
    // A message whose form was destroyed after the posting finds no window and is dropped.
    if (Form* form = findForm(next.window))
      deliver([&] { form->dispatchMessage(next.message); });
  }
  // A timer fires at most once per call: fire() moves it past `now`.
  for (std::size_t guard = timers_.size() + 1; guard > 0 && dispatchOneTimer(); --guard) {
  }
}

void Application::enterModal(Form& modalForm) {
  for (const auto& form : forms_) {
    // Forms already disabled stay off the list, so a nested dialog gives back only what it took:
    // with A, then modal B, then modal C, C disables just B, and A stays disabled until B closes.
    if (form.get() == &modalForm || !form->enabled()) continue;
    form->setEnabled(false);
    disabledBy_[&modalForm].push_back(form.get());
  }
}

void Application::leaveModal(Form& modalForm) {
  auto it = disabledBy_.find(&modalForm);
  if (it == disabledBy_.end()) return;
  for (Form* form : it->second) form->setEnabled(true);
  disabledBy_.erase(it);
}

}  // namespace forms
