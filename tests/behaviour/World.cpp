// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/behaviour/World.h"

#include "app/GameProfiles.h"
#include "app/HandedOverStart.h"
#include "app/Quirvenc.h"
#include "app/ScanOptions.h"
#include "app/SwitchOptions.h"
#include "app/WindowSize.h"

namespace testing_world {

// Sets up one test run around program-wide state: the application and desktop are installed
// globally and the profile and options put back to fixed values, so nothing set by an earlier test
// carries over. Only one World may live at a time, as its end uninstalls both. createWindows must
// come before chooseMenu, which uses the main window.
World::World(std::uint32_t startTick)
    : backend(startTick),
      application(backend),
      desktop(ownWindows, [this] { return backend.tickCount(); }) {
  forms::installApplication(&application);
  desktop::InstallDesktop(&desktop);
  InicialitzaPerfil();
  InicialitzaWavMax();
  Opcions = OpcionsCommutador{};
  Escaneig = OpcionsEscaneig{};
  Jocs = OpcionsJocs{};
  Mida = 100;
}

World::~World() {
  quirvenc::ForgetHandedOverStarts();
  // The windows go while the desktop and application are still installed, so their teardown can
  // still reach both.
  application.destroyForms();
  desktop::InstallDesktop(nullptr);
  forms::installApplication(nullptr);
}

void World::createWindows() {
  quirvenc::createWindows();
}

void World::chooseMenu(const std::string& item) {
  // Queued before the click, so the choice is already waiting when the menu opens.
  backend.menuChoices.push_back(item);
  FormPrincipal->userRightClick(FormPrincipal->clientToScreen({10, 10}));
}

}  // namespace testing_world
