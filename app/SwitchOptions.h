// SPDX-License-Identifier: GPL-3.0-or-later
// The switch options: which switches select and the switch filter's times,
// as the options dialog sets them and Quirvenc.ini keeps them, section
// [Opcions], one key per option. A school sets up many computers alike by
// copying that section, so every value is checked on reading: an unknown,
// malformed or out-of-range value keeps that option's default.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct OpcionsCommutador {
  bool ratoli = true;      // CommutadorRatoli: a click on a scan button selects
  std::string tecla;       // CommutadorTecla: a key name ("F13", "space"); "" none
  std::string dispositiu;  // CommutadorDispositiu: an input device's name; "" none
  std::string boto;        // CommutadorBoto: "device name,button"; "" none
  std::int32_t tempsAcceptacio = 0;    // TempsAcceptacio, ms; 0 off
  std::int32_t tempsAlliberament = 0;  // TempsAlliberament, ms; 0 off
  bool operator==(const OpcionsCommutador&) const = default;
};

// The options in force; the defaults until the file has been read.
extern OpcionsCommutador Opcions;

// The longest time either filter time may be set to.
inline constexpr std::int32_t kTempsMaxim = 10000;

// A time in milliseconds as the file writes it: decimal digits only, from 0
// to kTempsMaxim; anything else is nothing.
std::optional<std::int32_t> tempsDeText(std::string_view text);
// A gamepad button as the file writes it: the device's name, a comma and
// the button (the last comma separates: a name may hold commas, a button
// name never does). Nothing when either part is empty.
struct BotoDeComandament {
  std::string dispositiu;
  std::string boto;
};
std::optional<BotoDeComandament> botoDeText(std::string_view text);

// Reads [Opcions] from Quirvenc.ini; a missing file or section gives the
// defaults.
OpcionsCommutador LlegeixOpcions();
// Writes every key of [Opcions]; false when the file could not be written.
bool DesaOpcions(const OpcionsCommutador& opcions);
