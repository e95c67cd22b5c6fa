// SPDX-License-Identifier: GPL-3.0-or-later
// The portable names first: windows.h defines some of them as macros.
#include "platform/DesktopServices.h"
#include "platform/GamepadButtons.h"
// Then the Windows ones.
#include "platform/win32/GamepadSwitch.h"

#include <xinput.h>

#include <array>
#include <optional>

namespace desktop::win32 {

namespace {

constexpr UINT kPollMs = 10;
// Polls between looks at a pad that is not plugged in.
constexpr unsigned kAbsentPolls = 100;

// The timer procedure has no context of its own: one pad switch per process.
struct State {
  UINT_PTR timer = 0;
  HWND window = nullptr;  // where the button's presses go; null: none taken
  int pad = -1;
  std::uint16_t bit = 0;
  HWND learningWindow = nullptr;
  std::string heard;
  std::array<std::uint16_t, XUSER_MAX_COUNT> buttons{};  // at the last reading
  std::array<bool, XUSER_MAX_COUNT> present{};
  unsigned polls = 0;
};
State state;

// The pad's buttons now; nothing when it is not plugged in. An absent pad
// is asked again only every kAbsentPolls polls.
std::optional<std::uint16_t> read(int pad) {
  if (!state.present[pad] && state.polls % kAbsentPolls != 0) return std::nullopt;
  XINPUT_STATE reading{};
  state.present[pad] = XInputGetState(DWORD(pad), &reading) == ERROR_SUCCESS;
  if (!state.present[pad]) return std::nullopt;
  return reading.Gamepad.wButtons;
}

void CALLBACK poll(HWND, UINT, UINT_PTR, DWORD) {
  ++state.polls;
  for (int pad = 0; pad < XUSER_MAX_COUNT; ++pad) {
    const bool watched = state.window && pad == state.pad;
    if (!watched && !state.learningWindow) continue;
    const bool wasPresent = state.present[pad];
    const std::optional<std::uint16_t> now = read(pad);
    // A pad that comes starts from its buttons as they are.
    const std::uint16_t before = wasPresent ? state.buttons[pad] : now.value_or(0);
    const std::uint16_t buttons = now.value_or(0);
    state.buttons[pad] = buttons;
    if (watched) {
      if (const std::optional<bool> change = buttonChange(before, buttons, state.bit))
        PostMessageW(state.window, WM_SWITCH,
                     WPARAM(SwitchKind::Button) | (*change ? SWITCH_PRESSED : 0),
                     LPARAM(GetTickCount()));
    }
    if (state.learningWindow) {
      const std::uint16_t bit = firstNewlyPressed(before, buttons);
      if (bit != 0 && !nameOfXInputButton(bit).empty()) {
        state.heard = nameOfXInputPad(pad) + "," + nameOfXInputButton(bit);
        PostMessageW(state.learningWindow, WM_SWITCH_LEARNED, 1, 0);
        state.learningWindow = nullptr;
      }
    }
  }
}

void startPolling() {
  if (state.timer) return;
  state.polls = 0;
  state.present.fill(false);
  state.buttons.fill(0);
  state.timer = SetTimer(nullptr, 0, kPollMs, poll);
}

void stopPollingWhenIdle() {
  if (state.window || state.learningWindow || !state.timer) return;
  KillTimer(nullptr, state.timer);
  state.timer = 0;
}

}  // namespace

GamepadSwitch::~GamepadSwitch() {
  state.learningWindow = nullptr;
  giveBack();
}

bool GamepadSwitch::take(const std::string& pad, const std::string& button, HWND window) {
  giveBack();
  const std::optional<int> number = xinputPadOfName(pad);
  const std::optional<std::uint16_t> bit = xinputButtonOfName(button);
  if (!number || !bit) return false;
  startPolling();
  state.pad = *number;
  state.bit = *bit;
  state.window = window;
  // Read at once: the answer says whether the pad is there, and the
  // button's state then is its state before any press.
  state.polls = 0;
  const std::optional<std::uint16_t> now = read(*number);
  state.buttons[*number] = now.value_or(0);
  return now.has_value();
}

void GamepadSwitch::giveBack() {
  if (state.window && state.pad >= 0 && (state.buttons[state.pad] & state.bit))
    PostMessageW(state.window, WM_SWITCH, WPARAM(SwitchKind::Button),
                 LPARAM(GetTickCount()));
  state.window = nullptr;
  state.pad = -1;
  stopPollingWhenIdle();
}

bool GamepadSwitch::listen(HWND window) {
  state.heard.clear();
  bool any = false;
  startPolling();
  state.polls = 0;
  for (int pad = 0; pad < XUSER_MAX_COUNT; ++pad)
    if (const std::optional<std::uint16_t> now = read(pad)) {
      state.buttons[pad] = *now;
      any = true;
    }
  if (any) state.learningWindow = window;
  stopPollingWhenIdle();
  return any;
}

std::string GamepadSwitch::heard() const {
  return state.heard;
}

}  // namespace desktop::win32
