// SPDX-License-Identifier: GPL-3.0-or-later
// quirvenc-layout-point FORM CONTROL...: prints, one line per control, the
// centre of each control in its window's client area ("X Y"), from the
// window layouts. The run command's scripted session clicks through it.
#include <iostream>
#include <stdexcept>

#include "harness/LayoutPoint.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: quirvenc-layout-point FORM CONTROL...\n";
    return 2;
  }
  const forms::FormLayout* layout = e2e::layoutNamed(argv[1]);
  if (!layout) {
    std::cerr << "quirvenc-layout-point: no form " << argv[1] << "\n";
    return 1;
  }
  try {
    for (int i = 2; i < argc; ++i) {
      e2e::ClientPoint centre = e2e::controlCentreInClient(*layout, argv[i]);
      std::cout << centre.x << ' ' << centre.y << '\n';
    }
  } catch (const std::invalid_argument& error) {
    std::cerr << "quirvenc-layout-point: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
