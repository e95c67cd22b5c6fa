// SPDX-License-Identifier: GPL-3.0-or-later
// What the program tells the user when the desktop keeps a key or the
// microphone from it, in the interface language.
#pragma once

#include <string>

enum class Notice {
  // The game runs as administrator: no key of ours can reach it.
  ElevatedGame,
  // The game's window was found but stayed behind another window.
  GameNotInFront,
  // The privacy setting keeps programs from the microphone.
  MicrophoneRefused,
};

// The notice in the language the interface shows now (Catalan or Spanish).
std::string TextOf(Notice notice);
