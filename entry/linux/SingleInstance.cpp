// SPDX-License-Identifier: GPL-3.0-or-later
#include "SingleInstance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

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

// A hand-over is the encoded argument list; the receiver answers one byte.
constexpr std::size_t kMaxMessage = 1 << 20;
constexpr char kTaken = '1';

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

// Reads until the sender closes its side, at most `limit` bytes and until
// `deadline`.
bool readAll(int fd, std::string& into, Clock::time_point deadline) {
  char buffer[4096];
  while (true) {
    ssize_t count = ::read(fd, buffer, sizeof buffer);
    if (count == 0) return true;
    if (count > 0) {
      into.append(buffer, std::size_t(count));
      if (into.size() > kMaxMessage) return false;
      continue;
    }
    if (errno == EINTR) continue;
    if (errno != EAGAIN) return false;
    auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    pollfd ready{fd, POLLIN, 0};
    if (left.count() <= 0 || ::poll(&ready, 1, int(left.count())) <= 0) return false;
  }
}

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
  ::unlink(socketPath_.c_str());
  ::close(listening_);
  ::close(lock_);
}

std::optional<std::vector<std::string>> SingleInstance::accept() {
  int connection = ::accept4(listening_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
  if (connection < 0) return std::nullopt;
  ucred peer{};
  socklen_t size = sizeof peer;
  std::optional<std::vector<std::string>> arguments;
  std::string message;
  if (::getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
      peer.uid == ::getuid() && readAll(connection, message, Clock::now() + 1s))
    arguments = DecodeArguments(message);
  if (arguments) {
    [[maybe_unused]] ssize_t sent = ::send(connection, &kTaken, 1, MSG_NOSIGNAL);
  }
  ::close(connection);
  return arguments;
}

bool handOver(const std::string& display, const std::vector<std::string>& arguments,
              std::string& error) {
  try {
    Place place(display);
    sockaddr_un address = place.address();
    const std::string message = EncodeArguments(arguments);
    // The first instance may hold the lock a moment before it listens.
    int fd = -1;
    for (auto deadline = Clock::now() + 3s;; std::this_thread::sleep_for(50ms)) {
      fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
      if (fd < 0) throw std::runtime_error(systemError("socket"));
      if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
        break;
      ::close(fd);
      if (Clock::now() >= deadline)
        throw std::runtime_error(systemError("cannot reach it in " + place.folder));
    }
    bool sent = true;
    for (std::size_t at = 0; sent && at < message.size();) {
      // No SIGPIPE should the first instance close early: this runs before
      // any handler is in place.
      ssize_t count = ::send(fd, message.data() + at, message.size() - at, MSG_NOSIGNAL);
      if (count > 0)
        at += std::size_t(count);
      else if (errno != EINTR)
        sent = false;
    }
    ::shutdown(fd, SHUT_WR);
    char answer = 0;
    pollfd ready{fd, POLLIN, 0};
    bool taken = sent && ::poll(&ready, 1, 5000) == 1 && ::read(fd, &answer, 1) == 1 &&
                 answer == kTaken;
    ::close(fd);
    if (!taken) throw std::runtime_error("it did not answer");
    return true;
  } catch (const std::runtime_error& failure) {
    error = std::string("another Quirvenc runs on this display, but ") + failure.what();
    return false;
  }
}

}  // namespace quirvenc::linux_entry
