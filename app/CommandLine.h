// The game program named on the command line.
#pragma once

#include <string>
#include <vector>

#include "app/Quirvenc.h"

// The arguments joined during start-up; nothing reads it afterwards.
extern std::string LiniaOrdres;

namespace quirvenc {

// The arguments (the program's own path excluded), each followed by one
// blank, with every trailing character of code 32 or less removed. A path
// with blanks given unquoted thus comes out whole, single blanks between.
std::string joinArguments(const std::vector<std::string>& arguments);

// The program to launch at start, or an empty text when the command line
// names none. Windows: the joined text upper-cased (a to z only) when it
// contains ".EXE". Linux (rule.keepCase): the joined text as typed when it
// contains ".exe" in any case, or when the first argument names an
// executable file.
std::string programFromArguments(const std::vector<std::string>& arguments,
                                 const CommandLineRule& rule);

}  // namespace quirvenc
