// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/win32/ProcessRights.h"

#include <string>
#include <vector>

namespace desktop::win32 {

std::optional<DWORD> integrityLevelOf(HANDLE process) {
  HANDLE token = nullptr;
  if (!OpenProcessToken(process, TOKEN_QUERY, &token)) return std::nullopt;
  DWORD size = 0;
  GetTokenInformation(token, TokenIntegrityLevel, nullptr, 0, &size);
  std::vector<unsigned char> buffer(size);
  std::optional<DWORD> level;
  if (size != 0 &&
      GetTokenInformation(token, TokenIntegrityLevel, buffer.data(), size, &size)) {
    auto* label = reinterpret_cast<TOKEN_MANDATORY_LABEL*>(buffer.data());
    UCHAR count = *GetSidSubAuthorityCount(label->Label.Sid);
    if (count > 0) level = *GetSidSubAuthority(label->Label.Sid, count - 1);
  }
  CloseHandle(token);
  return level;
}

bool runsAboveUs(HWND window) {
  DWORD processId = 0;
  if (!window || !GetWindowThreadProcessId(window, &processId) || processId == 0)
    return false;
  if (processId == GetCurrentProcessId()) return false;
  static const std::optional<DWORD> ours = integrityLevelOf(GetCurrentProcess());
  // Without a level of our own there is nothing to compare: keys go out, as
  // before this check existed.
  if (!ours) return false;
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
  if (!process) return true;
  std::optional<DWORD> theirs = integrityLevelOf(process);
  CloseHandle(process);
  return !theirs || *theirs > *ours;
}

namespace {

// The consent store's switch under `root`: "Deny" when it is off. A missing
// value counts as on (older Windows 10 has none).
bool switchedOff(HKEY root, const wchar_t* key) {
  wchar_t value[16] = {};
  DWORD size = sizeof value;
  if (RegGetValueW(root, key, L"Value", RRF_RT_REG_SZ, nullptr, value, &size) !=
      ERROR_SUCCESS)
    return false;
  return std::wstring(value) == L"Deny";
}

}  // namespace

bool microphoneAccessDenied() {
  constexpr const wchar_t* kStore =
      L"Software\\Microsoft\\Windows\\CurrentVersion\\CapabilityAccessManager\\"
      L"ConsentStore\\microphone";
  const std::wstring desktopPrograms = std::wstring(kStore) + L"\\NonPackaged";
  return switchedOff(HKEY_LOCAL_MACHINE, kStore) ||
         switchedOff(HKEY_CURRENT_USER, kStore) ||
         switchedOff(HKEY_CURRENT_USER, desktopPrograms.c_str());
}

}  // namespace desktop::win32
