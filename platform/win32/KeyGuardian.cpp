// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/win32/KeyGuardian.h"

#include <shellapi.h>

#include <bitset>
#include <cwchar>
#include <string>

#include "platform/win32/KeyInput.h"

namespace desktop::win32 {
namespace {

constexpr wchar_t kGuardianMode[] = L"--quirvenc-key-guardian";
// Messages are two bytes: the virtual-key code, then 1 (down) or 0 (up).
constexpr DWORD kMessageSize = 2;

struct Watch {
  HANDLE pipe = nullptr;
  CRITICAL_SECTION lock;
  std::bitset<256> down;
};

// Reads key events until the pipe breaks (every write end closed: the
// parent has ended).
DWORD WINAPI readKeys(void* argument) {
  auto* watch = static_cast<Watch*>(argument);
  unsigned char buffer[256], pending[kMessageSize];
  DWORD filled = 0, count = 0;
  while (ReadFile(watch->pipe, buffer, sizeof buffer, &count, nullptr) && count > 0) {
    EnterCriticalSection(&watch->lock);
    for (DWORD i = 0; i < count; ++i) {
      pending[filled++] = buffer[i];
      if (filled == kMessageSize) {
        watch->down.set(pending[0], pending[1] != 0);
        filled = 0;
      }
    }
    LeaveCriticalSection(&watch->lock);
  }
  return 0;
}

HANDLE handleFrom(const wchar_t* text) {
  return reinterpret_cast<HANDLE>(
      static_cast<std::uintptr_t>(std::wcstoull(text, nullptr, 10)));
}

int guard(HANDLE parent, HANDLE pipe) {
  Watch watch;
  watch.pipe = pipe;
  InitializeCriticalSection(&watch.lock);
  HANDLE reader = CreateThread(nullptr, 0, readKeys, &watch, 0, nullptr);
  if (!reader) return 1;
  WaitForSingleObject(parent, INFINITE);
  // The parent's end closed its end of the pipe too; what it wrote before
  // is read first.
  WaitForSingleObject(reader, 1000);
  EnterCriticalSection(&watch.lock);
  for (int key = 1; key < 256; ++key)
    if (watch.down[key]) {
      INPUT input = keyInput(std::uint8_t(key), 0, KEYEVENTF_KEYUP, 0);
      SendInput(1, &input, sizeof input);
    }
  LeaveCriticalSection(&watch.lock);
  return 0;
}

}  // namespace

std::optional<int> runKeyGuardianIfAsked() {
  int count = 0;
  LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!words) return std::nullopt;
  std::optional<int> status;
  if (count == 4 && std::wcscmp(words[1], kGuardianMode) == 0)
    status = guard(handleFrom(words[2]), handleFrom(words[3]));
  LocalFree(words);
  return status;
}

std::unique_ptr<KeyGuardian> KeyGuardian::start() {
  wchar_t path[32768];
  DWORD length = GetModuleFileNameW(nullptr, path, 32768);
  if (length == 0 || length >= 32768) return nullptr;
  // The guardian inherits the pipe's read end and a handle to this process
  // it can wait on, nothing else: the write end stays ours alone, so that no
  // game we start keeps the pipe open after we are gone.
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE readEnd = nullptr, writeEnd = nullptr, self = nullptr;
  if (!CreatePipe(&readEnd, &writeEnd, &inherit, 4096)) return nullptr;
  SetHandleInformation(writeEnd, HANDLE_FLAG_INHERIT, 0);
  if (!DuplicateHandle(GetCurrentProcess(), GetCurrentProcess(), GetCurrentProcess(),
                       &self, SYNCHRONIZE, TRUE, 0)) {
    CloseHandle(readEnd);
    CloseHandle(writeEnd);
    return nullptr;
  }
  std::wstring commandLine =
      L"\"" + std::wstring(path, length) + L"\" " + kGuardianMode + L" " +
      std::to_wstring(reinterpret_cast<std::uintptr_t>(self)) + L" " +
      std::to_wstring(reinterpret_cast<std::uintptr_t>(readEnd));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_FORCEOFFFEEDBACK;  // no busy cursor for it
  PROCESS_INFORMATION process{};
  BOOL started = CreateProcessW(path, commandLine.data(), nullptr, nullptr, TRUE, 0,
                                nullptr, nullptr, &startup, &process);
  CloseHandle(readEnd);
  CloseHandle(self);
  if (!started) {
    CloseHandle(writeEnd);
    return nullptr;
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return std::unique_ptr<KeyGuardian>(new KeyGuardian(writeEnd, process.dwProcessId));
}

KeyGuardian::~KeyGuardian() {
  CloseHandle(pipe_);
}

void KeyGuardian::tell(std::uint8_t virtualKey, bool down) {
  const unsigned char message[kMessageSize] = {virtualKey,
                                               static_cast<unsigned char>(down)};
  DWORD written = 0;
  WriteFile(pipe_, message, kMessageSize, &written, nullptr);
}

}  // namespace desktop::win32
