// SPDX-License-Identifier: GPL-3.0-or-later
#include "WineSession.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

#include "QuirvencSession.h"
#include "RequiredPrograms.h"
#include "forms/SizeScale.h"
#include "resources/layouts/Layouts.h"

#ifndef QUIRVENC_SOURCE_DIR
#error "QUIRVENC_SOURCE_DIR must name the source folder"
#endif

namespace e2e {
namespace {

namespace fs = std::filesystem;

std::string withoutCarriageReturns(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
  return text;
}

std::string firstLine(const std::string& text) {
  return text.substr(0, text.find('\n'));
}

std::string lastLines(const std::string& path, std::size_t count) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::string out;
  for (std::size_t i = lines.size() > count ? lines.size() - count : 0; i < lines.size();
       ++i)
    out += lines[i] + "\n";
  return out;
}

// The wine programs of this prefix: "pid command line" for each.
std::string programsIn(const std::string& prefix) {
  std::string out;
  std::string wanted = "WINEPREFIX=" + prefix;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator("/proc", error)) {
    std::string pid = entry.path().filename().string();
    if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream environ(entry.path() / "environ", std::ios::binary);
    bool ours = false;
    for (std::string variable; std::getline(environ, variable, '\0');)
      if (variable == wanted) ours = true;
    if (!ours) continue;
    std::ifstream command(entry.path() / "cmdline", std::ios::binary);
    std::string line;
    for (std::string word; std::getline(command, word, '\0');) line += word + " ";
    out += pid + " " + line + "\n";
  }
  return out;
}

}  // namespace

std::string WineSession::windowsBuild() {
  const char* build = std::getenv("QUIRVENC_WINDOWS_BUILD");
  return build && *build ? build : QUIRVENC_SOURCE_DIR "/build/windows";
}
std::string WineSession::quirvencExe() {
  return windowsBuild() + "/entry/win32/quirvenc.exe";
}
std::string WineSession::gameExe() {
  return windowsBuild() + "/demo-game/win32/quirvenc-demo-game.exe";
}
std::string WineSession::probeExe() {
  return windowsBuild() + "/tests/e2e/wine/quirvenc-probe.exe";
}
std::string WineSession::keyguardExe() {
  return windowsBuild() + "/entry/win32/keyguard.exe";
}

std::string WineSession::windowsPath(const std::string& unixPath) {
  std::string path = "Z:" + unixPath;
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

WineSession::WineSession(const std::string& folder, WineOptions options)
    : folder_(folder), options_(std::move(options)), log_(folder + "/KEYS.LOG") {
  requirePrograms({{"wine", "wine"}, {"wineserver", "wine"}, {"xdotool", "xdotool"}});
  for (const std::string& program : {quirvencExe(), gameExe(), probeExe()}) {
    struct stat info {};
    if (::stat(program.c_str(), &info) != 0)
      throw std::runtime_error("no " + program +
                               ": build the Windows build first (cmake --preset windows "
                               "&& cmake --build build/windows), or point "
                               "QUIRVENC_WINDOWS_BUILD at one");
  }
  prefix_ = options_.freshPrefix ? folder_ + "/prefix"
                                 : windowsBuild() + "/tests/e2e/wine/prefix";
  // One script makes every prefix, the shared one (the wine-prefix
  // fixture's) and a fresh one alike; it does nothing for a made one.
  RunResult made = run({"bash", QUIRVENC_SOURCE_DIR "/tests/e2e/wine/make-prefix.sh"},
                       {{"QUIRVENC_PREFIX", prefix_}}, folder_, 180s);
  if (!made.succeeded())
    throw std::runtime_error("the wine prefix " + prefix_ + " was not made: " + made.err);
  if (!options_.freshPrefix) removeSettings();
  if (options_.dpi != 96) setPrefixDpi();
  display_ = std::make_unique<VirtualDisplay>(options_.desktop);
  driver_ = std::make_unique<Driver>(display_->name());
}

void WineSession::setPrefixDpi() {
  if (!options_.freshPrefix)
    throw std::invalid_argument("a DPI of its own needs a fresh prefix");
  // The DPI of the desktop and of the fonts, as the display settings set it.
  const std::string dpi = std::to_string(options_.dpi);
  for (const char* key :
       {"HKCU\\Control Panel\\Desktop",
        "HKLM\\System\\CurrentControlSet\\Hardware Profiles\\Current\\Software\\Fonts"}) {
    RunResult set =
        wine({"reg", "add", key, "/v", "LogPixels", "/t", "REG_DWORD", "/d", dpi, "/f"});
    if (!set.succeeded())
      throw std::runtime_error(std::string("cannot set LogPixels in ") + key + ": " +
                               set.err);
  }
  // These ran before the display exists, so their wine session has none;
  // it outlives them by a few seconds, and a program started into it then
  // gets the session's display-less desktop: it runs, but no window of
  // its shows ("no driver could be loaded"). So the session ends first.
  run({"wineserver", "-w"}, environment(), folder_, 60s);
}

WineSession::~WineSession() {
  if (::testing::Test::HasFailure()) {
    std::cerr << report();
    driver_->screenshotScreen(folder_ + "/screen-at-failure.png");
  }
  // Every program of the prefix ends with its server; the display after.
  run({"wineserver", "-k"}, environment(), folder_, 20s);
  quirvenc_.stop();
  driver_.reset();
  display_.reset();
}

std::map<std::string, std::string> WineSession::environment() const {
  std::map<std::string, std::string> env =
      display_ ? display_->environment() : std::map<std::string, std::string>{};
  // The HID bus driver wakes ~900 times a second; the browser and .NET
  // installers are never wanted here.
  std::string overrides = "winebus.sys=d;mscoree=d;mshtml=d";
  if (!options_.extraDllOverrides.empty()) overrides += ";" + options_.extraDllOverrides;
  env.insert({{"WINEPREFIX", prefix_},
              {"WINEDEBUG", "-all"},
              {"WINEDLLOVERRIDES", overrides},
              {"LC_ALL", options_.locale}});
  for (const auto& [key, value] : options_.environment) env[key] = value;
  return env;
}

void WineSession::launch(const std::vector<std::string>& arguments) {
  std::vector<std::string> command = {"wine", quirvencExe()};
  command.insert(command.end(), arguments.begin(), arguments.end());
  // Wine's error lines go with the program's output, for a report.
  auto env = environment();
  env["WINEDEBUG"] = "fixme-all";
  quirvenc_ = Process(command, env, folder_ + "/quirvenc.out");
}

void WineSession::launchOnGame(const std::vector<std::string>& gameOptions) {
  ::unlink(log_.path().c_str());
  std::vector<std::string> arguments = {windowsPath(gameExe())};
  arguments.insert(arguments.end(), gameOptions.begin(), gameOptions.end());
  arguments.insert(arguments.end(), {"--log", windowsPath(log_.path())});
  launch(arguments);
}

bool WineSession::startOnGame() {
  launchOnGame();
  return waitForKeyDialog(kKeyDialogTitle, 120s);
}

bool WineSession::waitForKeyDialog(const std::string& title,
                                   std::chrono::milliseconds timeout) {
  bool shownOrEnded = waitUntil(
      [&] { return driver_->findWindow(title) != 0 || !quirvenc_.running(); }, timeout);
  if (!shownOrEnded) {
    ADD_FAILURE() << "the key dialog '" << title << "' did not open";
    return false;
  }
  if (!quirvenc_.running()) {
    ADD_FAILURE() << "quirvenc.exe ended before its key dialog '" << title << "' opened";
    return false;
  }
  return true;
}

RunResult WineSession::wine(const std::vector<std::string>& arguments,
                            std::chrono::milliseconds timeout) {
  std::vector<std::string> command = {"wine"};
  command.insert(command.end(), arguments.begin(), arguments.end());
  return run(command, environment(), folder_, timeout);
}

RunResult WineSession::probe(const std::vector<std::string>& arguments) {
  // The arguments go through a UTF-8 file, so that accented texts reach
  // the probe intact whatever the locale.
  std::string argsFile = folder_ + "/probe-arguments";
  {
    std::ofstream out(argsFile, std::ios::binary);
    for (const std::string& argument : arguments) out << argument << '\0';
  }
  auto env = environment();
  env["WINEDEBUG"] = "fixme-all";
  RunResult result =
      run({"wine", probeExe(), "--args-file", windowsPath(argsFile)}, env, folder_, 30s);
  result.out = withoutCarriageReturns(result.out);
  if (!result.succeeded()) {
    std::ofstream failures(folder_ + "/probe-failures.log", std::ios::app);
    std::string words;
    for (const std::string& argument : arguments) words += argument + " ";
    failures << "probe " << words << "-> " << result.status << "\n";
    // Without its first line, wine did not start the probe at all.
    if (result.err.find("probe started") == std::string::npos)
      failures << "  (wine did not start the probe)\n" << result.err;
  }
  return result;
}

bool WineSession::shown(const std::string& title) {
  return probe({"visible", title}).succeeded();
}

std::string WineSession::foreground() {
  return firstLine(probe({"foreground"}).out);
}

int WineSession::toDisplay(int layoutPixels) const {
  // As the program scales its layouts: by the DPI and the size at once,
  // rounded once (as MulDiv does), which is scaledBy's rounding.
  return forms::scaledBy(layoutPixels, options_.dpi * options_.sizePercent / 96);
}

std::optional<ScreenPoint> WineSession::clientPoint(const std::string& title,
                                                    ClientPoint layoutPixels) {
  RunResult answer = probe({"client", title, std::to_string(toDisplay(layoutPixels.x)),
                            std::to_string(toDisplay(layoutPixels.y))});
  ScreenPoint at;
  std::istringstream words(answer.out);
  if (!answer.succeeded() || !(words >> at.x >> at.y)) return std::nullopt;
  return at;
}

std::optional<ScreenPoint> WineSession::controlCentre(const std::string& title,
                                                      const forms::FormLayout& layout,
                                                      const std::string& control) {
  return clientPoint(title, controlCentreInClient(layout, control));
}

bool WineSession::clickControl(const std::string& title, const forms::FormLayout& layout,
                               const std::string& control) {
  auto at = controlCentre(title, layout, control);
  if (!at) {
    ADD_FAILURE() << "no window '" << title << "' to click " << control << " in";
    return false;
  }
  driver_->clickAt(*at);
  return true;
}

bool WineSession::keysTo(const std::string& title, const std::vector<std::string>& keys) {
  // The X window may get its name a moment after wine shows the window.
  unsigned long window = driver_->waitForWindow(title, 5s);
  // Activated as the shell tests did (xdotool's request, then a wait for
  // the X focus): with the harness's own request and keys at once, a
  // window under wine in sound-switch mode was seen to select.
  auto activated = [&] {
    return run({"xdotool", "windowactivate", "--sync", std::to_string(window)},
               environment(), folder_, 5s)
               .succeeded() &&
           driver_->focusWindow() == window;
  };
  if (!window || !waitUntil(activated, 5s)) {
    ADD_FAILURE() << "cannot activate the window '" << title << "'";
    return false;
  }
  for (const std::string& key : keys) driver_->tapKey(key);
  return true;
}

bool WineSession::cancel(const std::string& title) {
  if (!keysTo(title, {"Escape"})) return false;
  if (waitUntil([&] { return !driver_->findWindow(title); }, 5s)) return true;
  ADD_FAILURE() << "Escape did not close the window '" << title << "'";
  return false;
}

bool WineSession::chooseKeys(const std::vector<std::string>& boxes, bool holdMode) {
  const auto& layout = layouts::FormQuinesTeclesControlanElJoc;
  for (const std::string& box : boxes)
    if (!clickControl(kKeyDialogTitle, layout, box)) return false;
  if (!holdMode && !clickControl(kKeyDialogTitle, layout, "CheckBoxBotoPara"))
    return false;
  if (!clickControl(kKeyDialogTitle, layout, "BitBtn2")) return false;
  if (!waitUntil([&] { return !driver_->findWindow(kKeyDialogTitle); }, 5s)) {
    ADD_FAILURE() << "the key dialog did not close";
    return false;
  }
  return true;
}

std::optional<ScreenPoint> WineSession::scanPoint(int item) {
  return clientPoint(kMainTitle, scanPointInClient(item));
}

int WineSession::itemUnderPointer() {
  auto origin = clientPoint(kMainTitle, {0, 0});
  if (!origin) return -1;
  ScreenPoint at = driver_->pointer();
  for (int item = 0; item <= 6; ++item) {
    ClientPoint point = scanPointInClient(item);
    if (at.x == origin->x + toDisplay(point.x) && at.y == origin->y + toDisplay(point.y))
      return item;
  }
  return -1;
}

bool WineSession::waitForItem(int item, std::chrono::milliseconds timeout) {
  // The main window stays where it is meanwhile: its point is asked once.
  auto expected = scanPoint(item);
  if (!expected) return false;
  return waitUntil(
      [&] {
        ScreenPoint at = driver_->pointer();
        return at.x == expected->x && at.y == expected->y;
      },
      timeout);
}

std::string WineSession::describePointer() {
  ScreenPoint at = driver_->pointer();
  auto origin = clientPoint(kMainTitle, {0, 0});
  return "pointer at " + std::to_string(at.x) + "," + std::to_string(at.y) +
         (origin ? "; main window client origin " + std::to_string(origin->x) + "," +
                       std::to_string(origin->y)
                 : "; no main window");
}

bool WineSession::menu(const std::vector<std::string>& keys) {
  // The free area right of the information line, away from the buttons.
  auto freeArea = clientPoint(kMainTitle, {230, 75});
  if (!freeArea) {
    ADD_FAILURE() << "no main window for the menu";
    return false;
  }
  // As a hand does: the pointer rests a moment before the click, and is put
  // back when a scan step moved it meanwhile (a right click on a scan
  // button would open the menu too, but after a selection).
  bool rested = waitUntil(
      [&] {
        driver_->movePointer(*freeArea);
        std::this_thread::sleep_for(300ms);
        ScreenPoint at = driver_->pointer();
        return at.x == freeArea->x && at.y == freeArea->y;
      },
      30s);
  if (!rested) {
    ADD_FAILURE() << "the scan kept moving the pointer off the free area";
    return false;
  }
  driver_->click(3);
  if (!waitUntil([&] { return probe({"menu-open"}).succeeded(); }, 5s)) {
    ADD_FAILURE() << "the pop-up menu did not open";
    return false;
  }
  for (const std::string& key : keys) {
    driver_->tapKey(key);
    std::this_thread::sleep_for(60ms);
  }
  return true;
}

bool WineSession::menuItem(const std::string& accelerator) {
  if (!menu({accelerator})) return false;
  std::this_thread::sleep_for(300ms);
  if (probe({"menu-open"}).succeeded()) driver_->tapKey("Return");
  return true;
}

bool WineSession::close(std::chrono::milliseconds timeout) {
  if (!probe({"close", kMainTitle}).succeeded()) {
    ADD_FAILURE() << "no main window to close";
    return false;
  }
  if (!quirvenc_.wait(timeout)) {
    ADD_FAILURE() << "quirvenc.exe did not end after the close request";
    return false;
  }
  return true;
}

std::string WineSession::report() {
  std::ostringstream out;
  std::ifstream keys(log_.path());
  if (keys) out << "--- game log ---\n" << keys.rdbuf();
  std::string output = lastLines(folder_ + "/quirvenc.out", 40);
  if (!output.empty()) out << "--- quirvenc.exe's output (last lines) ---\n" << output;
  std::string probeFailures = lastLines(folder_ + "/probe-failures.log", 15);
  if (!probeFailures.empty())
    out << "--- the probe's last failures ---\n" << probeFailures;
  // A message box of ours shows as one more "Quirvenc" window: its text
  // says which.
  if (RunResult box = probe({"message", "Quirvenc"}); box.succeeded())
    out << "--- message box Quirvenc ---\n" << box.out;
  out << "--- wine's programs in " << prefix_ << " ---\n" << programsIn(prefix_);
  if (driver_) {
    out << "--- windows shown on " << display_->name() << " ---\n";
    for (const std::string& title : driver_->visibleTitles())
      if (!title.empty()) out << title << "\n";
  }
  return out.str();
}

}  // namespace e2e
