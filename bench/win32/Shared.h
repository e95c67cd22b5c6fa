// SPDX-License-Identifier: GPL-3.0-or-later
// What the benchmark's target window tells the benchmark: when each key-down
// and key-up arrived, on the performance counter every process of the
// machine shares. Named shared memory plus two auto-reset events.
#pragma once

#include <windows.h>

namespace bench {

struct KeyTimes {
  volatile LONG downs;
  volatile LONG ups;
  volatile LONGLONG lastDown;
  volatile LONGLONG lastUp;
  volatile LONG lastDownKey;
  volatile LONG focusLosses;  // the target's program lost the keyboard
};

inline constexpr wchar_t kSharedName[] = L"QuirvencBenchKeyTimes";
inline constexpr wchar_t kDownEvent[] = L"QuirvencBenchKeyDown";
inline constexpr wchar_t kUpEvent[] = L"QuirvencBenchKeyUp";
inline constexpr wchar_t kTargetTitle[] = L"Joc de prova";

inline LONGLONG now() {
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return t.QuadPart;
}

inline double milliseconds(LONGLONG ticks) {
  LARGE_INTEGER f;
  QueryPerformanceFrequency(&f);
  return double(ticks) * 1000.0 / double(f.QuadPart);
}

// The target: a window titled "Joc de prova" that stamps every key, and
// `extraWindows` more top-level windows to search among. Returns when it is
// closed (Alt+F4, or a close request).
int runTarget(int extraWindows);

}  // namespace bench
