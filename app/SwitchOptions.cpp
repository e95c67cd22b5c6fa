// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SwitchOptions.h"

#include "platform/DesktopServices.h"

// Turns the switch options into text in one section of the settings file and back. Reading starts
// from the struct's defaults and checks the mouse flag, the gamepad button and both times, while
// the key and device names are taken as they stand. Neither reading nor writing touches Opcions,
// so a caller must assign what it reads.
OpcionsCommutador Opcions;

namespace {

constexpr const char* kSettingsFile = "Quirvenc.ini";
constexpr const char* kSection = "Opcions";
constexpr const char* kRatoli = "CommutadorRatoli";
constexpr const char* kTecla = "CommutadorTecla";
constexpr const char* kDispositiu = "CommutadorDispositiu";
constexpr const char* kBoto = "CommutadorBoto";
constexpr const char* kAcceptacio = "TempsAcceptacio";
constexpr const char* kAlliberament = "TempsAlliberament";
// Device names reach about 80 characters on Linux; room for a button too.
constexpr std::uint32_t kValueSize = 256;

// The value of `key`; "" when the file, section or key is missing, which
// every option reads as its default.
std::string read(const char* key) {
  return desktop::Desktop().GetPrivateProfileStringA(kSection, key, "", kValueSize,
                                                     kSettingsFile);
}

}  // namespace

std::optional<std::int32_t> tempsDeText(std::string_view text) {
  // Five characters are enough for 10000 and keep ms at 99999 or less, so the sum cannot overflow.
  // Leading zeros count too: "000500" is refused.
  if (text.empty() || text.size() > 5) return std::nullopt;
  std::int32_t ms = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    ms = ms * 10 + (c - '0');
  }
  if (ms > kTempsMaxim) return std::nullopt;
  return ms;
}

std::optional<BotoDeComandament> botoDeText(std::string_view text) {
  // Splitting at the last comma turns "pad, left,3" into "pad, left" and "3".
  const std::size_t comma = text.rfind(',');
  if (comma == std::string_view::npos || comma == 0 || comma + 1 == text.size())
    return std::nullopt;
  return BotoDeComandament{std::string(text.substr(0, comma)),
                           std::string(text.substr(comma + 1))};
}

OpcionsCommutador LlegeixOpcions() {
  OpcionsCommutador opcions;
  const std::string ratoli = read(kRatoli);
  // Just an exact "0" turns the mouse off; a missing key or other text leaves it on.
  if (ratoli == "0") opcions.ratoli = false;
  opcions.tecla = read(kTecla);
  opcions.dispositiu = read(kDispositiu);
  // botoDeText serves only as a check here; the field keeps the whole text, comma included.
  if (std::string boto = read(kBoto); botoDeText(boto)) opcions.boto = boto;
  opcions.tempsAcceptacio = tempsDeText(read(kAcceptacio)).value_or(0);
  opcions.tempsAlliberament = tempsDeText(read(kAlliberament)).value_or(0);
  return opcions;
}

bool DesaOpcions(const OpcionsCommutador& opcions) {
  desktop::DesktopServices& services = desktop::Desktop();
  bool written = true;
  auto write = [&](const char* key, const std::string& value) {
    // The write stands before && so that one failed key does not keep the later ones from being
    // tried.
    written = services.WritePrivateProfileStringA(kSection, key, value, kSettingsFile) &&
              written;
  };
  write(kRatoli, opcions.ratoli ? "1" : "0");
  write(kTecla, opcions.tecla);
  write(kDispositiu, opcions.dispositiu);
  write(kBoto, opcions.boto);
  write(kAcceptacio, std::to_string(opcions.tempsAcceptacio));
  write(kAlliberament, std::to_string(opcions.tempsAlliberament));
  return written;
}
