// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/x11/KeyGuardian.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <vector>

#include "platform/x11/FdWatcher.h"

// Finds the guardian program, runs it as a child process on one end of a socket pair, and ties its
// life to a SocketLink. The Keeper calls startOne() when it wants a guardian and owns the link it
// gets; the link in turn enters itself in the KeyGuardian's live_ and pid_ and takes itself out
// when it stops. With a watcher set, the end of the guardian's socket leads to guardianEnded().
// stopWatching() has to come before the watcher goes away, since both the KeyGuardian and its link
// keep a pointer to it.
extern char** environ;

namespace desktop::x11 {
namespace {

constexpr const char* kProgramName = "keyguard";
#ifndef QUIRVENC_KEYGUARD_FROM_BIN
#error "QUIRVENC_KEYGUARD_FROM_BIN must name the guardian's folder from quirvenc's"
#endif
// The guardian reads its socket as this descriptor.
constexpr int kGuardFd = 3;

// The regular-file test matters because a folder can pass access() with X_OK.
bool isExecutable(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         ::access(path.c_str(), X_OK) == 0;
}

void sleepMs(long ms) {
  // tv_nsec must stay below one second, so 1500 ms becomes 1 s and 500000000 ns. An interrupted
  // nanosleep() writes the remaining time back into `pause`, and the loop sleeps only that.
  timespec pause{ms / 1000, (ms % 1000) * 1000000};
  while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
  }
}

// Collects the guardian, killing it after `patienceMs`.
void collect(pid_t pid, int patienceMs) {
  // waitpid() gives 0 while the child still runs; any other result means it is collected or cannot
  // be waited for. A patience of 2000 allows 400 looks 5 ms apart, and 0 goes straight to the
  // kill.
  for (int waited = 0; waited < patienceMs; waited += 5) {
    if (::waitpid(pid, nullptr, WNOHANG) != 0) return;
    sleepMs(5);
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
}

}  // namespace

std::string keyGuardProgramFor(const std::string& self) {
  const auto slash = self.rfind('/');
  // "/opt/app/bin/prog" gives "/opt/app/bin", so "/opt/app/bin/keyguard" is tried first. A name
  // without a slash is looked up from the current folder.
  const std::string folder = slash == std::string::npos ? "." : self.substr(0, slash);
  for (const std::string& candidate :
       {folder + "/" + kProgramName,
        folder + "/" QUIRVENC_KEYGUARD_FROM_BIN "/" + kProgramName})
    if (isExecutable(candidate)) return candidate;
  return {};
}

std::string keyGuardProgram(const char* argv0) {
  std::vector<char> path(4096);
  const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size() - 1);
  // readlink() adds no terminator, so the string is built from the length it returns.
  if (length > 0)
    return keyGuardProgramFor(std::string(path.data(), std::size_t(length)));
  // Without a slash the name was found through PATH and tells nothing about the folder.
  if (argv0 && std::strchr(argv0, '/')) return keyGuardProgramFor(argv0);
  return {};
}

// Quirvenc's end of one guardian's socket.
class KeyGuardian::SocketLink : public keyguard::Link {
 public:
  SocketLink(KeyGuardian& owner, pid_t pid, int fd) : owner_(owner), pid_(pid), fd_(fd) {
    owner_.live_ = this;
    owner_.pid_ = pid;
    if (owner_.watcher_) watch(*owner_.watcher_);
  }
  ~SocketLink() override {
    if (fd_ >= 0) {
      // The closed socket is what tells the guardian to leave, so it comes before the wait. After
      // discard() fd_ is -1 and none of this runs again.
      stop();
      // Nothing is held at a normal end, so the guardian leaves at once; one
      // that releases keys takes a quarter of a second.
      collect(pid_, 2000);
    }
  }
  bool send(const unsigned char* bytes, std::size_t count) override {
    ssize_t written;
    // A guardian that has died gives an error here instead of a SIGPIPE, and a full socket buffer
    // gives a failure instead of holding up the key event.
    do written = ::send(fd_, bytes, count, MSG_NOSIGNAL | MSG_DONTWAIT);
    while (written < 0 && errno == EINTR);
    // A partial write counts as failure, as the stream would break off in the middle of the bytes.
    return written == ssize_t(count);
  }
  void discard() override {
    ::kill(pid_, SIGKILL);
    // The socket is closed only after the kill, so that the guardian does not take its end for the
    // end of Quirvenc and release keys still in use.
    stop();
    collect(pid_, 0);
  }
  // The guardian never writes: its end readable means it has closed.
  void watch(FdWatcher& watcher) {
    watcher_ = &watcher;
    // The callback holds the owner and not this link, so it does not depend on the link living
    // through guardianEnded().
    KeyGuardian& owner = owner_;
    watcher.watch(fd_, FdWatcher::Direction::Read,
                  [&owner] { owner.keeper_->guardianEnded(); });
  }
  void unwatch() {
    if (watcher_) watcher_->unwatch(fd_);
    watcher_ = nullptr;
  }

 private:
  void stop() {
    unwatch();
    ::close(fd_);
    fd_ = -1;
    // A newer link may have entered itself already; its entry must stay.
    if (owner_.live_ == this) {
      owner_.live_ = nullptr;
      owner_.pid_ = 0;
    }
  }

  KeyGuardian& owner_;
  FdWatcher* watcher_ = nullptr;
  pid_t pid_;
  int fd_;
};

KeyGuardian::KeyGuardian(std::string program, std::string displayName,
                         std::function<void()> lost)
    : program_(std::move(program)), displayName_(std::move(displayName)) {
  keeper_ =
      std::make_unique<keyguard::Keeper>([this] { return startOne(); }, std::move(lost));
}

KeyGuardian::~KeyGuardian() {
  // The link's destructor writes live_ and pid_, so the Keeper goes while these members still
  // exist.
  keeper_.reset();
}

void KeyGuardian::watchWith(FdWatcher& watcher) {
  watcher_ = &watcher;
  if (live_) live_->watch(watcher);
}

void KeyGuardian::stopWatching() {
  if (live_) live_->unwatch();
  watcher_ = nullptr;
}

std::unique_ptr<keyguard::Link> KeyGuardian::startOne() {
  if (program_.empty()) return nullptr;
  int fds[2];
  // Both ends close on exec, and the guardian keeps only its copy on kGuardFd. If it inherited
  // Quirvenc's end as well, its socket would never end.
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) return nullptr;
  // The guardian gets its end as descriptor 3 and /dev/null for the rest;
  // a session of its own, so that the terminal's Ctrl+C, Ctrl+Z and hang-up
  // reach Quirvenc, which releases its keys itself, and never the guardian.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Copied before 0 to 2 are opened: if Quirvenc ran with those closed, the socket may itself have
  // one of these numbers and would be overwritten.
  posix_spawn_file_actions_adddup2(&actions, fds[1], kGuardFd);
  for (int fd = 0; fd <= 2; ++fd)
    posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", O_RDWR, 0);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none, defaults;
  // Blocked and ignored signals pass on to a child, so it is started with none blocked and all at
  // their defaults.
  sigemptyset(&none);
  sigfillset(&defaults);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(
      &attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  std::vector<std::string> words{program_};
  if (!displayName_.empty()) words.insert(words.end(), {"--display", displayName_});
  std::vector<char*> argv;
  // argv points into `words`, which therefore has to be complete here and outlive the spawn.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int error =
      ::posix_spawn(&pid, program_.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  ::close(fds[1]);
  // Quirvenc's copy of the guardian's end is closed by now in either case; while it stayed open,
  // the guardian's exit would not show on fds[0].
  if (error != 0) {
    ::close(fds[0]);
    return nullptr;
  }
  return std::make_unique<SocketLink>(*this, pid, fds[0]);
}

}  // namespace desktop::x11
