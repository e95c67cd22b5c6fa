// SPDX-License-Identifier: GPL-3.0-or-later
// Starting programs without a shell, as WinExec and ShellExecute do.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace desktop::x11 {

class ProgramLauncher {
 public:
  // Starts the command line: the whole text when it names an executable
  // file (a path with blanks chosen in the open dialog), else its words.
  // The Windows volume control's name starts pavucontrol. Answers 33 when
  // the program started, else a Windows error code below 32 (2 file not
  // found, 5 access denied, 11 bad format, 8 out of memory).
  std::uint32_t start(const std::string& commandLine);
  // Starts `program` with `arguments`; same answers.
  std::uint32_t spawn(const std::vector<std::string>& words);
  // Collects the programs that have ended, so none lingers as a zombie;
  // returns those it collected.
  std::vector<pid_t> reapEnded();
  // Told of every collection, whoever asked for it (a start collects too).
  std::function<void(const std::vector<pid_t>&)> onCollected;
  // The process the last successful start or spawn created.
  pid_t lastStarted() const { return children_.empty() ? 0 : children_.back(); }

 private:
  std::vector<pid_t> children_;
};

// The words start() runs for a command line (exposed for tests).
std::vector<std::string> wordsToRun(const std::string& commandLine);

}  // namespace desktop::x11
