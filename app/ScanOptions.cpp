// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ScanOptions.h"

#include <string>

#include "app/SwitchOptions.h"
#include "platform/DesktopServices.h"

// Converts the scan options between an in-memory struct and text keys in the settings file.
// Loading parses the keys independently, so one bad value costs only its own option. Neither
// loading nor saving touches this global: the caller assigns the result itself.
OpcionsEscaneig Escaneig;

namespace {

// Loading and saving share these names; changing one orphans the value users have already saved.
constexpr const char* kSettingsFile = "Quirvenc.ini";
constexpr const char* kSection = "Opcions";
constexpr const char* kPrimerElement = "TempsPrimerElement";
constexpr const char* kVoltes = "Voltes";
constexpr const char* kRessaltat = "Ressaltat";
constexpr const char* kSoPerPas = "SoPerPas";
constexpr const char* kVeuPerPas = "VeuPerPas";

struct HighlightName {
  Ressaltat ressaltat;
  const char* text;
};
// Order matters: writing takes the first row for a value, so MarcGrocNegre is saved as "Marc
// GrocNegre". The last row only lets the short "Marc" be read.
constexpr HighlightName kHighlights[] = {{Ressaltat::Color, "Color"},
                                         {Ressaltat::MarcGrocNegre, "Marc GrocNegre"},
                                         {Ressaltat::MarcNegreGroc, "Marc NegreGroc"},
                                         {Ressaltat::MarcBlancBlau, "Marc BlancBlau"},
                                         {Ressaltat::MarcGrocNegre, "Marc"}};

// Folds ASCII letters only, whatever the locale. Comparing sizes first keeps "Marc" from matching
// as a prefix of "Marc GrocNegre".
bool sameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

std::string read(const char* key) {
  return desktop::Desktop().GetPrivateProfileStringA(kSection, key, "", 32,
                                                     kSettingsFile);
}

}  // namespace

// The length limit comes first, so the sum cannot overflow: "07" gives 7, while "100" fails on
// length and "-1" on its sign.
std::optional<std::int32_t> voltesDeText(std::string_view text) {
  if (text.empty() || text.size() > 2) return std::nullopt;
  std::int32_t loops = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    // For "42" the total goes 0, 4, then 4 * 10 + 2 = 42.
    loops = loops * 10 + (c - '0');
  }
  return loops;  // two digits never pass kVoltesMaximes
}

std::optional<Ressaltat> ressaltatDeText(std::string_view text) {
  for (const HighlightName& name : kHighlights)
    if (sameLetters(text, name.text)) return name.ressaltat;
  return std::nullopt;
}

std::string textDeRessaltat(Ressaltat ressaltat) {
  for (const HighlightName& name : kHighlights)
    if (name.ressaltat == ressaltat) return name.text;
  return "Color";
}

OpcionsEscaneig LlegeixOpcionsEscaneig() {
  OpcionsEscaneig opcions;
  // The fallbacks here repeat the struct's defaults, so a changed default must be changed in both
  // places.
  opcions.tempsPrimerElement = tempsDeText(read(kPrimerElement)).value_or(0);
  opcions.voltes = voltesDeText(read(kVoltes)).value_or(0);
  opcions.ressaltat = ressaltatDeText(read(kRessaltat)).value_or(Ressaltat::Color);
  // "1" turns a sound on; anything else leaves the scan silent.
  opcions.soPerPas = read(kSoPerPas) == "1";
  opcions.veuPerPas = read(kVeuPerPas) == "1";
  return opcions;
}

bool DesaOpcionsEscaneig(const OpcionsEscaneig& opcions) {
  desktop::DesktopServices& services = desktop::Desktop();
  // Results are kept apart and joined at the end, because chaining the calls with && would skip
  // the remaining keys after a failure. On false, some keys may already hold new values.
  const bool first = services.WritePrivateProfileStringA(
      kSection, kPrimerElement, std::to_string(opcions.tempsPrimerElement),
      kSettingsFile);
  const bool second = services.WritePrivateProfileStringA(
      kSection, kVoltes, std::to_string(opcions.voltes), kSettingsFile);
  const bool third = services.WritePrivateProfileStringA(
      kSection, kRessaltat, textDeRessaltat(opcions.ressaltat), kSettingsFile);
  const bool fourth = services.WritePrivateProfileStringA(
      kSection, kSoPerPas, opcions.soPerPas ? "1" : "0", kSettingsFile);
  const bool fifth = services.WritePrivateProfileStringA(
      kSection, kVeuPerPas, opcions.veuPerPas ? "1" : "0", kSettingsFile);
  return first && second && third && fourth && fifth;
}
