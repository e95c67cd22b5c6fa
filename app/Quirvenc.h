// SPDX-License-Identifier: GPL-3.0-or-later
// The program's entry, platform-neutral: each build's main() installs its
// form backend and desktop services, then calls RunQuirvenc.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace quirvenc {

// How the command line names the game program.
struct CommandLineRule {
  // Windows: the joined text is upper-cased and must contain ".EXE"; the
  // program part is quoted when it names an existing file.
  // Linux: the text keeps its case, ".exe" is found without regard to case,
  // and a first argument naming an executable file also counts; the
  // arguments stay a list (each quoted).
  bool keepCase = false;
  std::function<bool(const std::string& path)> isExecutableFile;
};

// Creates the four windows in start-up order: the main window (the
// application's main form), the input level dialog, the credits box and the
// key dialog. None is shown.
void createWindows();

// Start-up, message loop and shutdown. `arguments` excludes the program's own
// path. Needs forms::installApplication() and desktop::InstallDesktop() done.
int RunQuirvenc(const std::vector<std::string>& arguments, const CommandLineRule& rule);

}  // namespace quirvenc
