// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/x11/KeyGuardian.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bitset>
#include <cerrno>
#include <csignal>
#include <ctime>

namespace desktop::x11 {
namespace {

// Messages are two bytes, keycode then 1 (down) or 0 (up); a pipe write of
// that size is atomic, so concurrent writers never interleave them.
constexpr int kMessageSize = 2;

volatile sig_atomic_t parentDied = 0;
void onParentDeath(int) {
  parentDied = 1;
}

void sleepMs(long ms) {
  timespec pause{ms / 1000, (ms % 1000) * 1000000};
  while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
  }
}

class HeldKeys {
 public:
  // Takes what arrived; false at the end of the pipe or on a read error.
  bool read(int fd) {
    unsigned char buffer[256];
    ssize_t count = ::read(fd, buffer, sizeof buffer);
    if (count < 0) return errno == EINTR || errno == EAGAIN;
    if (count == 0) return false;
    for (ssize_t i = 0; i < count; ++i) {
      pending_[filled_++] = buffer[i];
      if (filled_ == kMessageSize) {
        down_.set(pending_[0], pending_[1] != 0);
        filled_ = 0;
      }
    }
    return true;
  }
  bool any() const { return down_.any(); }

  // Sends the release of every key still known as down. The parent's last
  // requests may still wait unread in the server behind ours (it died right
  // after sending them), so the server's key map is read again a little
  // later and whatever of ours is down again goes up once more.
  void releaseAll(Display* display) {
    if (!display || !down_.any()) return;
    for (int code = 8; code < 256; ++code)
      if (down_[code]) XTestFakeKeyEvent(display, unsigned(code), False, CurrentTime);
    XSync(display, False);
    for (long delay : {50L, 200L}) {
      sleepMs(delay);
      char keymap[32] = {};
      XQueryKeymap(display, keymap);
      bool sent = false;
      for (int code = 8; code < 256; ++code)
        if (down_[code] && (keymap[code / 8] >> (code % 8) & 1)) {
          XTestFakeKeyEvent(display, unsigned(code), False, CurrentTime);
          sent = true;
        }
      if (sent) XSync(display, False);
    }
  }

 private:
  std::bitset<256> down_;
  unsigned char pending_[kMessageSize] = {};
  int filled_ = 0;
};

// The guardian's whole life, in the forked child.
[[noreturn]] void guard(int readFd, pid_t parent, const char* displayName) {
  // A session of its own: the terminal's Ctrl+C, Ctrl+Z and hang-up reach
  // Quirvenc, which releases its keys itself, and never stop the guardian.
  ::setsid();
  ::prctl(PR_SET_NAME, "quirvenc-guard");
  // Nothing of the parent's but the pipe: no terminal, no game output pipe,
  // no listening socket kept open by us.
  if (::dup2(readFd, 3) < 0) ::_exit(1);
  readFd = 3;
  ::close_range(4, ~0U, 0);
  int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  for (int fd = 0; fd <= 2; ++fd) ::dup2(null, fd);
  ::close(null);
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGCHLD})
    std::signal(sig, SIG_DFL);
  std::signal(SIGPIPE, SIG_IGN);

  // The parent's end as a signal too, in case the pipe's write end was ever
  // inherited by another process.
  sigset_t usr1, waiting;
  sigemptyset(&usr1);
  sigaddset(&usr1, SIGUSR1);
  sigprocmask(SIG_BLOCK, &usr1, &waiting);
  sigdelset(&waiting, SIGUSR1);
  struct sigaction action {};
  action.sa_handler = onParentDeath;
  sigaction(SIGUSR1, &action, nullptr);
  ::prctl(PR_SET_PDEATHSIG, SIGUSR1);
  if (::getppid() != parent) parentDied = 1;

  Display* display = XOpenDisplay(displayName);
  HeldKeys held;
  pollfd input{readFd, POLLIN, 0};
  while (!parentDied) {
    int ready = ::ppoll(&input, 1, nullptr, &waiting);
    if (ready < 0 && errno != EINTR) break;
    if (ready > 0 && !held.read(readFd)) break;
  }
  // Whatever the parent wrote before it died is still in the pipe.
  ::fcntl(readFd, F_SETFL, O_NONBLOCK);
  while (held.read(readFd) && ::poll(&input, 1, 0) > 0) {
  }
  held.releaseAll(display);
  if (display) XCloseDisplay(display);
  ::_exit(0);
}

}  // namespace

std::unique_ptr<KeyGuardian> KeyGuardian::start(const char* displayName) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return nullptr;
  pid_t parent = ::getpid();
  pid_t pid = ::fork();
  if (pid < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return nullptr;
  }
  if (pid == 0) {
    ::close(fds[1]);
    guard(fds[0], parent, displayName);
  }
  ::close(fds[0]);
  // The key path never waits for the guardian.
  ::fcntl(fds[1], F_SETFL, O_NONBLOCK);
  return std::unique_ptr<KeyGuardian>(new KeyGuardian(pid, fds[1]));
}

KeyGuardian::~KeyGuardian() {
  ::close(writeFd_);
  // Nothing is held at a normal end, so the guardian leaves at once; one
  // that releases keys takes a quarter of a second.
  for (int waited = 0; waited < 2000; waited += 5) {
    if (::waitpid(pid_, nullptr, WNOHANG) != 0) return;
    sleepMs(5);
  }
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, nullptr, 0);
}

void KeyGuardian::tell(std::uint8_t keycode, bool down) {
  const unsigned char message[kMessageSize] = {keycode, static_cast<unsigned char>(down)};
  // A full pipe (a guardian that stopped reading) or a guardian gone: the
  // key event itself must still go out, so the result is not waited for.
  [[maybe_unused]] ssize_t written = ::write(writeFd_, message, sizeof message);
}

}  // namespace desktop::x11
