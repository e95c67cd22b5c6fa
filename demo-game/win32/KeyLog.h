// The demo game's key log: one line per key event received, flushed at once,
// in the format the Linux demo game writes too ("down Left", "up Alt",
// "pause-open", "exit"...), so one set of end-to-end checks reads both.
#pragma once

#include <cstdio>
#include <string>

namespace demogame {

// Left Right Up Down Space Shift Return Escape Alt F4, or "other:<vk>".
std::string keyName(unsigned virtualKey);

class KeyLog {
 public:
  KeyLog() = default;
  ~KeyLog();
  KeyLog(const KeyLog&) = delete;
  KeyLog& operator=(const KeyLog&) = delete;

  // Opens (truncates) the file; false when it cannot be written.
  bool open(const std::wstring& path);
  void key(bool down, unsigned virtualKey);
  void event(const char* what);

 private:
  void line(const std::string& text);
  std::FILE* file_ = nullptr;
};

}  // namespace demogame
