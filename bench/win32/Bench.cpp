// SPDX-License-Identifier: GPL-3.0-or-later
// quirvenc-bench.exe: the benchmark figures of the Windows build, measured
// under wine (or on Windows) with the real quirvenc.exe and a target window
// that stamps the keys it receives. A program, not a test: it prints median
// and p99 of each figure next to its goal, and ends with status 3 when a
// goal is missed.
//
//   quirvenc-bench.exe [--quirvenc PATH] [--quick] [--clicks N]
//                      [--only splash|raw|quirvenc]
//       measure (PATH: quirvenc.exe; --quick: fewer samples, shorter runs)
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

#include "bench/common/Figures.h"
#include "bench/win32/DesktopDriver.h"
#include "bench/win32/Shared.h"

namespace bench {
namespace {

// What the target window tells of the keys it receives.
struct TargetKeys {
  KeyTimes& times;
  HANDLE down;
  HANDLE up;
};

// How many samples, and how long the timed runs last.
struct Sizes {
  int starts = 5;
  int rawKeys = 300;
  int lookups = 2000;
  int clicks = 40;
  DWORD cpuMs = 60000;
  int steps = 600;
};

constexpr Sizes kQuick{3, 50, 500, 10, 15000, 100};

// The report's figures, in its order: name, unit, samples, goal for the
// median and for the p99 (-1: none).
// clang-format off
struct Figures {
  Figure splash{"process start to the splash on screen", "ms", {}, 300, 300};
  Figure rawLookup{"raw FindWindowA + BringWindowToTop + keybd_event to key-down", "ms"};
  Figure lookup{"finding the game's window among 100 top-level windows", "ms", {}, 5, 5};
  Figure press{"button press on Quirvenc to key-down in the game (tap)", "ms", {}, 2.5, 8};
  Figure raw{"raw SendInput to the same game, already in front with the focus", "ms"};
  Figure ratio{"click to key-down against the raw path (medians)", "x", {}, 8};
  Figure ratioP99{"  the same for the p99s", "x"};
  Figure losses{"the game's focus losses", "per selection", {}, 0, 0};
  Figure deviation{"scan step at 100 ms: deviation from its due time", "ms", {}, -1, 2};
  Figure drift{"scan step drift", "ms", {}, 2, 2};
  Figure cpu{"CPU time of quirvenc.exe, scanning with the sound switch on", "s/60 s", {}, 0.3, 0.3};
  Figure cpuThread{"  of which its window thread (Quirvenc's own code)", "s/60 s"};
  Figure cpuFast{"  the same at a 100 ms scan step", "s/60 s", {}, 0.3, 0.3};
  Figure cpuFastThread{"  of which its window thread", "s/60 s"};
  Figure memory{"resident memory of quirvenc.exe", "MB", {}, 50, 50};
};
// clang-format on

// --- without Quirvenc's window ------------------------------------------------

void startToSplash(const std::wstring& quirvenc, int runs, Figure& splash) {
  for (int run = 0; run < runs; ++run) {
    LONGLONG t0 = now();
    PROCESS_INFORMATION p = start(L"\"" + quirvenc + L"\"");
    if (waitUntil(10000, [] { return visible(L"Parlant de..."); }))
      splash.samples.push_back(milliseconds(now() - t0));
    stopProcess(p);
    pause(300);
  }
}

// The key path Quirvenc takes, called directly: look the game up, raise
// it, send the key, with another window in front first, as Quirvenc's own is
// after a click.
void rawKeyPath(desktop::win32::Win32Desktop& desktop, TargetKeys& keys, HWND decoy,
                int samples, Figure& raw) {
  for (int i = 0; i < samples; ++i) {
    SetForegroundWindow(decoy);
    pause(5);
    ResetEvent(keys.down);
    LONGLONG t0 = now();
    desktop.keybd_event(0, 0, 0, 0);  // nothing: keeps the first call's set-up out
    desktop::WindowHandle window = desktop.FindWindowA(nullptr, "Joc de prova");
    desktop.BringWindowToTop(window);
    desktop.keybd_event(VK_LEFT, 0, 0, 0);
    if (waitFor(keys.down, 2000))
      raw.samples.push_back(milliseconds(keys.times.lastDown - t0));
    desktop.keybd_event(VK_LEFT, 0, KEYEVENTF_KEYUP, 0);
    waitFor(keys.up, 2000);
  }
  raw.note = "about 5-6 ms median, 12-14 ms p99 under wine";
}

void lookup(desktop::win32::Win32Desktop& desktop, int samples, Figure& figure) {
  for (int i = 0; i < samples; ++i) {
    LONGLONG t0 = now();
    desktop::WindowHandle found = desktop.FindWindowA(nullptr, "Joc de prova");
    LONGLONG t1 = now();
    if (found) figure.samples.push_back(milliseconds(t1 - t0));
  }
}

// The target window behind 99 others.
void againstTarget(TargetKeys& keys, HWND decoy, const Sizes& sizes, Figures& figures) {
  PROCESS_INFORMATION target = start(L"\"" + selfPath() + L"\" target 99");
  desktop::win32::Win32Desktop desktop;
  waitUntil(10000, [] { return visible(kTargetTitle); });
  pause(500);
  rawKeyPath(desktop, keys, decoy, sizes.rawKeys, figures.rawLookup);
  lookup(desktop, sizes.lookups, figures.lookup);
  PostMessageW(FindWindowW(nullptr, kTargetTitle), WM_CLOSE, 0, 0);
  awaitEnd(target, 5000);
}

// --- through quirvenc.exe -----------------------------------------------------

// quirvenc.exe on the target, with Esquerra and Dreta chosen in tap mode.
struct Quirvenc {
  PROCESS_INFORMATION process{};
  HWND main = nullptr;

  ~Quirvenc() {
    if (!process.hProcess) return;
    if (!main) {
      stopProcess(process);
      return;
    }
    PostMessageW(main, WM_CLOSE, 0, 0);
    awaitEnd(process, 10000);
  }
};

bool startOnTarget(const std::wstring& quirvenc, Quirvenc& q) {
  const wchar_t* dialogTitle = L"Quines tecles controlen el joc?";
  q.process = start(L"\"" + quirvenc + L"\" \"" + selfPath() + L"\" target");
  if (!waitUntil(30000, [&] { return visible(dialogTitle); })) {
    std::printf("quirvenc.exe did not open its key dialog\n");
    return false;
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
    return false;
  }
  q.main = FindWindowW(nullptr, L"Quirvenc");
  return true;
}

// Button press (the switch) on the highlighted arrow to key-down in the
// game. Between two clicks, in the same conditions, the raw path: one key
// sent straight to the game while it already is in front with the focus.
// And how often the game lost the keyboard per selection.
void pressToKey(const Quirvenc& q, TargetKeys& keys, int clicks, Figure& press,
                Figure& raw, Figure& losses) {
  POINT left = clientPoint(q.main, 57 * 2 + 28, 15),
        right = clientPoint(q.main, 57 * 3 + 28, 15);
  auto onItem = [&] {
    POINT p;
    GetCursorPos(&p);
    return (p.x == left.x && p.y == left.y) || (p.x == right.x && p.y == right.y);
  };
  HWND game = FindWindowW(nullptr, kTargetTitle);
  int selections = 0, notInFront = 0;
  LONG lossesBefore = keys.times.focusLosses;
  for (int i = 0; i < clicks; ++i) {
    if (!waitUntil(5000, onItem)) break;
    POINT at;
    GetCursorPos(&at);
    ResetEvent(keys.down);
    ResetEvent(keys.up);
    LONGLONG t0 = now();
    click(at);
    ++selections;
    if (waitFor(keys.down, 2000))
      press.samples.push_back(milliseconds(keys.times.lastDown - t0));
    waitFor(keys.up, 2000);
    pause(50);
    if (GetForegroundWindow() != game) {
      ++notInFront;
    } else {
      ResetEvent(keys.down);
      ResetEvent(keys.up);
      LONGLONG r0 = now();
      tapKey(VK_RIGHT);
      if (waitFor(keys.down, 2000))
        raw.samples.push_back(milliseconds(keys.times.lastDown - r0));
      waitFor(keys.up, 2000);
    }
    pause(100);
  }
  raw.note = "the floor under wine";
  LONG lost = keys.times.focusLosses - lossesBefore;
  if (selections) losses.samples.push_back(double(lost) / selections);
  losses.note =
      std::to_string(lost) + " in " + std::to_string(selections) + " selections";
  if (notInFront) losses.note += " [the game was not in front after some clicks]";
}

// Each ratio: the click's figure over the raw path's.
void againstRawPath(const Figure& press, const Figure& raw, Figure& ratio,
                    Figure& ratioP99) {
  if (press.samples.empty() || raw.samples.empty()) return;
  ratio.samples.push_back(press.median() / raw.median());
  ratioP99.samples.push_back(press.p99() / raw.p99());
}

// The sound switch on from the menu (its third line); false when the
// warning that capture failed came up instead.
bool soundSwitchOn(const Quirvenc& q) {
  click(clientPoint(q.main, 230, 75), MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP);
  waitUntil(3000, [] {
    HWND menu = FindWindowW(L"#32768", nullptr);  // the system's menu window class
    return menu && IsWindowVisible(menu);
  });
  pause(300);
  for (int i = 0; i < 3; ++i) tapKey(VK_DOWN);
  tapKey(VK_RETURN);
  pause(1000);
  return !visible(L"Control del valor màxim detectat en el micròfon");
}

// CPU time of quirvenc.exe and of its window thread over `ms`, per 60 s,
// with this program idle: polling the pointer would make wine send
// Quirvenc's window mouse messages, which would count as Quirvenc's.
void cpuWhileScanning(const Quirvenc& q, DWORD ms, bool captureOpen, Figure& process,
                      Figure& windowThread) {
  HANDLE thread = OpenThread(THREAD_QUERY_INFORMATION, FALSE, q.process.dwThreadId);
  double processBefore = cpuSeconds(q.process.hProcess);
  double threadBefore = threadCpuSeconds(thread);
  LONGLONG started = now();
  pause(ms);
  double perMinute = 60000.0 / milliseconds(now() - started);
  double processCpu = cpuSeconds(q.process.hProcess) - processBefore;
  windowThread.samples.push_back((threadCpuSeconds(thread) - threadBefore) * perMinute);
  windowThread.note = "the rest: wine's audio threads";
  CloseHandle(thread);
  // Wine answers GetProcessTimes for another process only now and then.
  if (processCpu > 0)
    process.samples.push_back(processCpu * perMinute);
  else
    process.note = "[not reported by the system]";
  if (!captureOpen) process.note += " [capture did NOT open]";
}

// The step length typed into its field: 1 tenth of a second.
void shortestStep(const Quirvenc& q) {
  HWND speed = child(q.main, L"12");
  if (!speed) std::printf("no step-length field\n");
  click(centreOf(speed));
  pause(200);
  SendMessageW(speed, EM_SETSEL, 0, -1);
  tapKey('1');
  pause(1000);
}

// Each step moves the pointer between the two usable items; its moments
// are read by polling the pointer every millisecond. Each step's distance
// from its due time, counted from the first step, and the last step's.
void scanRegularity(int steps, Figure& deviation, Figure& drift) {
  timeBeginPeriod(1);
  std::vector<LONGLONG> moments;
  POINT last;
  GetCursorPos(&last);
  LONGLONG started = now();
  while (int(moments.size()) < steps + 1 &&
         milliseconds(now() - started) < steps * 100.0 + 15000) {
    POINT p;
    GetCursorPos(&p);
    if (p.x != last.x || p.y != last.y) {
      moments.push_back(now());
      last = p;
    }
    Sleep(1);
  }
  timeEndPeriod(1);
  if (moments.size() < 2) return;
  for (std::size_t k = 1; k < moments.size(); ++k)
    deviation.samples.push_back(
        std::abs(milliseconds(moments[k] - moments[0]) - 100.0 * double(k)));
  drift.samples.push_back(std::abs(milliseconds(moments.back() - moments[0]) -
                                   100.0 * double(moments.size() - 1)));
  deviation.note = "read by 1 ms polling";
  drift.note = "over " + std::to_string(moments.size() - 1) + " steps";
}

void residentMemory(const Quirvenc& q, Figure& memory) {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  if (GetProcessMemoryInfo(q.process.hProcess, &counters, sizeof counters))
    memory.samples.push_back(double(counters.WorkingSetSize) / (1024.0 * 1024.0));
}

void throughQuirvenc(const std::wstring& path, TargetKeys& keys, const Sizes& sizes,
                     Figures& figures) {
  Quirvenc q;
  if (!startOnTarget(path, q)) return;
  pressToKey(q, keys, sizes.clicks, figures.press, figures.raw, figures.losses);
  againstRawPath(figures.press, figures.raw, figures.ratio, figures.ratioP99);
  bool captureOpen = soundSwitchOn(q);
  // First at the step length Quirvenc starts with, then at 100 ms.
  cpuWhileScanning(q, sizes.cpuMs, captureOpen, figures.cpu, figures.cpuThread);
  shortestStep(q);
  cpuWhileScanning(q, sizes.cpuMs, captureOpen, figures.cpuFast, figures.cpuFastThread);
  scanRegularity(sizes.steps, figures.deviation, figures.drift);
  residentMemory(q, figures.memory);
}

// The figures of each part, in the report's order.
std::vector<const Figure*> splashFigures(const Figures& f) {
  return {&f.splash};
}
std::vector<const Figure*> targetFigures(const Figures& f) {
  return {&f.rawLookup, &f.lookup};
}
std::vector<const Figure*> quirvencFigures(const Figures& f) {
  return {&f.press, &f.raw, &f.ratio,     &f.ratioP99, &f.losses,        &f.deviation,
          &f.drift, &f.cpu, &f.cpuThread, &f.cpuFast,  &f.cpuFastThread, &f.memory};
}

}  // namespace
}  // namespace bench

int main() {
  using namespace bench;
  int count = 0;
  LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::wstring> arguments(args, args + count);
  LocalFree(args);
  std::wstring mode = count > 1 ? arguments[1] : L"";
  CharLowerW(mode.data());  // Quirvenc upper-cases the game's command line
  if (mode == L"target") return runTarget(count > 2 ? _wtoi(arguments[2].c_str()) : 0);

  auto given = [&](const wchar_t* name) {
    return std::find(arguments.begin(), arguments.end(), name) != arguments.end();
  };
  Sizes sizes = given(L"--quick") ? kQuick : Sizes{};
  std::wstring quirvenc = L"quirvenc.exe";
  std::wstring only;
  for (int i = 1; i + 1 < count; ++i) {
    if (arguments[i] == L"--quirvenc") quirvenc = arguments[i + 1];
    if (arguments[i] == L"--only") only = arguments[i + 1];
    if (arguments[i] == L"--clicks") sizes.clicks = _wtoi(arguments[i + 1].c_str());
  }

  HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                      sizeof(KeyTimes), kSharedName);
  auto* times = static_cast<KeyTimes*>(
      MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(KeyTimes)));
  TargetKeys keys{*times, CreateEventW(nullptr, FALSE, FALSE, kDownEvent),
                  CreateEventW(nullptr, FALSE, FALSE, kUpEvent)};
  HWND decoy = CreateWindowExW(0, L"STATIC", L"Quirvenc bench",
                               WS_OVERLAPPEDWINDOW | WS_VISIBLE, 700, 500, 200, 100,
                               nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);

  Figures figures;
  std::vector<const Figure*> reported;
  auto add = [&](std::vector<const Figure*> part) {
    reported.insert(reported.end(), part.begin(), part.end());
  };
  if (only.empty() || only == L"splash") {
    startToSplash(quirvenc, sizes.starts, figures.splash);
    add(splashFigures(figures));
  }
  if (only.empty() || only == L"raw") {
    againstTarget(keys, decoy, sizes, figures);
    add(targetFigures(figures));
  }
  // The key dialog lists visible windows: the game's must be the first.
  DestroyWindow(decoy);
  if (only.empty() || only == L"quirvenc") {
    throughQuirvenc(quirvenc, keys, sizes, figures);
    add(quirvencFigures(figures));
  }
  std::fputs(report(reported).c_str(), stdout);
  return exitStatus(reported);
}
