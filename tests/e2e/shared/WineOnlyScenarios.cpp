// SPDX-License-Identifier: GPL-3.0-or-later
// Scenarios only the Windows build has, run under wine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include "harness/QuirvencSession.h"
#include "harness/RequiredPrograms.h"
#include "harness/SoundServer.h"
#include "harness/WineSession.h"
#include "resources/layouts/Layouts.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

constexpr int kEsquerra = 2;  // the scan's items: Para, Amunt, Esquerra...

std::string lowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

// The AppData\Roaming folder of a user of the prefix (names in any case,
// as wine makes them); empty when there is none.
std::string roamingFolder(const std::string& prefix) {
  std::error_code error;
  for (const auto& user : fs::directory_iterator(prefix + "/drive_c/users", error))
    for (const auto& appData : fs::directory_iterator(user.path(), error)) {
      if (lowered(appData.path().filename()) != "appdata") continue;
      for (const auto& roaming : fs::directory_iterator(appData.path(), error))
        if (lowered(roaming.path().filename()) == "roaming") return roaming.path();
    }
  return {};
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + " ";
  return text;
}

// Auditory scanning through winmm: with a tick at each step, PlaySound
// reaches the test's own PulseAudio server through wine's pulse driver;
// the sink's monitor, recorded, holds one tick per scan step, a step
// (1200 ms) apart. With the sound switch capturing that same monitor, the
// ticks select nothing, while a player's long beep still selects once.
TEST(WineOnly, TheTicksKeepTheScansStepAndNeverSelect) {
  requirePrograms(
      {{"parec", "pulseaudio-utils"}, {"python3", "python3"}, {"sox", "sox"}});
  const std::string folder = testFolder("wine-auditory-scan");
  SoundServer sound(folder + "/pulse");
  const std::string beep = folder + "/beep.wav";
  ASSERT_TRUE(writeBeep(beep, 1.5, 0.5)) << "sox could not write " << beep;
  WineOptions options;
  options.environment = sound.clientEnvironment();
  WineSession session(folder, options);
  ASSERT_TRUE(session.writeSettings("Opcions", {"SoPerPas=1"}))
      << "no AppData/Roaming folder";
  ASSERT_TRUE(session.startOnGame());
  ASSERT_TRUE(session.chooseKeys({"CheckBoxEsquerra"}, false));
  ASSERT_TRUE(session.waitForItem(kEsquerra, 5s))
      << "the scan never rested on Esquerra: " << session.describePointer();

  const std::string recording = folder + "/recording.raw";
  Process recorder({"parec", "--device=quirvenc_test.monitor", "--raw", "--format=s16le",
                    "--rate=22050", "--channels=1", "--latency-msec=10", recording},
                   sound.clientEnvironment());
  std::this_thread::sleep_for(6500ms);
  recorder.stop();
  // parec joins a scan that is already running: what it hears in its
  // first 400 ms may be a tick it caught part of, or placed late while its
  // stream started (seen once on a loaded machine: the first interval 897
  // ms, the four after it 1185 to 1214 ms). The rhythm is read after that.
  std::vector<double> onsets;
  std::string heard;
  for (const RecordedSound& sound : soundsIn(recording)) {
    heard += std::to_string(int(sound.onsetMs)) + " ";
    if (sound.onsetMs >= 400) onsets.push_back(sound.onsetMs);
  }
  ASSERT_GE(onsets.size(), 4u) << "too few ticks in 6.5 s of scanning: " << heard;
  // One tick per step, give or take the device's jitter.
  for (std::size_t i = 1; i < onsets.size(); ++i)
    EXPECT_NEAR(onsets[i] - onsets[i - 1], 1200.0, 80.0)
        << "the ticks do not keep the 1200 ms step: " << heard;
  KeyLog& log = session.log();
  std::vector<std::string> lines = log.lines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "down Left"), 0)
      << "a tick sent a key";

  // "Funciona amb veu": the first of the two items with accelerator v.
  ASSERT_TRUE(session.menuItem("v"));
  std::this_thread::sleep_for(5s);
  lines = log.lines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "down Left"), 0)
      << "our own tick selected";
  ASSERT_TRUE(sound.play(beep)) << "paplay failed";
  std::this_thread::sleep_for(500ms);
  lines = log.lines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "down Left"), 1)
      << "a long beep did not select once: " << joined(lines);
  EXPECT_TRUE(session.close()) << "quirvenc.exe did not end after the close request";
}

// A key as the switch: with F13 chosen in the settings file, the probe sends
// F13 into the input stream with SendInput, as a switch interface's keyboard
// would; each press selects the highlighted Esquerra, so the game gets the
// left arrow and never F13.
TEST(WineOnly, KeySwitchSelectsAndNeverReachesTheGame) {
  WineSession session(testFolder("wine-key-switch"));
  const std::string roaming = roamingFolder(session.prefix());
  ASSERT_FALSE(roaming.empty()) << "no AppData/Roaming folder in the prefix";
  fs::create_directories(roaming + "/Quirvenc");
  std::ofstream(roaming + "/Quirvenc/Quirvenc.ini", std::ios::binary)
      << "[Opcions]\r\nCommutadorTecla=F13\r\n";
  session.launchOnGame();
  // A hang's limit: a loaded machine takes up to ~30 s for this start.
  ASSERT_TRUE(session.waitForKeyDialog(kKeyDialogTitle, 120s));
  ASSERT_TRUE(session.chooseKeys({"CheckBoxEsquerra"}, false));
  ASSERT_TRUE(session.waitForItem(kEsquerra, 5s))
      << "the scan never rested on Esquerra: " << session.describePointer();

  const std::string vkF13 = "124";
  for (int press = 0; press < 2; ++press) {
    ASSERT_TRUE(session.probe({"send-key", vkF13, "down"}).succeeded())
        << "the probe could not send F13";
    std::this_thread::sleep_for(100ms);
    ASSERT_TRUE(session.probe({"send-key", vkF13, "up"}).succeeded())
        << "the probe could not send F13 up";
    std::this_thread::sleep_for(500ms);
  }
  KeyLog& log = session.log();
  ASSERT_TRUE(log.waitFor("up Left", 5s))
      << "the switch key selected nothing; the game got: " << joined(log.lines());
  const std::vector<std::string> lines = log.lines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "down Left"), 2)
      << "two presses did not select twice: " << joined(lines);
  for (const std::string& line : lines)
    EXPECT_TRUE(line.find("F13") == std::string::npos &&
                line.find("other") == std::string::npos)
        << "the switch key reached the game: " << line;
  EXPECT_TRUE(session.close()) << "quirvenc.exe did not end after the close request";
}

// A gamepad or joystick button as the switch with none plugged in (wine's
// XInput and Raw Input find none on this machine): for an XInput pad and
// for a HID joystick, Quirvenc starts as usual and says which switch it
// cannot find. Only the start without the device is shown here: taking a
// pad's button needs a pad.
struct MissingButton {
  std::string kind;    // for the test's name and folder
  std::string button;  // as the settings file names it
};
// gtest names the button in its messages.
void PrintTo(const MissingButton& missing, std::ostream* out) {
  *out << missing.button;
}
class MissingButtonSwitch : public ::testing::TestWithParam<MissingButton> {};

TEST_P(MissingButtonSwitch, StartsAndSaysWhichSwitchIsMissing) {
  const std::string button = GetParam().button;
  WineSession session(testFolder("wine-missing-button-" + GetParam().kind));
  const std::string roaming = roamingFolder(session.prefix());
  ASSERT_FALSE(roaming.empty()) << "no AppData/Roaming folder in the prefix";
  fs::create_directories(roaming + "/Quirvenc");
  std::ofstream(roaming + "/Quirvenc/Quirvenc.ini", std::ios::binary)
      << "[Opcions]\r\nCommutadorBoto=" << button << "\r\n";
  ASSERT_TRUE(session.startOnGame());
  const std::string notice = "No es troba el commutador: " + button;
  EXPECT_TRUE(waitUntil(
      [&] {
        return session.probe({"shows-text", kMainTitle, notice}).succeeded();
      },
      5s))
      << "no word of the missing " << button;
  ASSERT_TRUE(session.chooseKeys({"CheckBoxEsquerra"}, false));
  EXPECT_TRUE(session.close()) << "quirvenc.exe did not end after the close request";
}

INSTANTIATE_TEST_SUITE_P(
    WineOnly, MissingButtonSwitch,
    ::testing::Values(MissingButton{"XInputPad", "XInput 1,BTN_SOUTH"},
                      MissingButton{"HidJoystick", "Logitech Extreme 3D,BTN_TRIGGER"}),
    [](const ::testing::TestParamInfo<MissingButton>& info) { return info.param.kind; });

// Sets an environment variable for a scope, and puts back what was there.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedVariable() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// quirvenc.exe with no keyguard.exe beside it: it says once, in the
// interface language, that it has no key guardian, and goes on (the key
// dialog, the scan, a held key) without a second word when a press tries
// for a guardian again.
TEST(WineOnly, WithoutKeyGuardItSaysSoOnceAndGoesOn) {
  // A Windows build of the test's own: quirvenc.exe and what the session
  // needs beside it, no keyguard.exe (its prefix made there afresh).
  const std::string alone = testFolder("wine-no-key-guardian-build");
  const std::string build = WineSession::windowsBuild();
  for (const char* file :
       {"entry/win32/quirvenc.exe", "demo-game/win32/quirvenc-demo-game.exe",
        "tests/e2e/wine/quirvenc-probe.exe"}) {
    fs::create_directories(fs::path(alone + "/" + file).parent_path());
    fs::copy_file(build + "/" + file, alone + "/" + file);
  }
  ScopedVariable aloneBuild("QUIRVENC_WINDOWS_BUILD", alone);
  ASSERT_FALSE(fs::exists(WineSession::keyguardExe()));
  const std::string notice = "Quirvenc - keyguard";
  auto notices = [&](Driver& driver) {
    auto titles = driver.visibleTitles();
    return std::count(titles.begin(), titles.end(), notice);
  };

  WineSession session(testFolder("wine-no-key-guardian"));
  ASSERT_TRUE(session.startOnGame());
  RunResult told;
  ASSERT_TRUE(waitUntil(
      [&] {
        return (told = session.probe({"message", notice})).succeeded();
      },
      15s))
      << "no word of the missing guardian";
  EXPECT_NE(told.out.find("guardi\u00e0 de les tecles"), std::string::npos)
      << "the notice is not in Catalan: " << told.out;
  // The helper reads it and closes it.
  ASSERT_TRUE(session.probe({"close", notice}).succeeded());
  ASSERT_TRUE(waitUntil([&] { return !session.shown(notice); }, 5s))
      << "the notice did not close";

  ASSERT_TRUE(session.chooseKeys({"CheckBoxEsquerra"}, true));
  ASSERT_TRUE(session.waitForItem(kEsquerra, 5s))
      << "the pointer is not on Esquerra: " << session.describePointer();
  session.driver().click();
  ASSERT_TRUE(session.log().waitFor("down Left", 5s))
      << "the game did not receive the left arrow";
  std::this_thread::sleep_for(1s);
  EXPECT_EQ(notices(session.driver()), 0) << "the missing guardian was told of again";
  EXPECT_TRUE(session.close()) << "quirvenc.exe did not end after the close request";
}

// Started with no program on its command line, Quirvenc asks for one in the
// system's open-file dialog (its title and filter from the main window's
// layout); the program typed there is launched and its keys are asked for.
TEST(WineOnly, WithoutAGameItAsksForOneInTheOpenDialog) {
  const forms::Row* dialog = nullptr;
  for (const forms::Row& row : layouts::FormPrincipal.rows)
    if (row.name == "OpenDialogProgramaExtern") dialog = &row;
  ASSERT_NE(dialog, nullptr) << "no open dialog in the main window's layout";
  const std::string title(dialog->text);
  const std::string filter(
      dialog->options.filter.substr(0, dialog->options.filter.find('|')));

  WineSession session(testFolder("wine-open-dialog"));
  session.launch({});
  ASSERT_TRUE(session.driver().waitForWindow(title, 120s) && session.shown(title))
      << "the open-file dialog '" << title << "' did not open";
  EXPECT_TRUE(session.probe({"combo-has", title, filter}).succeeded())
      << "the dialog does not offer the filter '" << filter << "'";
  ASSERT_TRUE(session.keysTo(title, {"ctrl+a"}));
  RunResult typed = run({"xdotool", "type", "--delay", "20",
                         WineSession::windowsPath(WineSession::gameExe())},
                        {{"DISPLAY", session.displayName()}}, session.folder(), 60s);
  ASSERT_TRUE(typed.succeeded()) << typed.err;
  session.driver().tapKey("Return");
  ASSERT_TRUE(waitUntil([&] { return session.shown(kGameTitle); }, 10s))
      << "the chosen program did not start";
  ASSERT_TRUE(session.waitForKeyDialog(kKeyDialogTitle, 120s))
      << "no key dialog after the launch";
  RunResult items = session.probe({"combo-items", kKeyDialogTitle});
  std::istringstream lines(items.out);
  bool listed = false;
  for (std::string line; std::getline(lines, line);)
    listed = listed || line == kGameTitle;
  EXPECT_TRUE(listed) << "the key dialog does not list the launched game: " << items.out;
  EXPECT_TRUE(session.cancel(kKeyDialogTitle));
  EXPECT_TRUE(session.close()) << "quirvenc.exe did not end after the close request";
}

}  // namespace
}  // namespace e2e
