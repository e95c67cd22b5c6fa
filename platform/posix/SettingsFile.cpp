#include "platform/x11/SettingsFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/IniText.h"

namespace desktop::x11 {
namespace {

std::optional<std::string> readWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

// mkdir -p for the folder part of `path`.
void makeParents(const std::string& path) {
  for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1))
    ::mkdir(path.substr(0, slash).c_str(), 0700);
}

}  // namespace

std::string settingsPath(const std::string& fileName) {
  if (fileName.find('/') != std::string::npos) return fileName;
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config && *config == '/') return std::string(config) + "/" + fileName;
  const char* home = std::getenv("HOME");
  if (!home || !*home) return {};
  return std::string(home) + "/.config/" + fileName;
}

std::optional<std::string> readSetting(const std::string& path,
                                       const std::string& section,
                                       const std::string& key) {
  if (path.empty()) return std::nullopt;
  std::optional<std::string> content = readWhole(path);
  if (!content) return std::nullopt;
  return iniLookup(*content, section, key);
}

bool writeSetting(const std::string& path, const std::string& section,
                  const std::string& key, const std::string& value) {
  if (path.empty()) return false;
  std::string updated = iniUpdate(readWhole(path).value_or(""), section, key, value);
  makeParents(path);
  // Write beside, then rename: a crash never leaves half a file.
  std::string temporary = path + ".tmp" + std::to_string(::getpid());
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << updated;
    if (!out.flush()) {
      std::remove(temporary.c_str());
      return false;
    }
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace desktop::x11
