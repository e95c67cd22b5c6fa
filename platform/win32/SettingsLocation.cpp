// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/win32/SettingsLocation.h"

#include <windows.h>
// After windows.h, which it builds on.
#include <shlobj.h>

namespace desktop::win32 {

namespace {

bool hasFolder(const std::wstring& name) {
  return name.find_first_of(L"\\/:") != std::wstring::npos;
}

bool fileExists(const std::wstring& path) {
  DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES &&
         !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::wstring inWindowsFolder(const std::wstring& name) {
  wchar_t folder[MAX_PATH] = {};
  UINT length = GetWindowsDirectoryW(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return {};
  return std::wstring(folder, length) + L"\\" + name;
}

// Where Windows put an older version's writes to the Windows folder: a
// program without a manifest that may not write there has its writes (and
// its own later reads) redirected to the user's VirtualStore, which mirrors
// the path without its drive.
std::wstring inVirtualStore(const std::wstring& name) {
  std::wstring windows = inWindowsFolder(name);
  wchar_t localAppData[MAX_PATH] = {};
  if (windows.size() < 3 || windows[1] != L':' ||
      SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT,
                       localAppData) != S_OK)
    return {};
  return std::wstring(localAppData) + L"\\VirtualStore" + windows.substr(2);
}

// An older version's file: the redirected copy holds its last writes, so it
// comes before the Windows folder's own.
std::wstring olderVersionsFile(const std::wstring& name) {
  std::wstring redirected = inVirtualStore(name);
  if (!redirected.empty() && fileExists(redirected)) return redirected;
  std::wstring old = inWindowsFolder(name);
  if (!old.empty() && fileExists(old)) return old;
  return {};
}

}  // namespace

std::wstring userSettingsFolder() {
  wchar_t appData[MAX_PATH] = {};
  if (SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, appData) !=
      S_OK)
    return {};
  return std::wstring(appData) + L"\\Quirvenc";
}

std::wstring settingsFileToRead(const std::wstring& name) {
  if (hasFolder(name)) return name;
  std::wstring folder = userSettingsFolder();
  if (!folder.empty() && fileExists(folder + L"\\" + name)) return folder + L"\\" + name;
  std::wstring older = olderVersionsFile(name);
  return older.empty() ? name : older;
}

std::wstring settingsFileToWrite(const std::wstring& name) {
  if (hasFolder(name)) return name;
  std::wstring folder = userSettingsFolder();
  if (folder.empty()) return name;
  if (!CreateDirectoryW(folder.c_str(), nullptr) &&
      GetLastError() != ERROR_ALREADY_EXISTS)
    return name;
  std::wstring own = folder + L"\\" + name;
  std::wstring older = olderVersionsFile(name);
  if (!fileExists(own) && !older.empty()) CopyFileW(older.c_str(), own.c_str(), TRUE);
  return own;
}

}  // namespace desktop::win32
