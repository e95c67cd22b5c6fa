// SPDX-License-Identifier: GPL-3.0-or-later
// How the Windows benchmark drives the desktop: starting processes, waiting
// while its own window messages are handled, finding windows and controls,
// clicking and typing through SendInput, reading CPU times.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace bench {

// Waits for `event` at most `ms`, handling this process's window messages.
bool waitFor(HANDLE event, DWORD ms);
// Waits `ms`, handling this process's window messages.
void pause(DWORD ms);
// Polls `condition` every millisecond for at most `ms`.
bool waitUntil(DWORD ms, const auto& condition) {
  DWORD end = GetTickCount() + ms;
  while (!condition()) {
    if (std::int32_t(end - GetTickCount()) <= 0) return false;
    Sleep(1);
  }
  return true;
}

// Starts a process; ends the benchmark (status 2) when it cannot.
PROCESS_INFORMATION start(const std::wstring& commandLine);
// Ends a started process at once and closes its handles.
void stopProcess(PROCESS_INFORMATION& process);
// Closes the handles once the process has ended (or `ms` passed).
void awaitEnd(PROCESS_INFORMATION& process, DWORD ms);
std::wstring selfPath();

bool visible(const wchar_t* title);
// A visible child of `parent` whose text, without its & marks, is `text`.
HWND child(HWND parent, const std::wstring& text);
POINT centreOf(HWND window, bool leftEnd = false);
POINT clientPoint(HWND window, int x, int y);

void click(POINT at, DWORD downFlag = MOUSEEVENTF_LEFTDOWN,
           DWORD upFlag = MOUSEEVENTF_LEFTUP);
void tapKey(WORD vk);

// CPU time (user plus kernel) so far, in seconds; 0 when the system does
// not tell.
double cpuSeconds(HANDLE process);
double threadCpuSeconds(HANDLE thread);

}  // namespace bench
