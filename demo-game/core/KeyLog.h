// SPDX-License-Identifier: GPL-3.0-or-later
// The demo game's key log: one line per key event and per change the game
// makes, written and flushed at once so that a test reading the file sees
// every line as it happens. The end-to-end tests and the benchmarks of both
// builds read these lines:
//   down <key> / up <key>   a key received (key names: see keyLogName)
//   focus in / focus out    the game gained or lost the keyboard
//   pause-open / pause-close
//   exit-asked / exit
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace demogame {

// The keys the game knows; any other key is `Other`.
enum class Key { Left, Right, Up, Down, Space, Shift, Return, Escape, Alt, F4, Other };

// A key as the game receives it: one of its own, or another one named as
// the platform names it (a keysym name, a virtual-key number).
struct GameKey {
  Key key = Key::Other;
  std::string otherName;
};

// Left Right Up Down Space Shift Return Escape Alt F4, or
// "other:<platform name>" for anything else.
std::string keyLogName(const GameKey& key);

// The lines that are not key events.
enum class LogEvent { GainedFocus, LostFocus, PauseOpen, PauseClose, ExitAsked, Exit };

class KeyLog {
 public:
  // A log that writes nothing (the game started without --log).
  KeyLog() = default;
  // Writes to `file`, which it closes at the end. With `timestamps`, each
  // line ends in " @" and the microseconds of the steady clock (the
  // monotonic clock on Linux) at which it was written, for the benchmark.
  KeyLog(std::FILE* file, bool timestamps) : file_(file), timestamps_(timestamps) {}
  ~KeyLog();
  KeyLog(const KeyLog&) = delete;
  KeyLog& operator=(const KeyLog&) = delete;

  void key(bool down, const GameKey& key);
  void event(LogEvent event);

 private:
  void line(std::string_view text);

  std::FILE* file_ = nullptr;
  bool timestamps_ = false;
};

}  // namespace demogame
