// SPDX-License-Identifier: GPL-3.0-or-later
// The game named on the command line, as the file a shell would run: a name
// without a slash is looked up on PATH (never in the current folder unless
// PATH says so), and a relative path is made absolute, so that the program
// started is the one the user meant, also when a Quirvenc running elsewhere
// launches it for a later start.
#pragma once

#include <string>
#include <vector>

namespace quirvenc::linux_entry {

// `name` as the shell resolves a command: with a slash, relative to
// `workingFolder` unless absolute; without one, the first executable file
// of that name in the folders of `searchPath` (an empty entry is the
// working folder; null: the system's default path), as an absolute path.
// Empty when a name without a slash is on no folder of the path.
std::string programPath(const std::string& name, const std::string& workingFolder,
                        const char* searchPath);

// The argument list with its first argument resolved by programPath in this
// process's folder and PATH, when it resolves; unchanged otherwise.
std::vector<std::string> withProgramResolved(std::vector<std::string> arguments);

bool isExecutableFile(const std::string& path);

}  // namespace quirvenc::linux_entry
