// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/GameProfiles.h"

#include <filesystem>
#include <system_error>

#include "app/ScanOptions.h"
#include "app/SwitchOptions.h"
#include "platform/DesktopServices.h"

// Stores game setups in an ini file and finds them again by the exact text the game was started
// with. DesaPerfil takes a numbered section from slotFor and writes the fields one by one;
// BuscaPerfil scans the same sections and hands the match to readSlot, which gives a complete
// profile or nothing. No profile is cached here, so key names and value formats in DesaPerfil and
// readSlot must change together. The functions here neither read nor set Jocs; callers consult it.
OpcionsJocs Jocs;

namespace {

constexpr const char* kSettingsFile = "Quirvenc.ini";
constexpr const char* kOptions = "Opcions";
constexpr const char* kGames = "Jocs";
constexpr std::uint32_t kValueSize = 1024;

std::string read(const std::string& section, const char* key) {
  return desktop::Desktop().GetPrivateProfileStringA(section, key, "", kValueSize,
                                                     kSettingsFile);
}

bool write(const std::string& section, const char* key, const std::string& value) {
  return desktop::Desktop().WritePrivateProfileStringA(section, key, value,
                                                       kSettingsFile);
}

// A text kept whole: the reader takes one pair of quotes off a value that
// starts and ends with one, as a command line with quoted arguments does.
std::string whole(const std::string& value) {
  return "\"" + value + "\"";
}

std::string sectionOf(int slot) {
  return "Joc" + std::to_string(slot);
}

bool exists(const std::string& path) {
  // With an error code passed in, a path that cannot be examined counts as missing instead of
  // throwing. A folder is refused too.
  std::error_code error;
  return !path.empty() && std::filesystem::is_regular_file(path, error);
}

// A key the table can hold in `slot`: the action key, or that slot's arrow.
bool validKey(std::size_t slot, std::int32_t key) {
  // Left, right, up, down: the order of slots 1 to 4, so slot 3 accepts 38 and not 39. `slot` must
  // stay within 0 to 4.
  constexpr std::int32_t kArrows[] = {37, 39, 38, 40};
  if (key == 0) return true;
  if (slot == 0) return key == 16 || key == 32 || key == 13;
  return key == kArrows[slot - 1];
}

std::optional<PerfilJoc> readSlot(int slot) {
  const std::string section = sectionOf(slot);
  PerfilJoc perfil;
  perfil.programa = read(section, "Programa");
  if (perfil.programa.empty()) return std::nullopt;
  const char* keys[] = {"Accio", "Esquerra", "Dreta", "Puja", "Baixa"};
  std::int32_t moviments = 0;
  for (std::size_t slotKey = 0; slotKey < 5; ++slotKey) {
    const std::optional<std::int32_t> key = tempsDeText(read(section, keys[slotKey]));
    // One unreadable or misplaced key rejects the whole profile, not just that key.
    if (!key || !validKey(slotKey, *key)) return std::nullopt;
    perfil.tecles[slotKey] = *key;
    if (slotKey > 0 && *key != 0) ++moviments;
  }
  if (moviments == 0) return std::nullopt;  // the key dialog would refuse it
  // The two tests differ so that an absent key gives the struct's default: hold mode on, pause
  // off.
  perfil.mantenir = read(section, "Mantenir") != "0";
  perfil.paraEscaneig = read(section, "Pausa") == "1";
  perfil.titol = read(section, "Titol");
  const std::optional<std::int32_t> pas = tempsDeText(read(section, "Pas"));
  if (!pas || *pas < 1) return std::nullopt;
  perfil.pas = *pas;
  perfil.paro = read(section, "Paro");
  return perfil;
}

// The slot that holds `programa`, or the first free one; with every slot
// taken, the slots are reused in turn, the longest-kept first.
int slotFor(const std::string& programa) {
  int free = 0;
  for (int slot = 1; slot <= kPerfilsMaxims; ++slot) {
    // The scan goes on past a free slot, since the program may be kept in a later one; stopping
    // early would store it twice.
    const std::string kept = read(sectionOf(slot), "Programa");
    if (kept == programa) return slot;
    if (kept.empty() && free == 0) free = slot;
  }
  if (free != 0) return free;
  const std::optional<std::int32_t> next = tempsDeText(read(kGames, "Seguent"));
  const int slot = next && *next >= 1 && *next <= kPerfilsMaxims ? *next : 1;
  // The turn wraps from the last slot to the first: with 50 slots, 7 is followed by 8 and 50 by 1.
  write(kGames, "Seguent", std::to_string(slot % kPerfilsMaxims + 1));
  return slot;
}

}  // namespace

OpcionsJocs LlegeixOpcionsJocs() {
  return {read(kOptions, "RecordaJocs") == "1", read(kOptions, "SenseDialeg") == "1"};
}

bool DesaOpcionsJocs(const OpcionsJocs& opcions) {
  const bool first = write(kOptions, "RecordaJocs", opcions.recorda ? "1" : "0");
  const bool second = write(kOptions, "SenseDialeg", opcions.senseDialeg ? "1" : "0");
  return first && second;
}

// `"/jocs/el meu" -f` gives `/jocs/el meu`; without a closing quote, everything after the first
// one is taken. Unquoted, `/jocs/joc -f` gives `/jocs/joc` unless a file bears the whole text as
// its name.
std::string FitxerDelPrograma(const std::string& programa) {
  if (!programa.empty() && programa.front() == '"') {
    const std::size_t end = programa.find('"', 1);
    return programa.substr(1, end == std::string::npos ? std::string::npos : end - 1);
  }
  if (exists(programa)) return programa;
  return programa.substr(0, programa.find(' '));
}

std::optional<PerfilJoc> BuscaPerfil(const std::string& programa) {
  if (programa.empty() || !exists(FitxerDelPrograma(programa))) return std::nullopt;
  // Arguments are part of the match, so one program started with different arguments has separate
  // profiles.
  for (int slot = 1; slot <= kPerfilsMaxims; ++slot)
    if (read(sectionOf(slot), "Programa") == programa) return readSlot(slot);
  return std::nullopt;
}

bool DesaPerfil(const PerfilJoc& perfil) {
  const int slot = slotFor(perfil.programa);
  const std::string section = sectionOf(slot);
  bool written = true;
  auto put = [&](const char* key, const std::string& value) {
    // The write stands before `&&`, so a failed field does not stop the remaining ones from being
    // written.
    written = write(section, key, value) && written;
  };
  put("Programa", whole(perfil.programa));
  const char* keys[] = {"Accio", "Esquerra", "Dreta", "Puja", "Baixa"};
  for (std::size_t i = 0; i < 5; ++i) put(keys[i], std::to_string(perfil.tecles[i]));
  put("Mantenir", perfil.mantenir ? "1" : "0");
  put("Pausa", perfil.paraEscaneig ? "1" : "0");
  put("Titol", whole(perfil.titol));
  put("Pas", std::to_string(perfil.pas));
  put("Paro", perfil.paro);
  return write(kGames, "Darrer", whole(perfil.programa)) && written;
}

std::string CarpetaDarrerJoc() {
  const std::string fitxer = FitxerDelPrograma(read(kGames, "Darrer"));
  if (!exists(fitxer)) return "";
  return std::filesystem::path(fitxer).parent_path().string();
}
