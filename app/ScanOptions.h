// SPDX-License-Identifier: GPL-3.0-or-later
// The scan's own options: extra time on the first item shown after the scan
// (re)starts or after a selection, and the number of full loops without a
// selection after which the scan pauses by itself. They live beside the
// switch options in [Opcions] of Quirvenc.ini and are checked the same way:
// a malformed or out-of-range value keeps that option's default.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

struct OpcionsEscaneig {
  std::int32_t tempsPrimerElement = 0;  // TempsPrimerElement, ms; 0 off
  std::int32_t voltes = 0;              // Voltes, full loops; 0 never pauses
  bool operator==(const OpcionsEscaneig&) const = default;
};

// The options in force; the defaults until the file has been read.
extern OpcionsEscaneig Escaneig;

// The most loops the file and the dialog take.
inline constexpr std::int32_t kVoltesMaximes = 99;

// A loop count as the file writes it: decimal digits only, 0 to
// kVoltesMaximes; anything else is nothing.
std::optional<std::int32_t> voltesDeText(std::string_view text);

OpcionsEscaneig LlegeixOpcionsEscaneig();
// Writes the scan's keys of [Opcions]; false when the file could not be written.
bool DesaOpcionsEscaneig(const OpcionsEscaneig& opcions);
