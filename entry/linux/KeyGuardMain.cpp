// SPDX-License-Identifier: GPL-3.0-or-later
// keyguard: releases the keys Quirvenc holds down, and attaches again the
// input devices it holds floated, once Quirvenc's process has ended,
// however it ended. Quirvenc starts it with its end of a socket as
// descriptor 3 and tells it of every key event and device there (see
// platform/KeyGuardMessages.h); the socket's end is Quirvenc's end.
//
//   keyguard [--display NAME]      (started by Quirvenc, not by hand)
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include "entry/linux/DeviceReattach.h"
#include "platform/KeyGuardMessages.h"
#include "platform/x11/CloseDescriptors.h"

namespace {

constexpr int kLinkFd = 3;
// How long a display that will not open is tried again when keys must go
// up (a server busy with a full client table, a moment of no sockets).
constexpr long kDisplayRetryMs = 10000, kDisplayRetryStepMs = 100;

void sleepMs(long ms) {
  timespec pause{ms / 1000, (ms % 1000) * 1000000};
  while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
  }
}

// Reads the socket to its end: Quirvenc's process has gone (or closed it
// at its normal end). What it wrote before is all there.
void readUntilQuirvencEnds(desktop::keyguard::HeldKeys& held) {
  unsigned char buffer[256];
  pollfd input{kLinkFd, POLLIN, 0};
  for (;;) {
    if (::poll(&input, 1, -1) < 0 && errno != EINTR) return;
    const ssize_t count = ::read(kLinkFd, buffer, sizeof buffer);
    if (count == 0) return;
    if (count < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return;
    }
    held.take(buffer, std::size_t(count));
  }
}

Display* openDisplay(const char* name) {
  for (long waited = 0;; waited += kDisplayRetryStepMs) {
    if (Display* display = XOpenDisplay(name)) return display;
    if (waited >= kDisplayRetryMs) return nullptr;
    sleepMs(kDisplayRetryStepMs);
  }
}

// Sends the release of every key still known as down and attaches every
// device still floated. Quirvenc's last requests may still wait unread in
// the server behind ours (it died right after sending them), so the
// server's key map and devices are read again a little later and whatever
// of ours is down or floating again is put back once more.
void putBack(Display* display, const desktop::keyguard::HeldKeys& held) {
  const std::vector<std::uint8_t> keys = held.down();
  std::vector<desktop::keyguard::FloatedDevice> devices;
  if (!held.floated().empty() && quirvenc::linux_entry::canAttachDevices(display))
    devices = held.floated();
  for (std::uint8_t code : keys) XTestFakeKeyEvent(display, code, False, CurrentTime);
  quirvenc::linux_entry::attachFloating(display, devices);
  XSync(display, False);
  for (long delay : {50L, 200L}) {
    sleepMs(delay);
    char keymap[32] = {};
    XQueryKeymap(display, keymap);
    bool sent = false;
    for (std::uint8_t code : keys)
      if (keymap[code / 8] >> (code % 8) & 1) {
        XTestFakeKeyEvent(display, code, False, CurrentTime);
        sent = true;
      }
    if (sent) XSync(display, False);
    quirvenc::linux_entry::attachFloating(display, devices);
  }
}

// A device that went away in the meantime is no fault of ours.
int ignoreXError(Display*, XErrorEvent*) {
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const char* displayName = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--display") == 0 && i + 1 < argc) {
      displayName = argv[++i];
    } else {
      std::fprintf(stderr, "keyguard: unknown argument %s\n", argv[i]);
      return 2;
    }
  }
  // Nothing of Quirvenc's but the socket: no game output pipe, no
  // listening socket kept open by us.
  desktop::x11::closeDescriptorsFrom(kLinkFd + 1);
  ::signal(SIGPIPE, SIG_IGN);
  desktop::keyguard::HeldKeys held;
  readUntilQuirvencEnds(held);
  if (!held.any() && held.floated().empty()) return 0;
  Display* display = openDisplay(displayName);
  if (!display) {
    std::fprintf(stderr,
                 "keyguard: cannot open the display to give back keys and devices\n");
    return 1;
  }
  XSetErrorHandler(ignoreXError);
  putBack(display, held);
  XCloseDisplay(display);
  return 0;
}
