// SPDX-License-Identifier: GPL-3.0-or-later
// The application object: creates the forms, runs the message loop and the
// nested loops (ProcessMessages, modal forms), holds the timers and the
// posted messages.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "forms/Backend.h"
#include "forms/Form.h"

namespace forms {

class Application {
 public:
  explicit Application(Backend& backend);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  Backend& backend() { return backend_; }

  // Constructs a form, realizes it, runs its OnCreate. The first form created
  // is the main form. The application owns it until destroyForms().
  // `reference` (the form's global) is set before OnCreate runs, so the
  // creation handler may use it.
  template <class T, class... Args>
  T* createForm(T*& reference, Args&&... args) {
    auto form = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = form.get();
    reference = raw;
    adopt(std::move(form));
    return raw;
  }
  Form* mainForm() const { return forms_.empty() ? nullptr : forms_.front().get(); }
  const std::vector<std::unique_ptr<Form>>& forms() const { return forms_; }
  Form* findForm(WindowHandle handle) const;
  // Destroys the forms, last created first, each running OnDestroy.
  void destroyForms();

  // The message loop: runs until terminate().
  void run();
  void terminate();
  bool terminated() const { return terminated_; }
  // Handles every pending message, timer tick and posted message; returns
  // without waiting.
  void processMessages();
  // Waits for the next message (at most `maxMs`) and handles what arrived.
  void waitAndProcess(std::uint32_t maxMs);

  std::uint32_t tickCount() { return backend_.tickCount(); }

  // Posts a message to a form's window; handled on this thread in order.
  void postMessage(WindowHandle window, const Message& message);

  // Message boxes, modal; the owner is disabled meanwhile.
  void showMessage(const std::string& text);
  int messageBox(Form* owner, const std::string& text, const std::string& caption,
                 std::uint32_t type);

  // The title shown on message boxes of showMessage.
  std::string title = "Quirvenc";

  // The interface language as the units decide it ("ca", "es"); passed on
  // to the backend for the platform's own texts.
  void setLanguage(const std::string& language);
  const std::string& language() const { return language_; }

  // The windows' size in per cent of their layouts (100: as designed).
  // Backends draw every length of a layout at this scale: set it before the
  // forms are created, since realized windows keep the scale they had.
  void setSizePercent(int percent);
  int sizePercent() const { return sizePercent_; }

  // --- timers and posted messages; backends call dispatchPending() ---
  void timerChanged();
  void addTimer(Timer* timer);
  void removeTimer(Timer* timer);
  void dispatchPending();
  bool hasPosted() const { return !posted_.empty(); }

  // --- modal state, for Form ---
  void enterModal(Form& form);
  void leaveModal(Form& form);

 private:
  void adopt(std::unique_ptr<Form> form);
  bool dispatchOneTimer();

  Backend& backend_;
  std::vector<std::unique_ptr<Form>> forms_;
  std::vector<Timer*> timers_;
  struct Posted {
    WindowHandle window;
    Message message;
  };
  std::deque<Posted> posted_;
  std::map<Form*, std::vector<Form*>> disabledBy_;
  bool terminated_ = false;
  std::string language_;
  int sizePercent_ = 100;
};

// The application of this run, installed by the program's entry or a test.
Application& app();
void installApplication(Application* application);

}  // namespace forms
