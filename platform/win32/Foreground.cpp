#include "platform/win32/Foreground.h"

namespace win32 {

// Windows lets a process change the foreground window only when it is the
// foreground process or received the last input event. A click on one of our
// buttons satisfies that; a selection made by sound does not, and then
// SetForegroundWindow only flashes the game's taskbar entry while the keys go
// elsewhere.
//
// So, when the change is refused, our thread attaches its input queue to the
// thread of the current foreground window for the moment of the change:
// attached threads share their activation and focus state (AttachThreadInput),
// so the change is made as the foreground thread's own. Rejected
// alternatives: a synthetic Alt tap (it would reach the game as a key),
// AllowSetForegroundWindow (only the foreground process may call it), and
// lowering SPI_SETFOREGROUNDLOCKTIMEOUT (a system-wide setting that changes
// every other program's behaviour).
bool bringToForeground(HWND window) {
  if (!window || !IsWindow(window)) return false;
  BringWindowToTop(window);
  if (GetForegroundWindow() == window) return true;
  if (SetForegroundWindow(window) && GetForegroundWindow() == window) return true;

  HWND foreground = GetForegroundWindow();
  DWORD self = GetCurrentThreadId();
  DWORD other = foreground ? GetWindowThreadProcessId(foreground, nullptr) : 0;
  // A hung foreground thread would hold us up in the activation messages.
  bool attached = other != 0 && other != self && !IsHungAppWindow(foreground) &&
                  AttachThreadInput(self, other, TRUE);
  BringWindowToTop(window);
  SetForegroundWindow(window);
  if (attached) AttachThreadInput(self, other, FALSE);
  return GetForegroundWindow() == window;
}

}  // namespace win32
