// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the command-line rule: arguments split from the input at NUL
// bytes, read by the Windows and by the Linux rule. Checks what must hold for
// any input, not only that nothing crashes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "text/Text.h"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

bool containsIgnoringCase(const std::string& text, const std::string& what) {
  return text::upperAsciiOnly(text).find(text::upperAsciiOnly(what)) != std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> arguments(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0)
      arguments.emplace_back();
    else
      arguments.back().push_back(static_cast<char>(data[i]));
  }

  const std::string joined = quirvenc::joinArguments(arguments);
  // Nothing of code 32 or less is left at the end.
  require(joined.empty() || static_cast<unsigned char>(joined.back()) > 32);

  quirvenc::CommandLineRule windows;
  const std::string onWindows = quirvenc::programFromArguments(arguments, windows);
  // Either nothing, or the joined text upper-cased, which names an .EXE.
  require(onWindows.empty() || onWindows == text::upperAsciiOnly(joined));
  require(onWindows.empty() || onWindows.find(".EXE") != std::string::npos);
  require(!onWindows.empty() || !containsIgnoringCase(joined, ".exe"));

  // With every prefix an existing file: the same text, its program part
  // (ending in ".EXE") quoted when that holds a blank.
  windows.isExecutableFile = [](const std::string&) { return true; };
  const std::string quoted = quirvenc::programFromArguments(arguments, windows);
  require(quoted.empty() == onWindows.empty());
  if (quoted != onWindows) {
    const std::size_t close = quoted.find('"', 1);
    require(quoted.front() == '"' && close != std::string::npos);
    const std::string program = quoted.substr(1, close - 1);
    require(program.size() >= 4 && program.compare(program.size() - 4, 4, ".EXE") == 0);
    require(program.find(' ') != std::string::npos);
    require(program + quoted.substr(close + 1) == onWindows);
  }

  quirvenc::CommandLineRule linux;
  linux.keepCase = true;
  linux.isExecutableFile = [](const std::string&) { return false; };
  const std::string onLinux = quirvenc::programFromArguments(arguments, linux);
  // The same decision as on Windows, unless an argument holds a double
  // quote; then a list of arguments, each quoted.
  bool anyQuote = false;
  for (const std::string& argument : arguments)
    anyQuote |= argument.find('"') != std::string::npos;
  require(onLinux.empty() == (onWindows.empty() || anyQuote));
  if (!onLinux.empty()) {
    std::size_t quotes = 0;
    for (char c : onLinux) quotes += c == '"';
    require(onLinux.front() == '"' && onLinux.back() == '"' && quotes % 2 == 0);
  }
  return 0;
}
