// SPDX-License-Identifier: GPL-3.0-or-later
#include "Soak.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "ProcessFigures.h"
#include "bench/common/Figures.h"
#include "harness/QuirvencSession.h"
#include "harness/SoundServer.h"
#include "resources/layouts/Layouts.h"

namespace bench {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// About every three seconds; the spacing varies so that presses land on
// every item of the scan, not always on the same one.
constexpr std::chrono::milliseconds kPressSpacing[] = {2900ms, 3100ms, 3300ms, 3000ms};
constexpr double kMemoryGrowthGoalMb = 2.0;

// Step length 1 (100 ms), the shortest the spin edit takes, typed.
void shortestStep(e2e::QuirvencSession& session) {
  e2e::Driver& driver = session.driver();
  e2e::ScreenPoint spin = session.controlCentre(
      session.mainWindow(), layouts::FormPrincipal, "SpinEditTempsTimer");
  driver.clickAt({spin.x - 8, spin.y});
  for (const char* key : {"End", "BackSpace", "BackSpace", "1", "Tab"})
    driver.tapKey(key);
  std::this_thread::sleep_for(500ms);
}

// Hold mode flipped in the key dialog, opened from the menu ("Reassignar
// les tecles...", fifth from the bottom).
bool flipHoldMode(e2e::QuirvencSession& session) {
  session.menu({"Up", "Up", "Up", "Up", "Up", "Return"});
  unsigned long dialog = session.chooseKeys({}, false);
  if (!dialog) return false;
  return e2e::waitUntil([&] { return !session.driver().visible(dialog); }, 5s);
}

// Presses minus releases per key in the game's log ("down Left", "up Left").
std::map<std::string, int> unbalancedKeys(const e2e::KeyLog& log) {
  std::map<std::string, int> balance;
  for (const std::string& line : log.lines()) {
    std::size_t blank = line.find(' ');
    if (blank == std::string::npos) continue;
    std::string what = line.substr(0, blank);
    std::string key = line.substr(blank + 1, line.find(' ', blank + 1) - blank - 1);
    if (what == "down") ++balance[key];
    if (what == "up") --balance[key];
  }
  for (auto it = balance.begin(); it != balance.end();)
    it = it->second == 0 ? balance.erase(it) : std::next(it);
  return balance;
}

}  // namespace

bool soak(int minutes, std::FILE* out) {
  e2e::SoundServer sound(e2e::testFolder("bench-soak-sound"));
  auto session = std::make_unique<e2e::QuirvencSession>(e2e::testFolder("bench-soak"),
                                                        sound.clientEnvironment());
  if (!session->chooseKeys({"CheckBoxEspai", "CheckBoxEsquerra", "CheckBoxDreta"},
                           true) ||
      !session->waitForItem(2, 10s))
    throw std::runtime_error(
        "quirvenc did not start scanning (see build/linux/tests/e2e/"
        "linux/runs/bench-soak)");
  e2e::Driver& driver = session->driver();
  shortestStep(*session);
  session->menu({"v", "Return"});  // "Funciona amb veu"
  if (!session->waitForItem(2, 5s)) throw std::runtime_error("the scan did not resume");
  std::this_thread::sleep_for(5s);

  const pid_t pid = session->quirvencPid();
  const double rssStart = residentMegabytes(pid, "VmRSS:");
  Figure cpu{"CPU time per minute", "s", {}};
  std::fprintf(out,
               "soak: %d min, step 100 ms, sound switch on, a press every 3 s or so\n",
               minutes);
  std::fprintf(out, "%6s %10s %10s %8s %6s\n", "minute", "cpu (s)", "rss (MB)", "presses",
               "mode");
  std::fflush(out);

  // Hold and tap mode in turn, each for a tenth of the run (at least half a
  // minute).
  const auto modeSpan =
      std::max<Clock::duration>(30s, std::chrono::minutes(minutes) / 10);
  bool holdMode = true;
  int presses = 0, holdPresses = 0, switches = 0;
  const auto start = Clock::now();
  auto nextPress = start + kPressSpacing[0], nextMinute = start + 1min,
       nextSwitch = start + modeSpan;
  double cpuMark = cpuSeconds(pid);
  for (int minute = 1; minute <= minutes;) {
    std::this_thread::sleep_until(std::min(nextPress, nextMinute));
    if (!session->quirvenc().running())
      throw std::runtime_error("quirvenc ended during the soak");
    auto now = Clock::now();
    if (now >= nextSwitch) {
      if (!flipHoldMode(*session))
        throw std::runtime_error("the key dialog did not open from the menu");
      holdMode = !holdMode;
      ++switches;
      nextSwitch += modeSpan;
      now = Clock::now();
      nextPress = now + kPressSpacing[0];
    }
    if (now >= nextPress) {
      driver.click();
      ++presses;
      if (holdMode) ++holdPresses;
      nextPress += kPressSpacing[presses % std::size(kPressSpacing)];
    }
    if (now >= nextMinute) {
      double cpuNow = cpuSeconds(pid);
      cpu.samples.push_back(cpuNow - cpuMark);
      cpuMark = cpuNow;
      std::fprintf(out, "%6d %10.2f %10.1f %8d %6s\n", minute, cpu.samples.back(),
                   residentMegabytes(pid, "VmRSS:"), presses, holdMode ? "hold" : "tap");
      std::fflush(out);
      ++minute;
      nextMinute += 1min;
    }
  }
  const double rssEnd = residentMegabytes(pid, "VmRSS:");
  const double rssPeak = residentMegabytes(pid, "VmHWM:");

  // A key held by the last press (hold mode) goes up at Para, as a player
  // would end it.
  auto held = [&] {
    auto down = driver.keysDown();
    return std::any_of(down.begin(), down.end(), [](const std::string& key) {
      return key == "Left" || key == "Right" || key == "space";
    });
  };
  std::this_thread::sleep_for(500ms);
  if (held() && session->waitForItem(0, 5s)) driver.click();
  std::this_thread::sleep_for(1s);
  const std::vector<std::string> keysDown = driver.keysDown();
  const std::map<std::string, int> unbalanced = unbalancedKeys(session->log());

  const double growth = rssEnd - rssStart;
  std::fprintf(out, "presses: %d (%d in hold mode, %d in tap mode), mode switches: %d\n",
               presses, holdPresses, presses - holdPresses, switches);
  std::fprintf(
      out,
      "resident memory: start %.1f MB, end %.1f MB, growth %+.2f MB, peak %.1f MB"
      "  (goal: within %.0f MB: %s)\n",
      rssStart, rssEnd, growth, rssPeak, kMemoryGrowthGoalMb,
      std::abs(growth) <= kMemoryGrowthGoalMb ? "met" : "NOT MET");
  std::fprintf(out, "CPU per minute: median %.2f s, max %.2f s, min %.2f s\n",
               cpu.median(), cpu.quantile(1.0), cpu.quantile(0.0));
  std::string names;
  for (const std::string& key : keysDown) names += " " + key;
  std::fprintf(out, "keys down at the end: %zu%s  (goal: 0: %s)\n", keysDown.size(),
               names.c_str(), keysDown.empty() ? "met" : "NOT MET");
  // More presses than releases of a key in the game's log is a key left
  // down in the game; more releases than presses is a press the game did
  // not see (it went to another window), reported for what it is worth.
  bool leftDown = false;
  std::fprintf(out, "game log: %zu lines; presses minus releases per key:",
               session->log().lines().size());
  for (const auto& [key, count] : unbalanced) {
    std::fprintf(out, " %s %+d", key.c_str(), count);
    if (count > 0) leftDown = true;
  }
  std::fprintf(out, "%s  (goal: none above 0: %s)\n", unbalanced.empty() ? " all 0" : "",
               leftDown ? "NOT MET" : "met");
  std::fflush(out);
  return std::abs(growth) <= kMemoryGrowthGoalMb && keysDown.empty() && !leftDown;
}

}  // namespace bench
