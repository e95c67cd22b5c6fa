// SPDX-License-Identifier: GPL-3.0-or-later
// Where a control sits in its window, from the window layouts: what the
// end-to-end tests click, and what the run command's scripted session
// clicks (through quirvenc-layout-point), rather than positions worked out
// by hand.
#pragma once

#include <string>

namespace forms {
struct FormLayout;
}

namespace e2e {

struct ClientPoint {
  int x = 0;
  int y = 0;
};

struct ClientRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

// The rectangle of `control` in the client area of its form's window, in
// layout pixels: its row plus the offsets of the panels and group boxes it
// sits in. Throws std::invalid_argument for a name not in the layout.
ClientRect controlRectInClient(const forms::FormLayout& layout,
                               const std::string& control);

// The centre of `control` in the client area of its form's window with the
// windows at `percent` of their layouts (the option Mida).
ClientPoint controlCentreInClient(const forms::FormLayout& layout,
                                  const std::string& control, int percent = 100);

// The point the scan rests the pointer on for item k of the main window
// (Para is 0), as the program itself works it out.
ClientPoint scanPointInClient(int item);

// The layout of the form named so (its `name`, as "FormPrincipal"); null for
// none.
const forms::FormLayout* layoutNamed(const std::string& form);

}  // namespace e2e
