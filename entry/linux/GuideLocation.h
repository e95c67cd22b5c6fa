// SPDX-License-Identifier: GPL-3.0-or-later
// Where the user guide is on this machine, for --help: beside the installed
// program (PREFIX/bin/quirvenc finds PREFIX/share/doc/quirvenc, whatever
// prefix it was installed or packaged under), else the source tree's docs/
// for a program run from its build folder.
#pragma once

#include <string>

namespace quirvenc::linux_entry {

// The running program's path: /proc/self/exe, else (no /proc, as in a bare
// chroot) argv[0] as the shell found it, along PATH when it has no slash.
std::string runningProgramPath(const char* argv0);

// The guide's folder, without a trailing slash. `programPath` is the
// running program's own path (/proc/self/exe); `sourceDocs` the source
// tree's docs folder.
std::string guideFolder(const std::string& programPath, const std::string& sourceDocs);

}  // namespace quirvenc::linux_entry
