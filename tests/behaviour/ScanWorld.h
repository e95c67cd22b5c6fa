// SPDX-License-Identifier: GPL-3.0-or-later
// A run with the windows created and a game under control, set up directly
// (profile, target title, options) so that the scan and the selection are
// tested on their own: the game's window "Joc" exists, hold mode and the
// pause option are as the tests set them.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/behaviour/World.h"

namespace testing_names {

// A typed text as part of a test's name: letters and digits kept, signs and
// blanks spelled out.
inline std::string safe(const std::string& typed) {
  std::string name;
  for (char c : typed) {
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
      name += c;
    else if (c == '-')
      name += "Minus";
    else if (c == '+')
      name += "Plus";
    else if (c == '$')
      name += "Hex";
    else
      name += "_";
  }
  return name.empty() ? "Empty" : name;
}

}  // namespace testing_names

namespace scan_world {

using Profile = std::array<std::int32_t, 5>;  // action, left, right, up, down

inline constexpr Profile kAllKeys{32, 37, 39, 38, 40};
inline constexpr Profile kNoKeys{0, 0, 0, 0, 0};

// The main window sits at the top right (x 688 with the 1032-pixel
// maximised width and a 344-pixel outer width) with its client area 3
// pixels in and 24 down: the point (57k + 28, 15) of item k lands here.
inline std::string pointerOn(int item) {
  return "SetCursorPos " + std::to_string(719 + 57 * item) + ",39";
}

class ScanWorld : public ::testing::Test {
 protected:
  explicit ScanWorld(std::uint32_t startTick = 100000) : w(startTick) {
    w.createWindows();
    game = w.desktop.addWindow("Joc");
    FormPrincipal->TitolJoc = "Joc";
    holdMode(false);
    w.desktop.clearLog();
  }

  void useKeys(const Profile& keys) { TeclesJoc = keys; }
  void holdMode(bool on) {
    FormQuinesTeclesControlanElJoc->CheckBoxBotoPara->setChecked(on);
  }
  void pauseOption(bool on) {
    FormQuinesTeclesControlanElJoc->CheckBoxParaEscaneig->setChecked(on);
  }
  // "Actiu" from the pop-up menu, as after a game has been set up.
  void resume() {
    FormPrincipal->PopupMenuActiu->setEnabled(true);
    w.chooseMenu("PopupMenuActiu");
  }
  std::uint32_t interval() const { return FormPrincipal->TimerEscaneig->interval(); }

  // The item whose caption is yellow, -1 when none; fails when several are,
  // or when another caption is not in the system's window-text colour.
  int highlighted() const {
    int found = -1;
    for (int item = 0; item < 6; ++item) {
      const forms::Color color = button(item)->font().color;
      if (color == forms::clYellow) {
        EXPECT_EQ(found, -1) << "two captions highlighted";
        found = item;
      } else {
        EXPECT_EQ(color, forms::clWindowText) << "caption colour of item " << item;
      }
    }
    return found;
  }
  // The item the scan lit for assistive technology, -1 when none; fails
  // when several are lit.
  int lit() const {
    int found = -1;
    for (int item = 0; item < 6; ++item) {
      if (!button(item)->lit()) continue;
      EXPECT_EQ(found, -1) << "two buttons lit";
      found = item;
    }
    return found;
  }
  static forms::SpeedButton* button(int item) {
    forms::SpeedButton* buttons[] = {
        FormPrincipal->SpeedButtonPara,     FormPrincipal->SpeedButtonDispara,
        FormPrincipal->SpeedButtonEsquerra, FormPrincipal->SpeedButtonDreta,
        FormPrincipal->SpeedButtonPuja,     FormPrincipal->SpeedButtonBaixa};
    return buttons[item];
  }

  // What the game sees: raises, restores and key events, in order.
  std::vector<std::string> gameSees() const {
    return w.desktop.log({"BringWindowToTop", "ShowWindow", "keybd_event"});
  }
  // Ticks of the logged calls that start with `prefix`.
  std::vector<std::uint32_t> ticksOf(const std::string& prefix) const {
    std::vector<std::uint32_t> ticks;
    for (const desktop::fake::Call& call : w.desktop.calls())
      if (call.text.rfind(prefix, 0) == 0) ticks.push_back(call.tick);
    return ticks;
  }

  testing_world::World w;
  desktop::WindowHandle game = 0;
};

}  // namespace scan_world
