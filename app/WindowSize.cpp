// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/WindowSize.h"

#include <string>

#include "platform/DesktopServices.h"

// Stores the window size as a decimal number in the settings file and accepts back only the sizes
// in kMides. Neither reading nor saving changes Mida.
std::int32_t Mida = 100;

namespace {

constexpr const char* kSettingsFile = "Quirvenc.ini";
constexpr const char* kSection = "Opcions";
constexpr const char* kMida = "Mida";

}  // namespace

std::optional<std::int32_t> midaDeText(std::string_view text) {
  // Compared as text, so "0100" or "100%" matches no size.
  for (std::int32_t mida : kMides)
    if (text == std::to_string(mida)) return mida;
  return std::nullopt;
}

std::int32_t LlegeixMida() {
  const std::string text =
      desktop::Desktop().GetPrivateProfileStringA(kSection, kMida, "", 32, kSettingsFile);
  // A missing or unlisted value gives 100.
  return midaDeText(text).value_or(100);
}

bool DesaMida(std::int32_t mida) {
  return desktop::Desktop().WritePrivateProfileStringA(
      kSection, kMida, std::to_string(mida), kSettingsFile);
}
