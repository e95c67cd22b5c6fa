// SPDX-License-Identifier: GPL-3.0-or-later
// quirvenc: the Linux build's entry. Qt 6 Widgets realizes the forms, X11
// carries the desktop services (XTest keys, EWMH activation, ALSA capture).
// Every way out releases the keys Quirvenc holds down: the menu and the close
// box through the program's own exit, SIGINT/SIGTERM/SIGHUP/SIGQUIT here
// (and SIGTSTP before the process stops), a lost X connection in the desktop
// services, and any other end, SIGKILL included, through the key guardian.
#include <signal.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <vector>

#include "DesktopIdentity.h"
#include "DisplayCheck.h"
#include "InfoOptions.h"
#include "KeyGuardNotice.h"
#include "ProgramPath.h"
#include "SignalPipe.h"
#include "SingleInstance.h"
#include "WaylandNotice.h"
#include "app/HandedOverStart.h"
#include "app/Quirvenc.h"
#include "app/UnitQuirvenc.h"
#include "forms/Application.h"
#include "forms/ApplicationWindows.h"
#include "forms/qt/QtBackend.h"
#include "forms/qt/QtFdWatcher.h"
#include "platform/x11/KeyGuardian.h"
#include "platform/x11/X11Desktop.h"

namespace {

// A first argument names the game when it is an executable file given by a
// path: a bare name was looked up on PATH before (a file of that name in the
// current folder is not what a shell would run).
bool namesExecutableFile(const std::string& path) {
  return path.find('/') != std::string::npos &&
         quirvenc::linux_entry::isExecutableFile(path);
}

// The second start's exit: 0 when the running Quirvenc took the request,
// 1 with a message when it did not or could not start the game.
int endSecondStart(quirvenc::linux_entry::HandOverResult result, const std::string& error,
                   const std::vector<std::string>& arguments) {
  using quirvenc::linux_entry::HandOverResult;
  const std::string game = arguments.empty() ? "" : arguments.front();
  switch (result) {
    case HandOverResult::Taken:
      return 0;
    case HandOverResult::Waiting:
      std::fprintf(
          stderr,
          "quirvenc: handed to the Quirvenc already running, which takes it once "
          "its open dialog closes\n");
      return 0;
    case HandOverResult::NotStarted:
      std::fprintf(stderr, "quirvenc: the Quirvenc already running could not start %s\n",
                   game.c_str());
      return 1;
    case HandOverResult::NoAnswer:
      break;
  }
  std::fprintf(stderr, "quirvenc: %s\n", error.c_str());
  return 1;
}

// A signal that ends the program: let go of every key, then end as the
// signal would have ended it.
[[noreturn]] void endBySignal(desktop::x11::X11Desktop& desktop, int signal) {
  desktop.releaseHeldKeys();
  std::signal(signal, SIG_DFL);
  std::raise(signal);
  std::_Exit(128 + signal);
}

// Ctrl+Z (SIGTSTP): the held key goes up first, as Para would release it,
// then the process stops as the signal would stop it. After SIGCONT the
// scan goes on with nothing held.
void stopBySignal(desktop::x11::X11Desktop& desktop, int signal) {
  if (FormPrincipal && FormPrincipal->TeclaPremuda != 0)
    FormPrincipal->SpeedButtonParaClick(FormPrincipal);
  desktop.releaseHeldKeys();
  quirvenc::linux_entry::SignalPipe::stopAsDefault(signal);
}

// Qt settings made through the environment for Quirvenc alone: read while
// QApplication starts, then taken away again so that the games we start do
// not inherit them. A value the user set stays as it is.
class QtSettingsForUs {
 public:
  void set(const char* name, const char* value) {
    if (std::getenv(name)) return;
    setenv(name, value, 0);
    ours_.push_back(name);
  }
  void forget() {
    for (const char* name : ours_) unsetenv(name);
    ours_.clear();
  }

 private:
  std::vector<const char*> ours_;
};

}  // namespace

// Writing to an X connection the server has dropped raises SIGPIPE, whose
// default action ends the process on the spot, before any key is released.
// With a handler the write fails instead, the lost connection is noticed and
// the exit path lets go of the keys. A handler (not SIG_IGN) is not inherited
// by the games we start.
void ignoreBrokenPipe(int) {}

int main(int argc, char** argv) {
  if (auto status = quirvenc::linux_entry::answerInfoOption(argc, argv)) return *status;
  // The bytes as given, whatever the locale's encoding; the game as the file
  // a shell would run, so that a Quirvenc started elsewhere runs it too.
  const std::vector<std::string> arguments =
      quirvenc::linux_entry::withProgramResolved({argv + 1, argv + argc});
  if (!arguments.empty() && !arguments.front().empty() && arguments.front()[0] != '-' &&
      arguments.front().find('/') == std::string::npos)
    std::fprintf(stderr, "quirvenc: %s: no such program on PATH\n", argv[1]);
  // One Quirvenc per user and display: a later start hands its arguments to
  // the first and ends.
  std::unique_ptr<quirvenc::linux_entry::SingleInstance> instance;
  if (const char* display = std::getenv("DISPLAY"); display && *display) {
    try {
      instance = quirvenc::linux_entry::SingleInstance::claim(display);
      if (!instance) {
        std::string error;
        auto result = quirvenc::linux_entry::handOver(display, arguments, error);
        return endSecondStart(result, error, arguments);
      }
    } catch (const std::runtime_error& error) {
      std::fprintf(stderr, "quirvenc: %s; going on without the one-instance check\n",
                   error.what());
    }
  }
  // Then the process that releases our keys should this one end without
  // doing so itself.
  quirvenc::linux_entry::KeyGuardNotice guardNotice;
  desktop::x11::KeyGuardian guardian(desktop::x11::keyGuardProgram(argv[0]), {},
                                     guardNotice.reporter());
  struct sigaction brokenPipe {};
  brokenPipe.sa_handler = ignoreBrokenPipe;
  sigemptyset(&brokenPipe.sa_mask);
  sigaction(SIGPIPE, &brokenPipe, nullptr);
  QtSettingsForUs qtSettings;
  // Window layouts are in pixels; X11 also under XWayland.
  qtSettings.set("QT_QPA_PLATFORM", "xcb");
  qtSettings.set("QT_ENABLE_HIGHDPI_SCALING", "0");
  // Qt's own event loop rather than GLib's: the window thread wakes a dozen
  // times a second with the sound switch on, and each turn costs less.
  qtSettings.set("QT_NO_GLIB", "1");
  if (const std::string missing = quirvenc::linux_entry::missingDisplay();
      !missing.empty()) {
    std::fprintf(stderr, "quirvenc: %s\n", missing.c_str());
    return 1;
  }
  // Qt sees only the program's name: every argument (-geometry, -display,
  // -style... included) belongs to the game's command line.
  int qtArgc = 1;
  char* qtArgv[] = {argv[0], nullptr};
  QApplication application(qtArgc, qtArgv);
  qtSettings.forget();
  QApplication::setQuitOnLastWindowClosed(false);
  // A steady text cursor: a blinking one repaints twice a second for as
  // long as the window is active, all through the scan.
  QApplication::setCursorFlashTime(0);
  quirvenc::linux_entry::identifyToTheDesktop();

  forms::qt::QtFdWatcher watcher;
  forms::qt::QtBackend backend;
  quirvenc::linux_entry::armWaylandNotice(backend);
  guardNotice.arm(backend);
  forms::Application forms(backend);
  forms::ApplicationWindows ownWindows(forms);
  std::unique_ptr<desktop::x11::X11Desktop> desktop;
  try {
    desktop = std::make_unique<desktop::x11::X11Desktop>(nullptr, watcher, ownWindows);
  } catch (const std::runtime_error& error) {
    std::fprintf(stderr, "quirvenc: %s\n", error.what());
    return 1;
  }
  desktop->shareKeysWith(&guardian);
  guardian.watchWith(watcher);

  quirvenc::linux_entry::SignalPipe signalPipe(
      {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGCHLD});
  watcher.watch(signalPipe.readFd(), desktop::x11::FdWatcher::Direction::Read, [&] {
    while (int signal = signalPipe.next()) {
      if (signal == SIGCHLD)
        desktop->reapChildren();
      else if (signal == SIGTSTP)
        stopBySignal(*desktop, signal);
      else
        endBySignal(*desktop, signal);
    }
  });

  quirvenc::CommandLineRule rule;
  rule.keepCase = true;
  rule.isExecutableFile = namesExecutableFile;
  if (instance)
    instance->listen(watcher, [&rule](std::vector<std::string> handed,
                                      quirvenc::AnswerHandOver answer) {
      quirvenc::TakeHandedOverStart(std::move(handed), rule, std::move(answer));
    });

  forms::installApplication(&forms);
  desktop::InstallDesktop(desktop.get());

  int result = quirvenc::RunQuirvenc(arguments, rule);

  desktop->releaseHeldKeys();
  forms.destroyForms();
  watcher.unwatch(signalPipe.readFd());
  guardian.stopWatching();
  if (instance) instance->stopListening();
  desktop::InstallDesktop(nullptr);
  forms::installApplication(nullptr);
  return result;
}
