// SPDX-License-Identifier: GPL-3.0-or-later
// keyguard.exe: releases the keys Quirvenc holds down once Quirvenc's
// process has ended, however it ended. Quirvenc starts it twice over:
//
//   keyguard.exe --hand-off PROCESS PIPE   the go-between: starts the guardian
//                                          and ends with its process id
//   keyguard.exe --guard PROCESS PIPE      the guardian
//
// PROCESS is an inherited handle to Quirvenc's process, PIPE the inherited
// read end of the pipe that brings each key event (see
// platform/KeyGuardMessages.h). The go-between makes the guardian nobody's
// child in Quirvenc's tree, so ending the tree leaves it.
#include <windows.h>
// After windows.h, which it builds on.
#include <shellapi.h>

#include <cstdint>
#include <cwchar>
#include <string>
#include <vector>

#include "platform/KeyGuardMessages.h"
#include "platform/win32/KeyInput.h"

namespace {

// A refused SendInput (the lock screen or the secure desktop in front) is
// tried again this long.
constexpr DWORD kRefusedRetryMs = 30000, kRefusedStepMs = 250;
// What Quirvenc wrote before it ended is read within this.
constexpr DWORD kDrainMs = 1000;

struct Watch {
  HANDLE pipe = nullptr;
  CRITICAL_SECTION lock;
  desktop::keyguard::HeldKeys held;
};

// Reads key events until the pipe breaks: Quirvenc has ended, or closed it
// at its normal end.
DWORD WINAPI readKeys(void* argument) {
  auto* watch = static_cast<Watch*>(argument);
  unsigned char buffer[256];
  for (;;) {
    DWORD count = 0;
    const BOOL read = ReadFile(watch->pipe, buffer, sizeof buffer, &count, nullptr);
    if (!read && GetLastError() != ERROR_MORE_DATA) return 0;
    if (read && count == 0) return 0;
    EnterCriticalSection(&watch->lock);
    watch->held.take(buffer, count);
    LeaveCriticalSection(&watch->lock);
  }
}

// Each key up; what the system refuses is tried again for a while.
void releaseAll(std::vector<std::uint8_t> keys) {
  for (DWORD waited = 0;; waited += kRefusedStepMs) {
    std::vector<std::uint8_t> refused;
    for (std::uint8_t key : keys) {
      INPUT input = desktop::win32::keyInput(key, 0, KEYEVENTF_KEYUP, 0);
      if (SendInput(1, &input, sizeof input) != 1) refused.push_back(key);
    }
    if (refused.empty() || waited >= kRefusedRetryMs) return;
    keys.swap(refused);
    Sleep(kRefusedStepMs);
  }
}

int guard(HANDLE quirvenc, HANDLE pipe) {
  Watch watch;
  watch.pipe = pipe;
  InitializeCriticalSection(&watch.lock);
  HANDLE reader = CreateThread(nullptr, 0, readKeys, &watch, 0, nullptr);
  if (!reader) return 1;
  HANDLE ends[] = {quirvenc, reader};
  WaitForMultipleObjects(2, ends, FALSE, INFINITE);
  // Quirvenc's end broke the pipe too; what it wrote before is read first.
  WaitForSingleObject(reader, kDrainMs);
  EnterCriticalSection(&watch.lock);
  std::vector<std::uint8_t> keys = watch.held.down();
  LeaveCriticalSection(&watch.lock);
  releaseAll(keys);
  return 0;
}

// Starts the guardian with the same two handles, outside any job that
// allows it; answers its process id (0: it did not start).
DWORD handOff(const std::wstring& quirvenc, const std::wstring& pipe) {
  std::vector<wchar_t> path(32768);
  const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
  if (length == 0 || length >= path.size()) return 0;
  std::wstring commandLine =
      L"\"" + std::wstring(path.data(), length) + L"\" --guard " + quirvenc + L" " + pipe;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_FORCEOFFFEEDBACK;
  PROCESS_INFORMATION process{};
  for (DWORD flags : {DWORD(CREATE_BREAKAWAY_FROM_JOB), DWORD(0)})
    if (CreateProcessW(path.data(), commandLine.data(), nullptr, nullptr, TRUE,
                       flags | CREATE_NO_WINDOW, nullptr, nullptr, &startup, &process)) {
      CloseHandle(process.hThread);
      CloseHandle(process.hProcess);
      return process.dwProcessId;
    }
  return 0;
}

HANDLE handleFrom(const wchar_t* text) {
  return reinterpret_cast<HANDLE>(
      static_cast<std::uintptr_t>(std::wcstoull(text, nullptr, 10)));
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  int count = 0;
  LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!words) return 0;
  int status = 0;
  if (count == 4 && std::wcscmp(words[1], L"--hand-off") == 0)
    status = int(handOff(words[2], words[3]));
  else if (count == 4 && std::wcscmp(words[1], L"--guard") == 0)
    status = guard(handleFrom(words[2]), handleFrom(words[3]));
  LocalFree(words);
  return status;
}
