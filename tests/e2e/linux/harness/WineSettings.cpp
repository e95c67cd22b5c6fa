// SPDX-License-Identifier: GPL-3.0-or-later
// The settings files of a WineSession's prefix.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

#include "WineSession.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// Finds, deletes and writes the settings files straight in the prefix's drive_c tree, without
// running a wine program. Lookups go through one recursive search that ignores case, and an empty
// string means nothing was found; removal and writing both build on that. Nothing is cached, so
// each call sees the folders as they are then.
std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

// `relative` below `folder`, its names matched without regard to case, as
// Windows finds a file; "" when there is none.
std::string findIgnoringCase(const fs::path& folder,
                             const std::vector<std::string>& relative) {
  // A folder that is missing or is really a plain file sets this error and gives an empty loop, so
  // that branch ends as not found.
  std::error_code error;
  if (relative.empty()) return folder.string();
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    if (relative.front() != "*" &&
        lower(entry.path().filename().string()) != lower(relative.front()))
      continue;
    // One name is used up per level. A match that leads nowhere does not end the search: with "*",
    // a user without AppData returns "" and the next user is tried.
    std::string found = findIgnoringCase(
        entry.path(), std::vector<std::string>(relative.begin() + 1, relative.end()));
    if (!found.empty()) return found;
  }
  return "";
}

}  // namespace

std::string WineSession::userSettingsFile() const {
  return findIgnoringCase(prefix_ + "/drive_c/users",
                          {"*", "AppData", "Roaming", "Quirvenc", "Quirvenc.ini"});
}

std::string WineSession::windowsSettingsFile() const {
  return findIgnoringCase(prefix_ + "/drive_c/windows", {"Quirvenc.ini"});
}

void WineSession::removeSettings() {
  // Searched again after each removal, since several users, or names differing only in case, can
  // match. A removal that fails throws, which also ends the loop.
  for (std::string file = userSettingsFile(); !file.empty(); file = userSettingsFile())
    fs::remove(file);
  for (std::string file = windowsSettingsFile(); !file.empty();
       file = windowsSettingsFile())
    fs::remove(file);
}

bool WineSession::writeSettings(const std::string& section,
                                const std::vector<std::string>& lines) {
  const fs::path users = prefix_ + "/drive_c/users";
  // The user wine made the prefix for: the one with a Roaming folder, not
  // Public.
  std::string roaming;
  std::error_code error;
  for (const auto& user : fs::directory_iterator(users, error))
    if (lower(user.path().filename().string()) != "public") {
      std::string found = findIgnoringCase(user.path(), {"AppData", "Roaming"});
      if (!found.empty()) roaming = found;
    }
  if (roaming.empty()) return false;
  // An error here is not tested by itself: without the folder the file cannot open, and the final
  // stream check returns false.
  fs::create_directories(roaming + "/Quirvenc", error);
  // Opening truncates, so earlier contents of this file are replaced, not merged.
  std::ofstream file(roaming + "/Quirvenc/Quirvenc.ini", std::ios::binary);
  file << "[" << section << "]\r\n";
  for (const std::string& line : lines) file << line << "\r\n";
  return bool(file);
}

}  // namespace e2e
