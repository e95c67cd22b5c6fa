// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file on Linux: Quirvenc.ini in $XDG_CONFIG_HOME (default
// ~/.config), the Windows private-profile format. A bare file name, as the
// program passes it, lands in that folder; a name with a folder is used as
// it is.
//
// Nothing the user had is lost: a file that cannot be read (not a regular
// file, too large, unreadable) is never overwritten, and a write replaces the
// old file only once the new one is whole on disk.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace desktop::posix {

// The system calls the file code makes; tests put failures in them.
struct FileCalls {
  std::function<int(const char*, int, mode_t)> open;
  std::function<ssize_t(int, void*, std::size_t)> read;
  std::function<ssize_t(int, const void*, std::size_t)> write;
  std::function<int(int)> fsync;
  std::function<int(int)> close;
  std::function<int(const char*, const char*)> rename;
};
const FileCalls& systemFileCalls();

// Larger than any settings file Quirvenc writes by far.
inline constexpr std::size_t kSettingsSizeLimit = 64 * 1024;

// The full path for `fileName`; empty when neither XDG_CONFIG_HOME nor HOME
// is set.
std::string settingsPath(const std::string& fileName);

struct SettingsText {
  enum class Status { Read, Missing, Refused } status = Status::Missing;
  std::string text;
};
// The file's text, read through a symbolic link; Refused for anything but a
// readable regular file of at most kSettingsSizeLimit bytes.
SettingsText readSettingsText(const std::string& path,
                              const FileCalls& calls = systemFileCalls());

// The value, or nothing when the file, section or key is missing or the file
// cannot be read.
std::optional<std::string> readSetting(const std::string& path,
                                       const std::string& section, const std::string& key,
                                       const FileCalls& calls = systemFileCalls());
// Sets the value: the new text goes to a temporary file beside the target
// (a symbolic link's target), written, synced and given the old file's mode,
// then renamed over it. False, with the old file as it was, when any step
// fails or the old file cannot be read.
bool writeSetting(const std::string& path, const std::string& section,
                  const std::string& key, const std::string& value,
                  const FileCalls& calls = systemFileCalls());

}  // namespace desktop::posix
