// SPDX-License-Identifier: GPL-3.0-or-later
#include "RequiredPrograms.h"

#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <stdexcept>

namespace e2e {

// Looks programs up in PATH, where the first folder with an executable match wins, and throws at
// the first one that is missing. requirePrograms() asks findInPath() for each entry in list order
// and takes an empty answer as not found.
std::string findInPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path ? path : "");
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    // An empty entry in PATH stands for the current folder, so "sox" is tried there as "./sox".
    std::string candidate = (folder.empty() ? "." : folder) + "/" + program;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return "";
}

void requirePrograms(const std::vector<RequiredProgram>& programs) {
  for (const RequiredProgram& required : programs)
    if (findInPath(required.program).empty())
      // The same line as the shell scripts' (scripts/test-requires.sh).
      throw std::runtime_error(
          "missing program: " + required.program + " (Debian package " +
          required.package + "); run bash scripts/setup-linux.sh as root to install it");
}

}  // namespace e2e
