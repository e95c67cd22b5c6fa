// SPDX-License-Identifier: GPL-3.0-or-later
#include "entry/linux/InfoOptions.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "entry/linux/GuideLocation.h"

#ifndef QUIRVENC_VERSION
#error "QUIRVENC_VERSION must give the project's version"
#endif
#if !defined(QUIRVENC_SOURCE_DOCS) || !defined(QUIRVENC_BUGTRACKER_URL)
#error \
    "QUIRVENC_SOURCE_DOCS and QUIRVENC_BUGTRACKER_URL must be defined (the latter may be empty)"
#endif

namespace quirvenc::linux_entry {
namespace {

// Answers the two information options from the command line alone: answerInfoOption picks the
// text, helpText completes this fixed part with the guide's place, and print turns the outcome of
// writing into the exit status.
constexpr const char* kHelp =
    "Usage: quirvenc [GAME [GAME-ARGUMENTS...]]\n"
    "       quirvenc --help | --version\n"
    "\n"
    "Lets a person who can work only one switch play keyboard games. Quirvenc\n"
    "starts GAME (the path of a program, or a name ending in .exe) with the\n"
    "arguments that follow it, then asks for the game's window and keys.\n"
    "Without GAME an open-file dialog asks for one.\n"
    "Every argument after the program's name is the game's, options included.\n"
    "\n"
    "  --help     show this help and exit (only as the sole argument)\n"
    "  --version  show the version and exit (only as the sole argument)\n"
    "\n"
    "Settings: $XDG_CONFIG_HOME/Quirvenc.ini (default ~/.config/Quirvenc.ini).\n"
    "QUIRVENC_ALSA_DEVICE names the ALSA capture device (default \"default\").\n"
    "Quirvenc needs an X11 display; under Wayland it runs through XWayland and\n"
    "reaches only the games that run there.\n";

// The fixed help, then where the guide is and, when the project has one,
// where problems are reported.
std::string helpText(const char* argv0) {
  std::string text = kHelp;
  // The folder comes back without a trailing slash, so the file name is added with one:
  // /opt/q/bin/quirvenc gives /opt/q/share/doc/quirvenc/guia-ca.md when the guide is installed
  // there.
  const std::string guide = guideFolder(runningProgramPath(argv0), QUIRVENC_SOURCE_DOCS);
  text += "\nUser guide: " + guide + "/guia-ca.md (Catalan), guia-es.md (Spanish),\n" +
          "guide-en.md (English). What to send when something goes wrong: its\n" +
          "section \"Com demanar ajuda\" (\"Cómo pedir ayuda\", \"Getting help\").\n";
  // The macro is a string that may be empty; its first character is then the closing NUL and the
  // line is left out.
  if (*QUIRVENC_BUGTRACKER_URL)
    text += std::string("Report problems at ") + QUIRVENC_BUGTRACKER_URL + "\n";
  return text;
}

int print(const char* text) {
  // A closed or full standard output is a failure the caller should see.
  if (std::fputs(text, stdout) == EOF || std::fflush(stdout) != 0) return 1;
  return 0;
}

}  // namespace

std::optional<int> answerInfoOption(int argc, char** argv) {
  // argc counts the program's name too, so 2 means one argument: "quirvenc game.exe --help" has 3
  // and is left to the game.
  if (argc != 2) return std::nullopt;
  if (std::strcmp(argv[1], "--help") == 0) return print(helpText(argv[0]).c_str());
  if (std::strcmp(argv[1], "--version") == 0)
    return print("quirvenc " QUIRVENC_VERSION "\n");
  return std::nullopt;
}

}  // namespace quirvenc::linux_entry
