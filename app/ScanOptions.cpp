// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ScanOptions.h"

#include <string>

#include "app/SwitchOptions.h"
#include "platform/DesktopServices.h"

OpcionsEscaneig Escaneig;

namespace {

constexpr const char* kSettingsFile = "Quirvenc.ini";
constexpr const char* kSection = "Opcions";
constexpr const char* kPrimerElement = "TempsPrimerElement";
constexpr const char* kVoltes = "Voltes";

std::string read(const char* key) {
  return desktop::Desktop().GetPrivateProfileStringA(kSection, key, "", 32,
                                                     kSettingsFile);
}

}  // namespace

std::optional<std::int32_t> voltesDeText(std::string_view text) {
  if (text.empty() || text.size() > 2) return std::nullopt;
  std::int32_t loops = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    loops = loops * 10 + (c - '0');
  }
  return loops;  // two digits never pass kVoltesMaximes
}

OpcionsEscaneig LlegeixOpcionsEscaneig() {
  OpcionsEscaneig opcions;
  opcions.tempsPrimerElement = tempsDeText(read(kPrimerElement)).value_or(0);
  opcions.voltes = voltesDeText(read(kVoltes)).value_or(0);
  return opcions;
}

bool DesaOpcionsEscaneig(const OpcionsEscaneig& opcions) {
  desktop::DesktopServices& services = desktop::Desktop();
  const bool first = services.WritePrivateProfileStringA(
      kSection, kPrimerElement, std::to_string(opcions.tempsPrimerElement),
      kSettingsFile);
  const bool second = services.WritePrivateProfileStringA(
      kSection, kVoltes, std::to_string(opcions.voltes), kSettingsFile);
  return first && second;
}
