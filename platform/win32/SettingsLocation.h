// SPDX-License-Identifier: GPL-3.0-or-later
// Where a settings file named by its bare name lives. The program writes it
// in the user's own folder, %APPDATA%\Quirvenc, which a standard user may
// write (the Windows folder is closed to a non-elevated program since
// Vista). A copy left by an older version is still read while the user has
// no file of their own: the one Windows redirected to the user's
// VirtualStore (%LOCALAPPDATA%\VirtualStore\Windows), else the Windows
// folder's.
#pragma once

#include <string>

namespace desktop::win32 {

// The folder for the user's settings, %APPDATA%\Quirvenc; empty when the
// system names no application-data folder.
std::wstring userSettingsFolder();

// The file to read: the user's own when it exists, else an older version's,
// else the bare name (which the profile calls look up in the Windows
// folder). A name with a
// folder in it is kept as it is.
std::wstring settingsFileToRead(const std::wstring& name);

// The file to write: the user's own, its folder made first. When the user
// has none yet, an older version's copy is taken over first, so entries
// not being written are kept. The bare name when there is no user folder.
std::wstring settingsFileToWrite(const std::wstring& name);

}  // namespace desktop::win32
