// SPDX-License-Identifier: GPL-3.0-or-later
// What assistive technology reads for a control, the same in every backend.
#pragma once

#include <string>

#include "forms/Layout.h"

namespace forms {

class Control;

// A caption as it reads: accelerator marks gone, "&&" a plain "&".
std::string withoutAccelerators(const std::string& caption);

// Whether a control of this kind is named by its caption.
bool namedByCaption(Kind kind);

// The control's name for a screen reader: its caption where the caption
// names it (buttons, check boxes, group boxes, labels), else its hint (a
// field's text is its content, not its name).
std::string accessibleName(const Control& control);

// What the control is for: its hint.
std::string accessibleDescription(const Control& control);

}  // namespace forms
