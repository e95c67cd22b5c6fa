// SPDX-License-Identifier: GPL-3.0-or-later
// The picture table: every picture the windows show, drawn by us as XPM text
// in resources/pictures/ and decoded on first use.
#include "resources/Pictures.h"

#include <map>
#include <span>
#include <string>

namespace resources {

using forms::decodeXpm;
using forms::Picture;

namespace {

struct Entry {
  std::string_view name;
  std::span<const char* const> xpm;
};

// Drawn by resources/pictures/draw_pictures.py: run it again after a change
// there, then list a new picture here.
#include "resources/pictures/accio.xpm"
#include "resources/pictures/baixa.xpm"
#include "resources/pictures/dreta.xpm"
#include "resources/pictures/esquerra.xpm"
#include "resources/pictures/fotografia.xpm"
#include "resources/pictures/icona-cara.xpm"
#include "resources/pictures/icona-ratoli.xpm"
#include "resources/pictures/logo-autor.xpm"
#include "resources/pictures/logo-projecte.xpm"
#include "resources/pictures/microfon.xpm"
#include "resources/pictures/ok.xpm"
#include "resources/pictures/para.xpm"
#include "resources/pictures/puja.xpm"
#include "resources/pictures/tancar.xpm"

constexpr Entry kPictures[] = {
    {"para", para_xpm},
    {"accio", accio_xpm},
    {"esquerra", esquerra_xpm},
    {"dreta", dreta_xpm},
    {"puja", puja_xpm},
    {"baixa", baixa_xpm},
    {"tancar", tancar_xpm},
    {"microfon", microfon_xpm},
    {"ok", ok_xpm},
    {"icona-ratoli", icona_ratoli_xpm},
    {"icona-cara", icona_cara_xpm},
    {"logo-projecte", logo_projecte_xpm},
    {"logo-autor", logo_autor_xpm},
    {"fotografia", fotografia_xpm},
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

}  // namespace resources
