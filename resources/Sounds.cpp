// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/Sounds.h"

namespace sounds {

// Scans kClips in order, comparing whole names case-sensitively, and returns a pointer into that
// table.
const Clip* find(std::string_view name) {
  for (std::size_t i = 0; i < kClipCount; ++i)
    if (kClips[i].name == name) return &kClips[i];
  return nullptr;
}

}  // namespace sounds
