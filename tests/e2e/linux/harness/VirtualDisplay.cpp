// SPDX-License-Identifier: GPL-3.0-or-later
#include "VirtualDisplay.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

#include "RequiredPrograms.h"

namespace e2e {
namespace {

// Brings up a private desktop and gives tests the variables that reach it. The constructor first
// makes a temporary folder, because the start steps put their logs there, then starts either the
// mutter session or Xvfb, with openbox on top if asked. startXvfb() must come before
// startWindowManager(), which passes the display name found there to openbox. The timeout below
// bounds each wait for a program.
const auto kStartTimeout = std::chrono::seconds(30);

}  // namespace

VirtualDisplay::VirtualDisplay(Desktop desktop) {
  char folder[] = "/tmp/quirvenc-display.XXXXXX";
  if (!::mkdtemp(folder)) throw std::runtime_error("mkdtemp");
  folder_ = folder;
  if (desktop == Desktop::HeadlessMutter) {
    startMutter();
    return;
  }
  startXvfb();
  if (desktop == Desktop::Openbox) startWindowManager();
}

std::map<std::string, std::string> VirtualDisplay::environment() const {
  std::map<std::string, std::string> variables{{"DISPLAY", name_}};
  if (!waylandSocket_.empty()) variables["WAYLAND_DISPLAY"] = waylandSocket_;
  return variables;
}

void VirtualDisplay::startXvfb() {
  requirePrograms({{"Xvfb", "xvfb"}});
  int fds[2];
  if (::pipe(fds) != 0) throw std::runtime_error("pipe");
  // -displayfd: the server picks a free display and writes its number once
  // it accepts clients.
  server_ = Process({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                     "1280x1024x24", "-nolisten", "tcp", "-noreset"},
                    {}, folder_ + "/xvfb.log");
  ::close(fds[1]);
  // Reading stops at the newline, so "42\n" gives ":42". Poll also wakes when the pipe's last
  // write end closes; read then returns 0 and the loop ends without waiting out the timeout.
  std::string number;
  pollfd ready{fds[0], POLLIN, 0};
  char c;
  while (::poll(&ready, 1, int(kStartTimeout.count() * 1000)) == 1 &&
         ::read(fds[0], &c, 1) == 1 && c != '\n')
    number += c;
  ::close(fds[0]);
  if (number.empty())
    throw std::runtime_error("Xvfb did not start; see " + folder_ + "/xvfb.log");
  name_ = ":" + number;
}

// Openbox runs its start-up command once it is running: from then on it
// manages every window mapped.
void VirtualDisplay::startWindowManager() {
  requirePrograms({{"openbox", "openbox"}});
  std::string ready = folder_ + "/openbox-ready";
  windowManager_ = Process({"openbox", "--sm-disable", "--startup", "touch " + ready},
                           {{"DISPLAY", name_}}, folder_ + "/openbox.log");
  // An openbox that exits also ends the wait, so a failed start is noticed at once; the stat after
  // it tells the two outcomes apart.
  bool started = waitUntil(
      [&] {
        struct stat info {};
        return ::stat(ready.c_str(), &info) == 0 || !windowManager_.running();
      },
      kStartTimeout);
  struct stat info {};
  if (!started || ::stat(ready.c_str(), &info) != 0)
    throw std::runtime_error("openbox did not start on " + name_ + "; see " + folder_ +
                             "/openbox.log");
}

VirtualDisplay::~VirtualDisplay() {
  // Clients stop before what they depend on: the window manager, then the server, then the bus.
  windowManager_.stop();
  server_.stop();
  bus_.stop();
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

}  // namespace e2e
