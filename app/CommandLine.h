// SPDX-License-Identifier: GPL-3.0-or-later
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
// contains ".EXE", its program part quoted when that names an existing file
// and holds a blank. Linux (rule.keepCase): when the joined text contains
// ".exe" in any case, or the first argument names an executable file, the
// arguments as typed, each in double quotes (none when one holds a quote).
std::string programFromArguments(const std::vector<std::string>& arguments,
                                 const CommandLineRule& rule);

}  // namespace quirvenc
