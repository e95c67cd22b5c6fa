// SPDX-License-Identifier: GPL-3.0-or-later
#include "entry/linux/GuideLocation.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace quirvenc::linux_entry {

// Finds the guide from where the program itself lies: guideFolder climbs two folders from the path
// found here and falls back to the source docs.
std::string runningProgramPath(const char* argv0) {
  char path[4096];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  // readlink writes no closing NUL, so the length it returns bounds the string.
  if (length > 0) return std::string(path, static_cast<size_t>(length));
  const std::string name = argv0 ? argv0 : "";
  if (name.find('/') != std::string::npos) return name;
  const char* searchPath = std::getenv("PATH");
  std::string folders = searchPath ? searchPath : "";
  // With "/usr/bin:/bin" the entries are 0 to 8 and 9 to 13; start then becomes 14, past the size,
  // and the loop ends.
  for (size_t start = 0; start <= folders.size();) {
    size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    const std::string candidate = folders.substr(start, end - start) + "/" + name;
    if (end > start && access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return name;
}

std::string guideFolder(const std::string& programPath, const std::string& sourceDocs) {
  namespace fs = std::filesystem;
  const fs::path installed =
      fs::path(programPath).parent_path().parent_path() / "share" / "doc" / "quirvenc";
  // With an error_code, a folder that cannot be examined counts as not found instead of throwing.
  std::error_code error;
  if (fs::is_regular_file(installed / "guia-ca.md", error)) return installed.string();
  return sourceDocs;
}

}  // namespace quirvenc::linux_entry
