// SPDX-License-Identifier: GPL-3.0-or-later
// What Quirvenc says, once per run, when no key guardian can be had: a key
// it holds would then stay down should Quirvenc be killed. The desktops
// report the loss; the words are the units', in the interface language.
#pragma once

#include <string_view>

namespace quirvenc {

// Its own caption, so that it is never taken for the main window.
inline constexpr std::string_view kKeysUnguardedCaption = "Quirvenc - keyguard";

// For the interface language as the form layer knows it ("ca", "es");
// Catalan for any other.
std::string_view KeysUnguardedText(std::string_view language);

}  // namespace quirvenc
