// SPDX-License-Identifier: GPL-3.0-or-later
// Every message number of the application's own range (WM_APP up to
// 0xBFFF) that Quirvenc posts, all of them here. A form keeps one handler
// per number, so two uses of one number would run one's handler for the
// other's message; the table below is checked for that as it compiles.
// Numbers are never made elsewhere: add a name and a row here.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace desktop {

// The first number of the application's own range (Windows' WM_APP); from
// 0xC000 up Windows hands out registered messages.
inline constexpr std::uint32_t kApplicationMessagesFirst = 0x8000;
inline constexpr std::uint32_t kApplicationMessagesLast = 0xBFFF;

// Wakes the Win32 backend's message pump when the form layer has queued a
// message (posted to the pump's own window, never to a form).
inline constexpr std::uint32_t WM_FORMS_WAKE = kApplicationMessagesFirst + 0x01;
// Posted to the window named in WatchProgram when that program has ended
// (wParam: the program, as LastProgramStarted gave it).
inline constexpr std::uint32_t WM_PROGRAM_ENDED = kApplicationMessagesFirst + 0x51;
// Posted to the main window to take the next queued start handed over by a
// later start of Quirvenc (wParam: 1 for a second look while a dialog is up).
inline constexpr std::uint32_t WM_HANDED_OVER_START = kApplicationMessagesFirst + 0x52;

// Posted by a running Quirvenc (Windows) to the answer window of a later
// start that handed it its arguments (wParam: the HandOverAnswer's byte).
inline constexpr std::uint32_t WM_HANDED_OVER_ANSWER = kApplicationMessagesFirst + 0x53;

// Posted to the window named in WatchSwitches for each press and release of
// a watched switch, in the order they happened (wParam: the switch's kind
// and whether pressed; lParam: the event's GetTickCount time).
inline constexpr std::uint32_t WM_SWITCH = kApplicationMessagesFirst + 0x54;
// Posted to the window named in LearnSwitch once it has heard a switch
// (wParam 1) or cannot listen (wParam 0).
inline constexpr std::uint32_t WM_SWITCH_LEARNED = kApplicationMessagesFirst + 0x55;

struct ApplicationMessage {
  std::uint32_t number;
  std::string_view name;
};

inline constexpr std::array kApplicationMessages{
    ApplicationMessage{WM_FORMS_WAKE, "WM_FORMS_WAKE"},
    ApplicationMessage{WM_PROGRAM_ENDED, "WM_PROGRAM_ENDED"},
    ApplicationMessage{WM_HANDED_OVER_START, "WM_HANDED_OVER_START"},
    ApplicationMessage{WM_HANDED_OVER_ANSWER, "WM_HANDED_OVER_ANSWER"},
    ApplicationMessage{WM_SWITCH, "WM_SWITCH"},
    ApplicationMessage{WM_SWITCH_LEARNED, "WM_SWITCH_LEARNED"},
};

// The first row whose number is outside the range or taken by an earlier
// row; the table's size when every row is sound.
template <std::size_t N>
constexpr std::size_t firstUnsoundMessage(
    const std::array<ApplicationMessage, N>& table) {
  for (std::size_t i = 0; i < N; ++i) {
    const std::uint32_t number = table[i].number;
    if (number < kApplicationMessagesFirst || number > kApplicationMessagesLast) return i;
    for (std::size_t j = 0; j < i; ++j)
      if (table[j].number == number) return i;
  }
  return N;
}

static_assert(firstUnsoundMessage(kApplicationMessages) == kApplicationMessages.size(),
              "two application messages share a number, or one is out of range");

}  // namespace desktop
