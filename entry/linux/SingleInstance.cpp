// SPDX-License-Identifier: GPL-3.0-or-later
#include "SingleInstance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>

#include "app/HandedOverStart.h"

namespace quirvenc::linux_entry {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// A hand-over is the encoded argument list; the receiver answers one byte
// (a HandOverAnswer).
constexpr std::size_t kMaxMessage = 1 << 20;
// Connections still being read: past this many the oldest goes, and one
// silent for longer than kSilentLimit goes when another arrives.
constexpr std::size_t kMaxIncoming = 8;
constexpr auto kSilentLimit = 10s;
// The later start's deadlines: to reach the first, to send, and to hear
// the answer, which comes after the first has closed its game and tried
// the launch (up to a second or two).
constexpr auto kConnectTime = 3s;
constexpr auto kSendTime = 3s;
constexpr auto kAnswerTime = 15s;

int millisecondsLeft(Clock::time_point deadline) {
  auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now())
          .count();
  return left > 0 ? int(left) : 0;
}

std::string systemError(const std::string& what) {
  return what + ": " + std::strerror(errno);
}

// A folder only this user can reach: $XDG_RUNTIME_DIR when it is one (the
// session makes it so), else /tmp/quirvenc-UID, made private.
std::string privateFolder() {
  struct stat info {};
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && runtime[0] == '/' && ::lstat(runtime, &info) == 0 &&
      S_ISDIR(info.st_mode) && info.st_uid == ::getuid())
    return runtime;
  std::string folder = "/tmp/quirvenc-" + std::to_string(::getuid());
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
    throw std::runtime_error(systemError("cannot make " + folder));
  if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) ||
      info.st_uid != ::getuid() || (info.st_mode & 077) != 0)
    throw std::runtime_error(folder + " is not a private folder of this user");
  return folder;
}

// The folder, open, with the names of the lock and the socket in it.
struct Place {
  explicit Place(const std::string& display) {
    folder = privateFolder();
    dirFd = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) throw std::runtime_error(systemError("cannot open " + folder));
    std::string key = displayKey(display);
    lockName = "quirvenc-" + key + ".lock";
    socketName = "quirvenc-" + key + ".socket";
  }
  ~Place() { ::close(dirFd); }
  Place(const Place&) = delete;
  Place& operator=(const Place&) = delete;

  // The socket's address; through the open folder when the full path is
  // longer than a socket address holds.
  sockaddr_un address() const {
    sockaddr_un result{};
    result.sun_family = AF_UNIX;
    std::string path = folder + "/" + socketName;
    if (path.size() >= sizeof result.sun_path)
      path = "/proc/self/fd/" + std::to_string(dirFd) + "/" + socketName;
    std::strncpy(result.sun_path, path.c_str(), sizeof result.sun_path - 1);
    return result;
  }

  std::string folder;
  int dirFd = -1;
  std::string lockName;
  std::string socketName;
};

}  // namespace

std::string displayKey(const std::string& display) {
  std::string key = display;
  auto colon = key.rfind(':');
  auto dot = key.find('.', colon == std::string::npos ? 0 : colon);
  if (colon != std::string::npos && dot != std::string::npos) key.erase(dot);
  for (char& c : key)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') c = '_';
  return key;
}

std::unique_ptr<SingleInstance> SingleInstance::claim(const std::string& display) {
  Place place(display);
  int lock = ::openat(place.dirFd, place.lockName.c_str(),
                      O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (lock < 0)
    throw std::runtime_error(systemError("cannot open the lock in " + place.folder));
  if (::flock(lock, LOCK_EX | LOCK_NB) != 0) {
    int error = errno;
    ::close(lock);
    if (error == EWOULDBLOCK) return nullptr;
    errno = error;
    throw std::runtime_error(systemError("cannot take the lock in " + place.folder));
  }
  // Holding the lock, any socket left here is a dead instance's.
  ::unlinkat(place.dirFd, place.socketName.c_str(), 0);
  int listening = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  sockaddr_un address = place.address();
  if (listening < 0 ||
      ::bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listening, 8) != 0) {
    std::string reason = systemError("cannot listen in " + place.folder);
    if (listening >= 0) ::close(listening);
    ::close(lock);
    throw std::runtime_error(reason);
  }
  return std::unique_ptr<SingleInstance>(
      new SingleInstance(lock, listening, place.folder + "/" + place.socketName));
}

SingleInstance::~SingleInstance() {
  for (const Incoming& in : incoming_) ::close(in.fd);
  ::unlink(socketPath_.c_str());
  ::close(listening_);
  ::close(lock_);
}

void SingleInstance::listen(desktop::x11::FdWatcher& watcher, Receiver receive) {
  watcher_ = &watcher;
  receive_ = std::move(receive);
  watcher.watch(listening_, desktop::x11::FdWatcher::Direction::Read,
                [this] { acceptWaiting(); });
}

void SingleInstance::stopListening() {
  if (!watcher_) return;
  while (!incoming_.empty()) drop(incoming_.front().fd);
  watcher_->unwatch(listening_);
  watcher_ = nullptr;
}

void SingleInstance::drop(int fd) {
  for (auto it = incoming_.begin(); it != incoming_.end(); ++it)
    if (it->fd == fd) {
      incoming_.erase(it);
      break;
    }
  if (watcher_) watcher_->unwatch(fd);
  ::close(fd);
}

void SingleInstance::acceptWaiting() {
  while (true) {
    int connection =
        ::accept4(listening_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (connection < 0) return;  // none left (EAGAIN), or a failure to skip
    ucred peer{};
    socklen_t size = sizeof peer;
    if (::getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 ||
        peer.uid != ::getuid()) {
      ::close(connection);
      continue;
    }
    const auto now = Clock::now();
    while (!incoming_.empty() && (incoming_.size() >= kMaxIncoming ||
                                  now - incoming_.front().since > kSilentLimit))
      drop(incoming_.front().fd);
    incoming_.push_back(Incoming{connection, {}, now});
    watcher_->watch(connection, desktop::x11::FdWatcher::Direction::Read,
                    [this, connection] { readFrom(connection); });
  }
}

void SingleInstance::readFrom(int fd) {
  auto it = std::find_if(incoming_.begin(), incoming_.end(),
                         [fd](const Incoming& in) { return in.fd == fd; });
  if (it == incoming_.end()) return;
  char buffer[4096];
  while (true) {
    ssize_t count = ::read(fd, buffer, sizeof buffer);
    if (count > 0) {
      it->bytes.append(buffer, std::size_t(count));
      if (it->bytes.size() > kMaxMessage) return drop(fd);
      continue;
    }
    if (count < 0 && errno == EINTR) continue;
    if (count < 0 && errno == EAGAIN) return;  // more to come
    break;                                     // the sender's end, or a failure
  }
  auto arguments = DecodeArguments(it->bytes);
  if (!arguments) return drop(fd);
  // The connection now belongs to the answer.
  incoming_.erase(it);
  watcher_->unwatch(fd);
  receive_(std::move(*arguments), [fd](HandOverAnswer answer) {
    const char byte = char(answer);
    [[maybe_unused]] ssize_t sent = ::send(fd, &byte, 1, MSG_NOSIGNAL);
    ::close(fd);
  });
}

HandOverResult handOver(const std::string& display,
                        const std::vector<std::string>& arguments, std::string& error) {
  int fd = -1;
  try {
    Place place(display);
    sockaddr_un address = place.address();
    const std::string message = EncodeArguments(arguments);
    // The first instance may hold the lock a moment before it listens.
    for (auto deadline = Clock::now() + kConnectTime;;
         std::this_thread::sleep_for(50ms)) {
      fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
      if (fd < 0) throw std::runtime_error(systemError("socket"));
      // A full backlog answers EAGAIN: try again until the deadline.
      if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
        break;
      ::close(fd);
      fd = -1;
      if (Clock::now() >= deadline)
        throw std::runtime_error(systemError("cannot reach it in " + place.folder));
    }
    const auto sendDeadline = Clock::now() + kSendTime;
    for (std::size_t at = 0; at < message.size();) {
      // No SIGPIPE should the first instance close early: this runs before
      // any handler is in place.
      ssize_t count = ::send(fd, message.data() + at, message.size() - at, MSG_NOSIGNAL);
      if (count > 0) {
        at += std::size_t(count);
      } else if (errno == EAGAIN) {
        pollfd ready{fd, POLLOUT, 0};
        if (::poll(&ready, 1, millisecondsLeft(sendDeadline)) <= 0)
          throw std::runtime_error("it did not take the request in time");
      } else if (errno != EINTR) {
        throw std::runtime_error(systemError("cannot send to it"));
      }
    }
    ::shutdown(fd, SHUT_WR);
    char answer = 0;
    pollfd ready{fd, POLLIN, 0};
    const auto answerDeadline = Clock::now() + kAnswerTime;
    int polled = 0;
    while ((polled = ::poll(&ready, 1, millisecondsLeft(answerDeadline))) < 0 &&
           errno == EINTR) {
    }
    const bool heard = polled == 1 && ::read(fd, &answer, 1) == 1;
    ::close(fd);
    fd = -1;
    if (heard && answer == char(HandOverAnswer::Taken)) return HandOverResult::Taken;
    if (heard && answer == char(HandOverAnswer::Waiting)) return HandOverResult::Waiting;
    if (heard && answer == char(HandOverAnswer::NotStarted))
      return HandOverResult::NotStarted;
    throw std::runtime_error("it did not answer");
  } catch (const std::runtime_error& failure) {
    if (fd >= 0) ::close(fd);
    error = std::string("another Quirvenc runs on this display, but ") + failure.what();
    return HandOverResult::NoAnswer;
  }
}

}  // namespace quirvenc::linux_entry
