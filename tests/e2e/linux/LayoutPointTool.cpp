// SPDX-License-Identifier: GPL-3.0-or-later
// quirvenc-layout-point [--size PERCENT] FORM CONTROL...: prints, one line
// per control, the centre of each control in its window's client area
// ("X Y"), from the window layouts, with the windows at PERCENT of their
// layouts (100 by default). The run command's scripted session clicks
// through it.
#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <string>

#include "harness/LayoutPoint.h"

int main(int argc, char** argv) {
  int percent = 100;
  if (argc >= 3 && std::string(argv[1]) == "--size") {
    percent = std::atoi(argv[2]);
    argv += 2;
    argc -= 2;
  }
  if (argc < 3 || percent <= 0) {
    std::cerr << "usage: quirvenc-layout-point [--size PERCENT] FORM CONTROL...\n";
    return 2;
  }
  const forms::FormLayout* layout = e2e::layoutNamed(argv[1]);
  if (!layout) {
    std::cerr << "quirvenc-layout-point: no form " << argv[1] << "\n";
    return 1;
  }
  try {
    for (int i = 2; i < argc; ++i) {
      e2e::ClientPoint centre = e2e::controlCentreInClient(*layout, argv[i], percent);
      std::cout << centre.x << ' ' << centre.y << '\n';
    }
  } catch (const std::invalid_argument& error) {
    std::cerr << "quirvenc-layout-point: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
