#include "demo-game/win32/KeyLog.h"

#include <windows.h>

namespace demogame {

std::string keyName(unsigned virtualKey) {
  switch (virtualKey) {
    case VK_LEFT:
      return "Left";
    case VK_RIGHT:
      return "Right";
    case VK_UP:
      return "Up";
    case VK_DOWN:
      return "Down";
    case VK_SPACE:
      return "Space";
    case VK_SHIFT:
    case VK_LSHIFT:
    case VK_RSHIFT:
      return "Shift";
    case VK_RETURN:
      return "Return";
    case VK_ESCAPE:
      return "Escape";
    case VK_MENU:
    case VK_LMENU:
    case VK_RMENU:
      return "Alt";
    case VK_F4:
      return "F4";
    default:
      return "other:" + std::to_string(virtualKey);
  }
}

KeyLog::~KeyLog() {
  if (file_) std::fclose(file_);
}

bool KeyLog::open(const std::wstring& path) {
  // Binary: lines end with "\n" alone, as the Linux demo game writes them.
  file_ = _wfopen(path.c_str(), L"wb");
  return file_ != nullptr;
}

void KeyLog::key(bool down, unsigned virtualKey) {
  line((down ? "down " : "up ") + keyName(virtualKey));
}

void KeyLog::event(const char* what) {
  line(what);
}

void KeyLog::line(const std::string& text) {
  if (!file_) return;
  std::fputs(text.c_str(), file_);
  std::fputc('\n', file_);
  // A test reads the log while the game runs.
  std::fflush(file_);
}

}  // namespace demogame
