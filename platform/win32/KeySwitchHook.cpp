// SPDX-License-Identifier: GPL-3.0-or-later
// The portable names first: windows.h defines some of them as macros.
#include "platform/DesktopServices.h"
// Then the Windows ones.
#include "platform/win32/KeyNames.h"
#include "platform/win32/KeySwitchHook.h"

namespace desktop::win32 {

namespace {

// The hook procedure has no context of its own: one hook per process.
struct HookState {
  HHOOK hook = nullptr;
  HWND window = nullptr;  // where the switch's presses go; null: no key taken
  DWORD virtualKey = 0;
  bool extended = false;
  // The state last posted to the window; a key event that does not change it is not posted.
  bool down = false;
  HWND learningWindow = nullptr;  // set while listening for a key
  DWORD heardKey = 0;
  bool heardExtended = false;
};
HookState state;

// Returning 1 swallows the event; the rest goes on to the next hook. Listening is tested before
// the switch, so a press of the current switch key is then learned, not posted as a switch press.
LRESULT CALLBACK keyboardHook(int code, WPARAM message, LPARAM data) {
  if (code == HC_ACTION) {
    const auto* key = reinterpret_cast<const KBDLLHOOKSTRUCT*>(data);
    const bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
    const bool extended = (key->flags & LLKHF_EXTENDED) != 0;
    if (key->dwExtraInfo != kOwnKeyEvent) {
      if (state.learningWindow) {
        if (down) {
          state.heardKey = key->vkCode;
          state.heardExtended = extended;
          PostMessageW(state.learningWindow, WM_SWITCH_LEARNED, 1, 0);
          state.learningWindow = nullptr;
        }
        return 1;
      }
      const bool returnKey = state.virtualKey == VK_RETURN;
      if (state.window && key->vkCode == state.virtualKey &&
          (!returnKey || extended == state.extended)) {
        // Down, down, down, up posts one press and one release, though all four are swallowed.
        if (down != state.down) {
          state.down = down;
          PostMessageW(state.window, WM_SWITCH,
                       WPARAM(SwitchKind::Key) | (down ? SWITCH_PRESSED : 0),
                       LPARAM(key->time));
        }
        return 1;
      }
    }
  }
  return CallNextHookEx(nullptr, code, message, data);
}

}  // namespace

KeySwitchHook::~KeySwitchHook() {
  // Both windows must be cleared first, as uninstallWhenIdle keeps the hook while either is set.
  state.window = nullptr;
  state.learningWindow = nullptr;
  uninstallWhenIdle();
}

// Does nothing when the hook is already in. Windows calls a low-level hook on the thread that
// installed it, so that thread must keep handling messages.
bool KeySwitchHook::install() {
  if (!state.hook)
    state.hook =
        SetWindowsHookExW(WH_KEYBOARD_LL, keyboardHook, GetModuleHandleW(nullptr), 0);
  return state.hook != nullptr;
}

void KeySwitchHook::uninstallWhenIdle() {
  if (state.hook && !state.window && !state.learningWindow) {
    UnhookWindowsHookEx(state.hook);
    state.hook = nullptr;
  }
}

bool KeySwitchHook::take(const std::string& keyName, HWND window) {
  // The former key is given up first, so a false return leaves no key taken.
  giveBack();
  const std::optional<NamedKey> key = keyOfName(keyName);
  if (!key || !install()) return false;
  state.virtualKey = key->virtualKey;
  state.extended = key->extended;
  state.down = false;
  state.window = window;
  return true;
}

void KeySwitchHook::giveBack() {
  state.window = nullptr;
  state.down = false;
  uninstallWhenIdle();
}

// The switch key stays set meanwhile and works again once a key has been heard.
bool KeySwitchHook::listen(HWND window) {
  if (!install()) return false;
  state.learningWindow = window;
  return true;
}

// Empty before any key has been heard, or when the key has no name in our spelling.
std::string KeySwitchHook::heard() const {
  return nameOfKey(static_cast<std::uint8_t>(state.heardKey), state.heardExtended);
}

}  // namespace desktop::win32
