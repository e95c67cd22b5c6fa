// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommandLine.h"

#include "text/Text.h"

std::string LiniaOrdres;

namespace quirvenc {

namespace {

bool containsExe(const std::string& text) {
  // Only ASCII letters fold, so the upper-cased copy can be searched.
  return text::upperAsciiOnly(text).find(".EXE") != std::string::npos;
}

bool onlyControlCharacters(const std::string& text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) > 32) return false;
  return true;
}

// Linux: each argument in double quotes, so that the launcher's split gives
// back exactly these arguments (a path with blanks stays one). Trailing
// arguments of blanks and control characters go, as they go from the joined
// text. An argument holding a double quote cannot be passed on this way.
std::string quotedArgumentList(std::vector<std::string> arguments) {
  while (!arguments.empty() && onlyControlCharacters(arguments.back()))
    arguments.pop_back();
  std::string list;
  for (const std::string& argument : arguments) {
    if (argument.find('"') != std::string::npos) return {};
    if (!list.empty()) list += ' ';
    list += '"' + argument + '"';
  }
  return list;
}

// Windows: the program part in double quotes when the text names an existing
// file (the longest prefix ending in ".EXE" before a blank or the end), so
// that the system never tries the shorter paths an unquoted blank allows.
std::string withProgramQuoted(const std::string& line, const CommandLineRule& rule) {
  if (!rule.isExecutableFile || line.empty() || line.front() == '"') return line;
  std::size_t programEnd = 0;
  for (std::size_t at = line.find(".EXE"); at != std::string::npos;
       at = line.find(".EXE", at + 1)) {
    const std::size_t end = at + 4;
    if (end < line.size() && line[end] != ' ') continue;
    if (rule.isExecutableFile(line.substr(0, end))) programEnd = end;
  }
  // Nothing to quote without a blank; a quote inside cannot be quoted.
  if (programEnd == 0 || line.find(' ') >= programEnd || line.find('"') < programEnd)
    return line;
  return '"' + line.substr(0, programEnd) + '"' + line.substr(programEnd);
}

}  // namespace

std::string joinArguments(const std::vector<std::string>& arguments) {
  std::string joined;
  for (const std::string& argument : arguments) {
    joined += argument;
    joined += ' ';
  }
  // Blanks, tabs, line ends and other control characters; bytes of
  // accented letters (128 and above) are no control characters.
  while (!joined.empty() && static_cast<unsigned char>(joined.back()) <= 32)
    joined.pop_back();
  return joined;
}

std::string programFromArguments(const std::vector<std::string>& arguments,
                                 const CommandLineRule& rule) {
  std::string line = joinArguments(arguments);
  if (!rule.keepCase) line = text::upperAsciiOnly(line);
  if (line.empty()) return {};
  const bool named = containsExe(line) || (rule.keepCase && rule.isExecutableFile &&
                                           rule.isExecutableFile(arguments.front()));
  if (!named) return {};
  return rule.keepCase ? quotedArgumentList(arguments) : withProgramQuoted(line, rule);
}

}  // namespace quirvenc
