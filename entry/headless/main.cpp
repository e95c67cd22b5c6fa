// SPDX-License-Identifier: GPL-3.0-or-later
// quirvenc-headless: the real start-up, scan and selection over the headless
// form layer and the recording desktop, with a scripted game, helper and
// switch user; prints what the game and the screen would see over a few
// seconds of virtual time. A demonstration, until a desktop build runs.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/Quirvenc.h"
#include "entry/headless/DemoScript.h"
#include "forms/Application.h"
#include "forms/ApplicationWindows.h"
#include "keys/UnitQuinesTeclesControlenElJoc.h"
#include "sound/WavMax.h"

namespace {

int usage(const char* program) {
  std::fprintf(
      stderr,
      "usage: %s [--seconds N] [--tap]\n"
      "  --seconds N  virtual seconds before the main window is closed (default 20)\n"
      "  --tap        tap the arrow keys instead of holding them until Para\n",
      program);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  headless::Script script;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
      const long seconds = std::strtol(argv[++i], nullptr, 10);
      if (seconds < 1 || seconds > 3600) return usage(argv[0]);
      script.runMs = static_cast<std::uint32_t>(seconds * 1000);
    } else if (std::strcmp(argv[i], "--tap") == 0) {
      script.holdMode = false;
    } else {
      return usage(argv[0]);
    }
  }

  headless::HeadlessBackend backend;
  forms::Application application(backend);
  forms::ApplicationWindows ownWindows(application);
  desktop::fake::FakeDesktop desktop(ownWindows,
                                     [&backend] { return backend.tickCount(); });
  forms::installApplication(&application);
  desktop::InstallDesktop(&desktop);
  InicialitzaPerfil();
  InicialitzaWavMax();

  std::printf(
      "Quirvenc, headless: the program's own start-up, scan and selection over a\n"
      "virtual clock; the game \"%s\" and the switch user are scripted.\n\n",
      script.gameTitle.c_str());
  headless::Demonstration demonstration(backend, desktop, script);
  demonstration.prepare();
  // The game named on the command line, as a player would start it.
  const int result =
      quirvenc::RunQuirvenc({"joc-de-prova.exe"}, quirvenc::CommandLineRule{});
  demonstration.report();
  std::printf("\nprogram ended; keys still held: %zu\n", desktop.heldKeys().size());

  desktop::InstallDesktop(nullptr);
  forms::installApplication(nullptr);
  return result;
}
