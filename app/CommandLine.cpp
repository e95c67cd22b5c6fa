#include "app/CommandLine.h"

#include "text/Text.h"

std::string LiniaOrdres;

namespace quirvenc {

namespace {

bool containsExe(const std::string& text) {
  // Only ASCII letters fold, so the upper-cased copy can be searched.
  return text::upperAsciiOnly(text).find(".EXE") != std::string::npos;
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
  if (containsExe(line)) return line;
  if (rule.keepCase && rule.isExecutableFile && rule.isExecutableFile(arguments.front()))
    return line;
  return {};
}

}  // namespace quirvenc
