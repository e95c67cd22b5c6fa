// The demo game's key log: one line per key event received, written and
// flushed at once so that a test reading the file sees every line as it
// happens. The Windows demo game writes the same lines.
#pragma once

#include <cstdio>
#include <string>

namespace demo {

// The log's name for a keysym: Left Right Up Down Space Shift Return Escape
// Alt F4, or "other:<keysym name>" for anything else.
std::string keyLogName(unsigned long keysym);

class KeyLog {
 public:
  KeyLog() = default;
  ~KeyLog();
  KeyLog(const KeyLog&) = delete;
  KeyLog& operator=(const KeyLog&) = delete;

  // Opens (truncates) the file; false when it cannot be written. With
  // `timestamps`, each line ends in " @" and the microseconds of the
  // monotonic clock at which the event was taken from the server (for the
  // benchmark; the tests read lines without them).
  bool open(const std::string& path, bool timestamps = false);
  void keyDown(unsigned long keysym) { line("down " + keyLogName(keysym)); }
  void keyUp(unsigned long keysym) { line("up " + keyLogName(keysym)); }
  void line(const std::string& text);

 private:
  std::FILE* file_ = nullptr;
  bool timestamps_ = false;
};

}  // namespace demo
