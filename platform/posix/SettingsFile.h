// The settings file: Quirvenc.ini in $XDG_CONFIG_HOME (default ~/.config),
// the Windows private-profile format. A bare file name, as the program
// passes it, lands in that folder; a name with a folder is used as it is.
#pragma once

#include <optional>
#include <string>

namespace desktop::x11 {

// The full path for `fileName`; empty when neither XDG_CONFIG_HOME nor HOME
// is set.
std::string settingsPath(const std::string& fileName);

// The value, or nothing when the file, section or key is missing.
std::optional<std::string> readSetting(const std::string& path,
                                       const std::string& section,
                                       const std::string& key);
// Writes the value, creating the folder and the file as needed, replacing
// the file atomically. False when it cannot be written.
bool writeSetting(const std::string& path, const std::string& section,
                  const std::string& key, const std::string& value);

}  // namespace desktop::x11
