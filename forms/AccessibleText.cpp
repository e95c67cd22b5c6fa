// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/AccessibleText.h"

#include "forms/Component.h"

namespace forms {

// Builds the strings a screen reader gets from a control's caption or hint; the kind alone picks
// the source, so an empty caption does not fall back to the hint.
std::string withoutAccelerators(const std::string& caption) {
  std::string out;
  out.reserve(caption.size());
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&') {
      if (i + 1 < caption.size() && caption[i + 1] == '&') {
        out += '&';
        // Steps over the second mark of a pair: "A && B" reads "A & B", while "&Open" and a
        // trailing "&" just lose theirs.
        ++i;
      }
      continue;
    }
    out += caption[i];
  }
  return out;
}

bool namedByCaption(Kind kind) {
  switch (kind) {
    case Kind::SpeedButton:
    case Kind::BitButton:
    case Kind::CheckBox:
    case Kind::GroupBox:
    case Kind::Label:
      return true;
    default:
      return false;
  }
}

std::string accessibleName(const Control& control) {
  return namedByCaption(control.kind()) ? withoutAccelerators(control.caption())
                                        : control.hint();
}

std::string accessibleDescription(const Control& control) {
  return control.hint();
}

}  // namespace forms
