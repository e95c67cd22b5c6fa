// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/Picture.h"

namespace forms {

namespace {
// Forwards picture names to one installed lookup function, and answers nullptr itself when none is
// set or the name is empty.
PictureLookup installed = nullptr;
}

void usePictures(PictureLookup lookup) {
  installed = lookup;
}

const Picture* findPicture(std::string_view name) {
  return installed && !name.empty() ? installed(name) : nullptr;
}

}  // namespace forms
