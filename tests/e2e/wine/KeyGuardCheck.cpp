// SPDX-License-Identifier: GPL-3.0-or-later
// Checks of the Windows key guardian from Quirvenc's side, under wine:
// keyguard.exe starts outside this process's tree, a guardian that ends is
// replaced, and one that stops reading never makes the key path wait: it
// is replaced too. Prints one line per failed check and a closing
// "N passed, N failed" line; exit code 1 on a failure.
//
//   keyguard-check.exe KEYGUARD-EXE
#include "platform/win32/KeyGuardian.h"
#include "tests/e2e/wine/CheckTally.h"

#include <windows.h>
// After windows.h, which it builds on.
#include <shellapi.h>
#include <tlhelp32.h>

#include <cstdio>
#include <string>

namespace {

using checks::check;

// The parent id, image name and thread count of a running process (0 and
// empty: none).
struct ProcessEntry {
  DWORD parent = 0;
  std::wstring name;
  DWORD threads = 0;
};
ProcessEntry processEntry(DWORD id) {
  ProcessEntry found;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return found;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot, &entry); more;
       more = Process32NextW(snapshot, &entry))
    if (entry.th32ProcessID == id)
      found = {entry.th32ParentProcessID, entry.szExeFile, entry.cntThreads};
  CloseHandle(snapshot);
  return found;
}

// Stops every thread of a process: a guardian that no longer reads.
bool suspend(DWORD id) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return false;
  THREADENTRY32 entry{};
  entry.dwSize = sizeof entry;
  int stopped = 0;
  for (BOOL more = Thread32First(snapshot, &entry); more;
       more = Thread32Next(snapshot, &entry)) {
    if (entry.th32OwnerProcessID != id) continue;
    if (HANDLE thread = OpenThread(THREAD_SUSPEND_RESUME, FALSE, entry.th32ThreadID)) {
      if (SuspendThread(thread) != DWORD(-1)) ++stopped;
      CloseHandle(thread);
    }
  }
  CloseHandle(snapshot);
  return stopped > 0;
}

// A guardian reads on a thread of its own once it has started: from then on
// it is one that reads, and stopping it makes one that no longer does. (A
// process stopped while wine still loads it cannot be ended at all under
// wine: it would outlive the check, holding its output open.)
bool readingWithin(DWORD id, DWORD withinMs) {
  for (DWORD waited = 0; waited <= withinMs; waited += 50) {
    if (processEntry(id).threads >= 2) return true;
    Sleep(50);
  }
  return false;
}

bool ended(HANDLE process, DWORD withinMs) {
  return process && WaitForSingleObject(process, withinMs) == WAIT_OBJECT_0;
}

// A key path that waits on a stuck guardian never comes back: the watchdog
// ends the check with a failure instead.
DWORD WINAPI watchdog(void*) {
  Sleep(30000);
  std::printf("FAILED: the key path waited on a guardian that does not read\n");
  std::fflush(stdout);
  ExitProcess(1);
}

}  // namespace

int main() {
  int count = 0;
  LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!words || count != 2) {
    std::fprintf(stderr, "usage: keyguard-check.exe KEYGUARD-EXE\n");
    return 2;
  }
  const std::wstring program = words[1];
  LocalFree(words);

  int losses = 0;
  desktop::win32::KeyGuardian guardian(program, [&losses] { ++losses; });
  const DWORD first = guardian.processId();
  check(guardian.guarded() && first != 0, "a guardian started");
  const ProcessEntry entry = processEntry(first);
  check(_wcsicmp(entry.name.c_str(), L"keyguard.exe") == 0,
        "the guardian runs as keyguard.exe");
  check(entry.parent != GetCurrentProcessId(),
        "the guardian is not this process's child (it would end with the tree)");

  // A guardian that ends is replaced at the next look.
  guardian.pressed(VK_LEFT);
  HANDLE firstProcess = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, first);
  TerminateProcess(firstProcess, 1);
  check(ended(firstProcess, 5000), "the first guardian was ended");
  guardian.check();
  const DWORD second = guardian.processId();
  check(second != 0 && second != first, "a new guardian took over from one that ended");

  // One that stops reading: thousands of key events go by without waiting,
  // and it is replaced by one that reads.
  HANDLE secondProcess = OpenProcess(SYNCHRONIZE, FALSE, second);
  check(readingWithin(second, 10000), "the second guardian started reading");
  check(suspend(second), "the second guardian could be stopped");
  CloseHandle(CreateThread(nullptr, 0, watchdog, nullptr, 0, nullptr));
  // Far more than the pipe holds; no more once another guardian reads them.
  for (int i = 0; i < 100000 && guardian.processId() == second; ++i) {
    if (i % 2 == 0)
      guardian.pressed(VK_RIGHT);
    else
      guardian.released(VK_RIGHT);
  }
  const DWORD third = guardian.processId();
  check(third != 0 && third != second,
        "a new guardian took over from one that stopped reading");
  check(ended(secondProcess, 5000), "the guardian that stopped reading was ended");
  check(losses == 0, "no loss of protection was reported");
  guardian.released(VK_LEFT);
  CloseHandle(firstProcess);
  CloseHandle(secondProcess);
  return checks::finish();
}
