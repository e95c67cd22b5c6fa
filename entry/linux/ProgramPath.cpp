// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgramPath.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace quirvenc::linux_entry {
namespace {

// Turns a command name into the file to start: withProgramResolved supplies this process's folder
// and PATH, and programPath walks the entries, building each candidate here.
std::string joined(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

std::string systemDefaultPath() {
  char buffer[256] = "";
  const std::size_t size = ::confstr(_CS_PATH, buffer, sizeof buffer);
  // confstr returns the size it needs, closing NUL included, or 0 on failure; a size above the
  // buffer's means a truncated list, so the fixed one is used.
  return size > 0 && size <= sizeof buffer ? buffer : "/bin:/usr/bin";
}

std::string currentFolder() {
  char buffer[PATH_MAX];
  return ::getcwd(buffer, sizeof buffer) ? buffer : "";
}

}  // namespace

bool isExecutableFile(const std::string& path) {
  struct stat info {};
  // Folders usually pass the X_OK test as well, hence the check for a regular file.
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         ::access(path.c_str(), X_OK) == 0;
}

std::string programPath(const std::string& name, const std::string& workingFolder,
                        const char* searchPath) {
  if (name.empty()) return name;
  // A name with a slash is not checked for existence.
  if (name.find('/') != std::string::npos)
    return name.front() == '/' ? name : joined(workingFolder, name);
  const std::string path = searchPath ? searchPath : systemDefaultPath();
  for (std::size_t start = 0;;) {
    // npos is the largest size_t, so min turns "no more colons" into the end of the list. For
    // ":/bin" the first entry is empty and becomes the working folder, then /bin is tried.
    const std::size_t end = std::min(path.find(':', start), path.size());
    std::string folder = path.substr(start, end - start);
    if (folder.empty() || folder.front() != '/') folder = joined(workingFolder, folder);
    if (const std::string candidate = joined(folder, name); isExecutableFile(candidate))
      return candidate;
    if (end == path.size()) return {};
    start = end + 1;
  }
}

std::vector<std::string> withProgramResolved(std::vector<std::string> arguments) {
  if (arguments.empty()) return arguments;
  const std::string resolved =
      programPath(arguments.front(), currentFolder(), std::getenv("PATH"));
  // A name that was not found stays as typed.
  if (!resolved.empty()) arguments.front() = resolved;
  return arguments;
}

}  // namespace quirvenc::linux_entry
