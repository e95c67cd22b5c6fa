// The picture table: every picture the windows show, drawn by us as XPM text
// in resources/pictures/ and decoded on first use.
#include <map>
#include <span>
#include <string>

#include "forms/Picture.h"

namespace forms {

namespace {

struct Entry {
  std::string_view name;
  std::span<const char* const> xpm;
};

// Add a picture: include its .xpm file here and list it below.
constexpr Entry kPictures[] = {
    {"", {}},
};

}  // namespace

const Picture* findPicture(std::string_view name) {
  static std::map<std::string, Picture, std::less<>> decoded;
  if (name.empty()) return nullptr;
  if (auto it = decoded.find(name); it != decoded.end()) return &it->second;
  for (const Entry& entry : kPictures)
    if (entry.name == name && !entry.xpm.empty())
      return &decoded.emplace(std::string(name), decodeXpm(entry.xpm)).first->second;
  return nullptr;
}

}  // namespace forms
