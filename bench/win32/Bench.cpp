// quirvenc-bench.exe: the benchmark figures of the Windows build, measured
// under wine (or on Windows) with the real quirvenc.exe and a target window
// that stamps the keys it receives. A program, not a test: it prints median
// and p99 of each figure next to its goal.
//
//   quirvenc-bench.exe [--quirvenc PATH]   measure (PATH: quirvenc.exe)
//   quirvenc-bench.exe target [N]          the target window (and N others)
#include "platform/DesktopServices.h"
// (keep this block first)
#include "platform/win32/Win32Desktop.h"

#include <windows.h>
// After windows.h, which they build on.
#include <psapi.h>
#include <shellapi.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/win32/Shared.h"

namespace {

using bench::milliseconds;
using bench::now;

struct Summary {
  double median = 0;
  double p99 = 0;
  double max = 0;
};

Summary summarize(std::vector<double> samples) {
  Summary s;
  if (samples.empty()) return s;
  std::sort(samples.begin(), samples.end());
  s.median = samples[samples.size() / 2];
  std::size_t rank = (samples.size() * 99 + 99) / 100;  // nearest rank
  s.p99 = samples[std::min(samples.size(), rank) - 1];
  s.max = samples.back();
  return s;
}

void report(const char* figure, const std::vector<double>& samples, const char* goal) {
  Summary s = summarize(samples);
  std::printf("%-58s median %7.2f ms  p99 %7.2f ms  (n=%zu; goal %s)\n", figure, s.median,
              s.p99, samples.size(), goal);
  std::fflush(stdout);
}

// Handles this process's own window messages while waiting.
bool waitFor(HANDLE event, DWORD ms) {
  DWORD end = GetTickCount() + ms;
  while (true) {
    std::int32_t left = std::int32_t(end - GetTickCount());
    if (left <= 0) return false;
    DWORD r = MsgWaitForMultipleObjects(1, &event, FALSE, DWORD(left), QS_ALLINPUT);
    if (r == WAIT_OBJECT_0) return true;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  }
}

void pause(DWORD ms) {
  HANDLE never = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  waitFor(never, ms);
  CloseHandle(never);
}

bool waitUntil(DWORD ms, const auto& condition) {
  DWORD end = GetTickCount() + ms;
  while (!condition()) {
    if (std::int32_t(end - GetTickCount()) <= 0) return false;
    Sleep(1);
  }
  return true;
}

PROCESS_INFORMATION start(const std::wstring& commandLine) {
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

std::wstring selfPath() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  return path;
}

bool visible(const wchar_t* title) {
  HWND window = FindWindowW(nullptr, title);
  return window && IsWindowVisible(window);
}

void click(POINT at, DWORD downFlag = MOUSEEVENTF_LEFTDOWN,
           DWORD upFlag = MOUSEEVENTF_LEFTUP) {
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

struct ChildSearch {
  std::wstring text;
  HWND found = nullptr;
};

std::wstring withoutMarks(const std::wstring& text) {
  std::wstring out;
  for (wchar_t c : text)
    if (c != L'&') out += c;
  return out;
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
        if (withoutMarks(buffer) != s->text || !IsWindowVisible(w)) return TRUE;
        s->found = w;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

POINT centreOf(HWND window, bool leftEnd = false) {
  RECT r;
  GetWindowRect(window, &r);
  return POINT{leftEnd ? r.left + 7 : (r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

POINT clientPoint(HWND window, int x, int y) {
  POINT p{x, y};
  ClientToScreen(window, &p);
  return p;
}

double cpuSeconds(HANDLE process) {
  FILETIME created, exited, kernel, user;
  GetProcessTimes(process, &created, &exited, &kernel, &user);
  auto value = [](FILETIME t) {
    return double((ULONGLONG(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 1e7;
  };
  return value(kernel) + value(user);
}

double threadCpuSeconds(HANDLE thread) {
  FILETIME created, exited, kernel, user;
  if (!thread || !GetThreadTimes(thread, &created, &exited, &kernel, &user)) return 0;
  auto value = [](FILETIME t) {
    return double((ULONGLONG(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 1e7;
  };
  return value(kernel) + value(user);
}

// --- the figures --------------------------------------------------------------

void startToSplash(const std::wstring& quirvenc) {
  std::vector<double> samples;
  for (int run = 0; run < 5; ++run) {
    LONGLONG t0 = now();
    PROCESS_INFORMATION p = start(L"\"" + quirvenc + L"\"");
    if (waitUntil(10000, [] { return visible(L"Parlant de..."); }))
      samples.push_back(milliseconds(now() - t0));
    TerminateProcess(p.hProcess, 0);
    WaitForSingleObject(p.hProcess, 5000);
    CloseHandle(p.hProcess);
    CloseHandle(p.hThread);
    pause(300);
  }
  report("process start to the splash on screen", samples, "<= 300 ms");
}

void rawPathAndLookup(bench::KeyTimes& times, HANDLE downEvent, HANDLE upEvent,
                      HWND decoy) {
  PROCESS_INFORMATION target = start(L"\"" + selfPath() + L"\" target 99");
  desktop::win32::Win32Desktop desktop;
  std::string title = "Joc de prova";
  waitUntil(10000, [] { return visible(bench::kTargetTitle); });
  pause(500);

  std::vector<double> raw;
  for (int i = 0; i < 300; ++i) {
    // Another window in front first, as Quirvenc's own is after a click.
    SetForegroundWindow(decoy);
    pause(5);
    ResetEvent(downEvent);
    LONGLONG t0 = now();
    desktop.keybd_event(0, 0, 0, 0);  // nothing: keeps the first call's set-up out
    desktop::WindowHandle window = desktop.FindWindowA(nullptr, title);
    desktop.BringWindowToTop(window);
    desktop.keybd_event(VK_LEFT, 0, 0, 0);
    if (waitFor(downEvent, 2000)) raw.push_back(milliseconds(times.lastDown - t0));
    desktop.keybd_event(VK_LEFT, 0, KEYEVENTF_KEYUP, 0);
    waitFor(upEvent, 2000);
  }
  report("raw FindWindowA + BringWindowToTop + keybd_event to key-down", raw,
         "about 5-6 ms median, 12-14 ms p99 under wine");

  std::vector<double> lookup;
  for (int i = 0; i < 2000; ++i) {
    LONGLONG t0 = now();
    desktop::WindowHandle found = desktop.FindWindowA(nullptr, title);
    LONGLONG t1 = now();
    if (found) lookup.push_back(milliseconds(t1 - t0));
  }
  report("finding the game's window among 100 top-level windows", lookup, "<= 5 ms");
  PostMessageW(FindWindowW(nullptr, bench::kTargetTitle), WM_CLOSE, 0, 0);
  WaitForSingleObject(target.hProcess, 5000);
  CloseHandle(target.hProcess);
  CloseHandle(target.hThread);
}

void throughQuirvenc(const std::wstring& quirvenc, bench::KeyTimes& times,
                     HANDLE downEvent, HANDLE upEvent, int clicks) {
  const wchar_t* dialogTitle = L"Quines tecles controlen el joc?";
  PROCESS_INFORMATION q = start(L"\"" + quirvenc + L"\" \"" + selfPath() + L"\" target");
  if (!waitUntil(30000, [&] { return visible(dialogTitle); })) {
    std::printf("quirvenc.exe did not open its key dialog\n");
    return;
  }
  pause(500);
  HWND dialog = FindWindowW(nullptr, dialogTitle);
  SetForegroundWindow(dialog);
  for (const wchar_t* box :
       {L"Esquerra", L"Dreta", L"Botó para (no s'allibera la tecla)"}) {
    HWND control = child(dialog, box);
    if (!control) std::printf("no check box %ls in the key dialog\n", box);
    click(centreOf(control, true));
    pause(300);
  }
  click(centreOf(child(dialog, L"D'acord")));
  if (!waitUntil(5000, [&] { return !IsWindowVisible(dialog); })) {
    std::printf("the key dialog did not accept the keys\n");
    return;
  }
  HWND main = FindWindowW(nullptr, L"Quirvenc");

  // Button press (the switch) to key-down in the game, tap mode.
  POINT left = clientPoint(main, 57 * 2 + 28, 15),
        right = clientPoint(main, 57 * 3 + 28, 15);
  auto onItem = [&] {
    POINT p;
    GetCursorPos(&p);
    return (p.x == left.x && p.y == left.y) || (p.x == right.x && p.y == right.y);
  };
  // Between two clicks, in the same conditions, the raw path: one key sent
  // straight to the game while it already is in front with the focus.
  HWND game = FindWindowW(nullptr, bench::kTargetTitle);
  std::vector<double> press, raw;
  int selections = 0, notInFront = 0;
  LONG lossesBefore = times.focusLosses;
  for (int i = 0; i < clicks; ++i) {
    if (!waitUntil(5000, onItem)) break;
    POINT at;
    GetCursorPos(&at);
    ResetEvent(downEvent);
    ResetEvent(upEvent);
    LONGLONG t0 = now();
    click(at);
    ++selections;
    if (waitFor(downEvent, 2000)) press.push_back(milliseconds(times.lastDown - t0));
    waitFor(upEvent, 2000);
    pause(50);
    if (GetForegroundWindow() != game) {
      ++notInFront;
    } else {
      ResetEvent(downEvent);
      ResetEvent(upEvent);
      LONGLONG r0 = now();
      tapKey(VK_RIGHT);
      if (waitFor(downEvent, 2000)) raw.push_back(milliseconds(times.lastDown - r0));
      waitFor(upEvent, 2000);
    }
    pause(100);
  }
  LONG losses = times.focusLosses - lossesBefore;
  report("button press on Quirvenc to key-down in the game (tap)", press,
         "median <= 2.5 ms, p99 <= 8 ms");
  report("raw SendInput to the same game, already in front with the focus", raw,
         "the floor under wine");
  double ratio =
      summarize(raw).median > 0 ? summarize(press).median / summarize(raw).median : 0;
  std::printf("%-58s %7.1fx median, %.1fx p99 (goal <= 8x)\n",
              "  click to key-down against the raw path", ratio,
              summarize(raw).p99 > 0 ? summarize(press).p99 / summarize(raw).p99 : 0);
  std::printf("%-58s %7.2f per selection (%ld in %d; goal 0)%s\n",
              "the game's focus losses", selections ? double(losses) / selections : 0,
              long(losses), selections,
              notInFront ? " [the game was not in front after some clicks]" : "");
  std::fflush(stdout);

  // The sound switch on (menu: third line), then a 100 ms scan step.
  click(clientPoint(main, 230, 75), MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP);
  waitUntil(3000, [] {
    HWND menu = FindWindowW(L"#32768", nullptr);  // the system's menu window class
    return menu && IsWindowVisible(menu);
  });
  pause(300);
  for (int i = 0; i < 3; ++i) tapKey(VK_DOWN);
  tapKey(VK_RETURN);
  pause(1000);
  bool warned = visible(L"Control del valor màxim detectat en el micròfon");

  // CPU with this program idle: its pointer polling below makes wine send
  // Quirvenc's window mouse messages, which would count as Quirvenc's.
  // First at the step length Quirvenc starts with, then at 100 ms.
  HANDLE mainThread = OpenThread(THREAD_QUERY_INFORMATION, FALSE, q.dwThreadId);
  struct CpuReading {
    double process, windowThread, seconds;
  };
  auto measureCpu = [&] {
    double cpuBefore = cpuSeconds(q.hProcess);
    double mainBefore = threadCpuSeconds(mainThread);
    LONGLONG cpuStarted = now();
    pause(60000);
    return CpuReading{cpuSeconds(q.hProcess) - cpuBefore,
                      threadCpuSeconds(mainThread) - mainBefore,
                      milliseconds(now() - cpuStarted) / 1000.0};
  };
  CpuReading atStart = measureCpu();

  // The step length typed into its field: 1 tenth of a second.
  HWND speed = child(main, L"12");
  if (!speed) std::printf("no step-length field\n");
  click(centreOf(speed));
  pause(200);
  SendMessageW(speed, EM_SETSEL, 0, -1);
  tapKey('1');
  pause(1000);
  CpuReading atFastest = measureCpu();
  CloseHandle(mainThread);

  // Each step moves the pointer between the two usable items; its moments
  // are read by polling the pointer every millisecond.
  timeBeginPeriod(1);
  std::vector<LONGLONG> steps;
  POINT last;
  GetCursorPos(&last);
  LONGLONG started = now();
  while (steps.size() < 601 && milliseconds(now() - started) < 75000) {
    POINT p;
    GetCursorPos(&p);
    if (p.x != last.x || p.y != last.y) {
      steps.push_back(now());
      last = p;
    }
    Sleep(1);
  }
  timeEndPeriod(1);
  std::vector<double> deviation;
  for (std::size_t k = 1; k < steps.size(); ++k)
    deviation.push_back(std::abs(milliseconds(steps[k] - steps[0]) - 100.0 * double(k)));
  double drift = steps.size() > 1 ? milliseconds(steps.back() - steps[0]) -
                                        100.0 * double(steps.size() - 1)
                                  : 0;
  report("scan step at 100 ms: deviation from its due time", deviation,
         "p99 <= 2 ms, read by 1 ms polling");
  std::printf("%-58s %+7.2f ms over %zu steps (goal: no drift)\n", "scan step drift",
              drift, steps.size() ? steps.size() - 1 : 0);
  // Wine answers GetProcessTimes for another process only now and then.
  auto reportCpu = [&](const char* what, const CpuReading& r) {
    std::printf("%-58s %7.3f s over %.1f s%s (goal <= 0.3 s per 60 s)%s\n", what,
                r.process, r.seconds, warned ? " [capture did NOT open]" : "",
                r.process == 0 ? " [not reported by the system]" : "");
    std::printf("%-58s %7.3f s over %.1f s (the rest: wine's audio threads)\n",
                "  of which its window thread (Quirvenc's own code)", r.windowThread,
                r.seconds);
  };
  reportCpu("CPU time of quirvenc.exe, scanning with the sound switch on", atStart);
  reportCpu("  the same at a 100 ms scan step", atFastest);
  PROCESS_MEMORY_COUNTERS memory{};
  memory.cb = sizeof memory;
  GetProcessMemoryInfo(q.hProcess, &memory, sizeof memory);
  std::printf("%-58s %7.1f MB (goal <= 50 MB)\n", "resident memory of quirvenc.exe",
              double(memory.WorkingSetSize) / (1024.0 * 1024.0));
  std::fflush(stdout);

  PostMessageW(main, WM_CLOSE, 0, 0);
  WaitForSingleObject(q.hProcess, 10000);
  CloseHandle(q.hProcess);
  CloseHandle(q.hThread);
}

}  // namespace

int main() {
  // Only some figures: --only splash|raw|quirvenc.
  int count = 0;
  LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
  std::wstring mode = count > 1 ? args[1] : L"";
  CharLowerW(mode.data());  // Quirvenc upper-cases the game's command line
  if (mode == L"target") return bench::runTarget(count > 2 ? _wtoi(args[2]) : 0);
  std::wstring quirvenc = L"quirvenc.exe";
  for (int i = 1; i + 1 < count; ++i)
    if (std::wstring(args[i]) == L"--quirvenc") quirvenc = args[i + 1];

  HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                      sizeof(bench::KeyTimes), bench::kSharedName);
  auto* times = static_cast<bench::KeyTimes*>(
      MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(bench::KeyTimes)));
  HANDLE downEvent = CreateEventW(nullptr, FALSE, FALSE, bench::kDownEvent);
  HANDLE upEvent = CreateEventW(nullptr, FALSE, FALSE, bench::kUpEvent);
  HWND decoy = CreateWindowExW(0, L"STATIC", L"Quirvenc bench",
                               WS_OVERLAPPEDWINDOW | WS_VISIBLE, 700, 500, 200, 100,
                               nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);

  std::wstring only;
  int clicks = 40;
  for (int i = 1; i + 1 < count; ++i) {
    if (std::wstring(args[i]) == L"--only") only = args[i + 1];
    if (std::wstring(args[i]) == L"--clicks") clicks = _wtoi(args[i + 1]);
  }
  if (only.empty() || only == L"splash") startToSplash(quirvenc);
  if (only.empty() || only == L"raw") rawPathAndLookup(*times, downEvent, upEvent, decoy);
  // The key dialog lists visible windows: the game's must be the first.
  DestroyWindow(decoy);
  if (only.empty() || only == L"quirvenc")
    throughQuirvenc(quirvenc, *times, downEvent, upEvent, clicks);
  return 0;
}
