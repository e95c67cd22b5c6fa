// SPDX-License-Identifier: GPL-3.0-or-later
// Each game's setup, remembered between runs: the keys, hold mode, the pause
// after a selection, the window's title and the step and pause lengths,
// keyed by the game's program as it was started. Kept in Quirvenc.ini, one
// section per game ([Joc1], [Joc2]...), the last game's program in [Jocs].
// Two keys of [Opcions] turn the memory on and let a remembered game start
// without the key dialog.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

struct OpcionsJocs {
  bool recorda = false;      // RecordaJocs: each game's setup is kept
  bool senseDialeg = false;  // SenseDialeg: a remembered game skips the key dialog
  bool operator==(const OpcionsJocs&) const = default;
};

// The options in force; the defaults until the file has been read.
extern OpcionsJocs Jocs;

OpcionsJocs LlegeixOpcionsJocs();
bool DesaOpcionsJocs(const OpcionsJocs& opcions);

struct PerfilJoc {
  std::string programa;                  // as started: a path, maybe with arguments
  std::array<std::int32_t, 5> tecles{};  // as the key table holds them
  bool mantenir = true;                  // hold mode
  bool paraEscaneig = false;             // pause after a selection
  std::string titol;                     // the game window's title
  std::int32_t pas = 12;                 // step length, tenths of a second
  std::string paro = "10";               // pause length as typed, tenths
  bool operator==(const PerfilJoc&) const = default;
};

// The most games the file keeps; the oldest section is reused after that.
inline constexpr int kPerfilsMaxims = 50;

// The profile kept for `programa`, when there is one whose game still exists
// and whose values read back; nothing otherwise.
std::optional<PerfilJoc> BuscaPerfil(const std::string& programa);
// Keeps `perfil` (replacing the one of the same program) and makes its game
// the last one; false when the file could not be written.
bool DesaPerfil(const PerfilJoc& perfil);
// The folder of the last game whose program still exists; "" when none.
std::string CarpetaDarrerJoc();
// The program file a command line starts: the quoted part, the whole text
// when it names a file, or the text up to the first blank.
std::string FitxerDelPrograma(const std::string& programa);
