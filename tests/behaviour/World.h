// SPDX-License-Identifier: GPL-3.0-or-later
// One run of the program over the headless backend and the recording
// desktop: the virtual clock, the call log and the four windows, created as
// start-up creates them. Every behaviour test builds a fresh World.
#pragma once

#include <cstdint>
#include <string>

#include "app/SwitchOptions.h"
#include "app/UnitOpcions.h"
#include "app/UnitQuirvenc.h"
#include "credits/Unitabout.h"
#include "forms/Application.h"
#include "forms/ApplicationWindows.h"
#include "forms/headless/HeadlessBackend.h"
#include "keys/UnitQuinesTeclesControlenElJoc.h"
#include "platform/fake/FakeDesktop.h"
#include "sound/UnitNivellEntradaDAudio.h"
#include "sound/WavMax.h"

namespace testing_world {

class World {
 public:
  explicit World(std::uint32_t startTick = 100000);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The four windows, in start-up order; none is shown.
  void createWindows();

  // Right-click on the main window and choose `item` ("" closes the menu).
  void chooseMenu(const std::string& item);

  std::uint32_t now() { return backend.tickCount(); }

  headless::HeadlessBackend backend;
  forms::Application application;
  forms::ApplicationWindows ownWindows{application};
  desktop::fake::FakeDesktop desktop;
};

}  // namespace testing_world
