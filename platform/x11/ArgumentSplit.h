// SPDX-License-Identifier: GPL-3.0-or-later
// Splitting a command line into the words of a program's argument list,
// without a shell: blanks separate words, a stretch in double quotes keeps
// its blanks and loses the quotes. Nothing else is special.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace desktop::x11 {

std::vector<std::string> splitCommandLine(std::string_view commandLine);

}  // namespace desktop::x11
