// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/win32/DesktopDriver.h"

#include <cstdio>

namespace bench {
namespace {

// Moves the benchmark's hands on the desktop: it launches and ends programs, finds their windows
// by title or text, and feeds mouse and key events into the system's input. A window found with
// child becomes a screen point through centreOf, or a fixed spot through clientPoint, and click
// acts on that point. The handles start returns stay the caller's until stopProcess or awaitEnd
// closes them.
struct ChildSearch {
  std::wstring text;
  HWND found = nullptr;
};

// Drops every &, so a control labelled "D'&acord" is found as "D'acord"; a search text that itself
// holds an & can never match.
std::wstring withoutMarks(const std::wstring& text) {
  std::wstring out;
  for (wchar_t c : text)
    if (c != L'&') out += c;
  return out;
}

double seconds(FILETIME t) {
  // A FILETIME counts 100 ns units in two 32-bit halves: high 0 and low 30,000,000 give 3.0 s.
  return double((ULONGLONG(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 1e7;
}

}  // namespace

bool waitFor(HANDLE event, DWORD ms) {
  DWORD end = GetTickCount() + ms;
  while (true) {
    // The unsigned difference read as signed stays right when the tick count wraps to 0: end 0x10
    // and now 0xFFFFFFF0 leave 32 ms. It needs `ms` below 2^31.
    std::int32_t left = std::int32_t(end - GetTickCount());
    if (left <= 0) return false;
    DWORD r = MsgWaitForMultipleObjects(1, &event, FALSE, DWORD(left), QS_ALLINPUT);
    if (r == WAIT_OBJECT_0) return true;
    // Messages woke the wait. The queue is emptied before waiting again, because the wait wakes
    // only for input that is new since the queue was last looked at.
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  }
}

void pause(DWORD ms) {
  // Nobody sets this event, so waitFor runs its full time.
  HANDLE never = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  waitFor(never, ms);
  CloseHandle(never);
}

PROCESS_INFORMATION start(const std::wstring& commandLine) {
  // CreateProcessW may write into the command line, so it gets a private copy.
  std::wstring line = commandLine;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    std::fprintf(stderr, "cannot start %ls\n", commandLine.c_str());
    ExitProcess(2);
  }
  return process;
}

void stopProcess(PROCESS_INFORMATION& process) {
  TerminateProcess(process.hProcess, 0);
  // TerminateProcess returns before the process is gone, hence the wait.
  awaitEnd(process, 5000);
}

void awaitEnd(PROCESS_INFORMATION& process, DWORD ms) {
  WaitForSingleObject(process.hProcess, ms);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  // Zeroed so that a later test of hProcess sees there is nothing left to close.
  process = {};
}

std::wstring selfPath() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  return path;
}

bool visible(const wchar_t* title) {
  HWND window = FindWindowW(nullptr, title);
  return window && IsWindowVisible(window);
}

HWND child(HWND parent, const std::wstring& text) {
  ChildSearch search{text};
  EnumChildWindows(
      parent,
      [](HWND w, LPARAM data) -> BOOL {
        auto* s = reinterpret_cast<ChildSearch*>(data);
        // WM_GETTEXT: an edit field of another process keeps its text to itself.
        wchar_t buffer[256] = {};
        SendMessageW(w, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(buffer));
        // TRUE goes on to the next child, nested ones included; the first visible match ends the
        // search.
        if (withoutMarks(buffer) != s->text || !IsWindowVisible(w)) return TRUE;
        s->found = w;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

POINT centreOf(HWND window, bool leftEnd) {
  RECT r;
  GetWindowRect(window, &r);
  // With left 100 and right 300, the left end gives x 107, on a check box's mark, and the centre
  // gives 200.
  return POINT{leftEnd ? r.left + 7 : (r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

POINT clientPoint(HWND window, int x, int y) {
  POINT p{x, y};
  ClientToScreen(window, &p);
  return p;
}

void click(POINT at, DWORD downFlag, DWORD upFlag) {
  // The button events carry no position and act where the pointer is, so it moves first.
  SetCursorPos(at.x, at.y);
  INPUT inputs[2]{};
  inputs[0].type = inputs[1].type = INPUT_MOUSE;
  inputs[0].mi.dwFlags = downFlag;
  inputs[1].mi.dwFlags = upFlag;
  SendInput(2, inputs, sizeof(INPUT));
}

void tapKey(WORD vk) {
  INPUT inputs[2]{};
  inputs[0].type = inputs[1].type = INPUT_KEYBOARD;
  inputs[0].ki.wVk = inputs[1].ki.wVk = vk;
  inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, inputs, sizeof(INPUT));
}

double cpuSeconds(HANDLE process) {
  FILETIME created, exited, kernel, user;
  if (!GetProcessTimes(process, &created, &exited, &kernel, &user)) return 0;
  return seconds(kernel) + seconds(user);
}

double threadCpuSeconds(HANDLE thread) {
  FILETIME created, exited, kernel, user;
  if (!thread || !GetThreadTimes(thread, &created, &exited, &kernel, &user)) return 0;
  return seconds(kernel) + seconds(user);
}

}  // namespace bench
