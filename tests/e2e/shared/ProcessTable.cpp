// SPDX-License-Identifier: GPL-3.0-or-later
#include "shared/ProcessTable.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace e2e {
namespace {

bool readEntry(pid_t pid, ProcessEntry& entry, char& state) {
  // Read through the stream, not its buffer: a process that ends between
  // the open and the read fails the read (ESRCH), which the buffer's
  // iterator throws out of and the stream only marks.
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string content;
  std::getline(in, content);
  auto open = content.find('('), close = content.rfind(')');
  if (open == std::string::npos || close == std::string::npos) return false;
  entry.pid = pid;
  entry.name = content.substr(open + 1, close - open - 1);
  std::istringstream rest(content.substr(close + 2));
  rest >> state >> entry.parent;
  std::ifstream command("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
  for (std::string word; std::getline(command, word, '\0');)
    entry.commandLine += (entry.commandLine.empty() ? "" : " ") + word;
  return true;
}

}  // namespace

std::vector<pid_t> processesWhere(
    const std::function<bool(const ProcessEntry&)>& wanted) {
  std::vector<pid_t> found;
  std::error_code error;
  for (const auto& file : std::filesystem::directory_iterator("/proc", error)) {
    std::string name = file.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    ProcessEntry entry;
    char state = 0;
    if (readEntry(std::stoi(name), entry, state) && state != 'Z' && state != 'X' &&
        wanted(entry))
      found.push_back(entry.pid);
  }
  return found;
}

bool processGone(pid_t pid) {
  ProcessEntry entry;
  char state = 0;
  return !readEntry(pid, entry, state) || state == 'Z' || state == 'X';
}

}  // namespace e2e
