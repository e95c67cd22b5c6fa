// SPDX-License-Identifier: GPL-3.0-or-later
// The scan's own options: extra time on the first item shown after the scan
// (re)starts or after a selection, the number of full loops without a
// selection after which the scan pauses by itself, the highlight, and the
// sounds of auditory scanning. They live beside the
// switch options in [Opcions] of Quirvenc.ini and are checked the same way:
// a malformed or out-of-range value keeps that option's default.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// How the highlighted button is shown: today's yellow caption, or a frame
// in one of the colour pairs (fore on back).
enum class Ressaltat { Color, MarcGrocNegre, MarcNegreGroc, MarcBlancBlau };

struct OpcionsEscaneig {
  std::int32_t tempsPrimerElement = 0;     // TempsPrimerElement, ms; 0 off
  std::int32_t voltes = 0;                 // Voltes, full loops; 0 never pauses
  Ressaltat ressaltat = Ressaltat::Color;  // Ressaltat: "Color" or "Marc PAIR"
  bool soPerPas = false;                   // SoPerPas: a tick at each step
  bool veuPerPas = false;  // VeuPerPas: the highlighted button's name at each step
  bool operator==(const OpcionsEscaneig&) const = default;
};

// The options in force; the defaults until the file has been read.
extern OpcionsEscaneig Escaneig;

// The most loops the file and the dialog take.
inline constexpr std::int32_t kVoltesMaximes = 99;

// A loop count as the file writes it: decimal digits only, 0 to
// kVoltesMaximes; anything else is nothing.
std::optional<std::int32_t> voltesDeText(std::string_view text);
// The highlight as the file writes it: "Color", "Marc" (yellow on black),
// "Marc GrocNegre", "Marc NegreGroc", "Marc BlancBlau"; any case.
std::optional<Ressaltat> ressaltatDeText(std::string_view text);
std::string textDeRessaltat(Ressaltat ressaltat);

OpcionsEscaneig LlegeixOpcionsEscaneig();
// Writes the scan's keys of [Opcions]; false when the file could not be written.
bool DesaOpcionsEscaneig(const OpcionsEscaneig& opcions);
