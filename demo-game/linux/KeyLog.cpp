/*
 * Turns keysyms into the key names used in the log and writes the log's lines. open() sets the
 * file that line() writes to; until it succeeds, lines are dropped silently.
 */
#include "KeyLog.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <ctime>

namespace demo {

std::string keyLogName(unsigned long keysym) {
  switch (keysym) {
    case XK_Left:
      return "Left";
    case XK_Right:
      return "Right";
    case XK_Up:
      return "Up";
    case XK_Down:
      return "Down";
    case XK_space:
      return "Space";
    // Left and right keys share one name, so the log does not tell them apart.
    case XK_Shift_L:
    case XK_Shift_R:
      return "Shift";
    case XK_Return:
      return "Return";
    case XK_Escape:
      return "Escape";
    case XK_Alt_L:
    case XK_Alt_R:
      return "Alt";
    case XK_F4:
      return "F4";
    default:
      break;
  }
  // XKeysymToString() returns null for a keysym without a name; its decimal number is then used.
  const char* name = XKeysymToString(keysym);
  return std::string("other:") + (name ? name : std::to_string(keysym));
}

KeyLog::~KeyLog() {
  if (file_) std::fclose(file_);
}

bool KeyLog::open(const std::string& path, bool timestamps) {
  timestamps_ = timestamps;
  file_ = std::fopen(path.c_str(), "w");
  return file_ != nullptr;
}

void KeyLog::line(const std::string& text) {
  if (!file_) return;
  std::fputs(text.c_str(), file_);
  if (timestamps_) {
    // Seconds and nanoseconds join into microseconds: 12 s and 345678900 ns give 12345678. The
    // cast to long long comes before the multiplication, so a 32-bit time_t cannot overflow.
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::fprintf(file_, " @%lld",
                 static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000);
  }
  std::fputc('\n', file_);
  std::fflush(file_);
}

}  // namespace demo
