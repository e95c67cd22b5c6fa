// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/x11/ProgramLauncher.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>

#include "platform/x11/ArgumentSplit.h"
#include "text/Text.h"

// Starts programs directly from a list of words and keeps their process ids until they are
// collected. A command line first becomes words, then spawn collects ended children, starts the
// new one with clean signal settings and turns a failure into a Windows error code. children_
// links the two halves: spawn appends to it and reapEnded removes from it.
extern char** environ;

namespace desktop::x11 {
namespace {

constexpr std::uint32_t kStarted = 33;

// The regular file test matters because directories commonly pass the execute check too.
bool isExecutableFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         ::access(path.c_str(), X_OK) == 0;
}

std::uint32_t windowsErrorFor(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return 2;  // ERROR_FILE_NOT_FOUND
    case EACCES:
    case EPERM:
      return 5;  // ERROR_ACCESS_DENIED
    case ENOEXEC:
      return 11;  // ERROR_BAD_FORMAT
    case ENOMEM:
    case EAGAIN:
      return 8;  // ERROR_NOT_ENOUGH_MEMORY
    default:
      return 31;  // ERROR_GEN_FAILURE
  }
}

// Cuts at either kind of slash, so "C:\Windows\sndvol32.exe" gives "sndvol32.exe".
std::string baseName(const std::string& path) {
  auto slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::vector<std::string> wordsToRun(const std::string& commandLine) {
  std::vector<std::string> words;
  // Tried before splitting, or a path such as "/opt/My Game/run" would break at its blank.
  if (isExecutableFile(commandLine))
    words.push_back(commandLine);
  else
    words = splitCommandLine(commandLine);
  if (!words.empty() && text::equalIgnoringCase(baseName(words[0]), "sndvol32.exe"))
    words[0] = "pavucontrol";
  return words;
}

std::uint32_t ProgramLauncher::start(const std::string& commandLine) {
  return spawn(wordsToRun(commandLine));
}

std::uint32_t ProgramLauncher::spawn(const std::vector<std::string>& words) {
  reapEnded();
  if (words.empty() || words[0].empty()) return 2;
  std::vector<char*> argv;
  // argv points into `words`, which must stay unchanged until the spawn returns.
  for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);

  // The program starts with default signal handling and nothing blocked,
  // whatever this process has set up for itself.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGCHLD, SIGPIPE}) sigaddset(&defaults, sig);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  // Without these flags the mask and the defaults set above would be ignored.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t pid = 0;
  // Searches PATH when the name has no slash. The error is the return value, not errno.
  int error = posix_spawnp(&pid, argv[0], nullptr, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  if (error != 0) return windowsErrorFor(error);
  children_.push_back(pid);
  return kStarted;
}

std::vector<pid_t> ProgramLauncher::reapEnded() {
  std::vector<pid_t> collected;
  children_.erase(std::remove_if(children_.begin(), children_.end(),
                                 [&collected](pid_t pid) {
                                   int status;
                                   // Zero means still running. An error, such as a pid that is no
                                   // longer our child, drops the entry as well.
                                   if (::waitpid(pid, &status, WNOHANG) == 0)
                                     return false;
                                   collected.push_back(pid);
                                   return true;
                                 }),
                  children_.end());
  // Called after the erase, since the listener may come back into reapEnded.
  if (onCollected && !collected.empty()) onCollected(collected);
  return collected;
}

}  // namespace desktop::x11
