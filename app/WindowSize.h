// SPDX-License-Identifier: GPL-3.0-or-later
// The windows' size: 100, 150 or 200 per cent of the layouts, for players
// who need larger buttons. It lives beside the other options in [Opcions]
// of Quirvenc.ini as Mida=; a malformed or unknown value keeps 100. It is
// read before the windows are created, and a change takes effect at the
// next start.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

inline constexpr std::int32_t kMides[] = {100, 150, 200};

// The size in force; 100 until the file has been read.
extern std::int32_t Mida;

// A size as the file writes it: exactly "100", "150" or "200".
std::optional<std::int32_t> midaDeText(std::string_view text);

std::int32_t LlegeixMida();
// Writes Mida= of [Opcions]; false when the file could not be written.
bool DesaMida(std::int32_t mida);
