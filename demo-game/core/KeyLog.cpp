// SPDX-License-Identifier: GPL-3.0-or-later
#include "demo-game/core/KeyLog.h"

#include <chrono>

namespace demogame {

// `otherName` counts for `Other` alone; the game's own keys ignore it.
std::string keyLogName(const GameKey& key) {
  switch (key.key) {
    case Key::Left:
      return "Left";
    case Key::Right:
      return "Right";
    case Key::Up:
      return "Up";
    case Key::Down:
      return "Down";
    case Key::Space:
      return "Space";
    case Key::Shift:
      return "Shift";
    case Key::Return:
      return "Return";
    case Key::Escape:
      return "Escape";
    case Key::Alt:
      return "Alt";
    case Key::F4:
      return "F4";
    case Key::Other:
      break;
  }
  return "other:" + key.otherName;
}

KeyLog::~KeyLog() {
  // A log made by the default constructor has no file, and fclose() must not be given null.
  if (file_) std::fclose(file_);
}

void KeyLog::key(bool down, const GameKey& key) {
  line((down ? "down " : "up ") + keyLogName(key));
}

// Each case passes a fixed word to line(), and those words are what the tests match.
void KeyLog::event(LogEvent event) {
  switch (event) {
    case LogEvent::GainedFocus:
      return line("focus in");
    case LogEvent::LostFocus:
      return line("focus out");
    case LogEvent::PauseOpen:
      return line("pause-open");
    case LogEvent::PauseClose:
      return line("pause-close");
    case LogEvent::ExitAsked:
      return line("exit-asked");
    case LogEvent::Exit:
      return line("exit");
  }
}

void KeyLog::line(std::string_view text) {
  // Makes every call on a log without a file a no-op, so callers need no test of their own.
  if (!file_) return;
  // Written by length, since a string_view need not end in a null character.
  std::fwrite(text.data(), 1, text.size(), file_);
  if (timestamps_) {
    // A clock reading of 12.5 seconds is written as " @12500000".
    auto now = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    std::fprintf(file_, " @%lld", static_cast<long long>(now.count()));
  }
  std::fputc('\n', file_);
  // A test reads the log while the game runs.
  std::fflush(file_);
}

}  // namespace demogame
