// SPDX-License-Identifier: GPL-3.0-or-later
// The Wayland session of VirtualDisplay: mutter run headless on a session
// bus of its own (it will not start without one), with XWayland as the X
// server the tests and Quirvenc use. Once XWayland takes clients mutter runs
// the command after "--" with DISPLAY set, and ends when that command ends:
// the command lets in the user's own clients (mutter's XWayland takes only
// its own cookie otherwise; a GNOME session lets the user in the same way),
// writes the display's name, and waits for mutter's end.
#include <sys/stat.h>

#include <fstream>
#include <stdexcept>

#include "RequiredPrograms.h"
#include "VirtualDisplay.h"

namespace e2e {
namespace {

const auto kStartTimeout = std::chrono::seconds(30);

bool exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

}  // namespace

void VirtualDisplay::startMutter() {
  requirePrograms({{"mutter", "mutter"},
                   {"Xwayland", "xwayland"},
                   {"dbus-daemon", "dbus-daemon"},
                   {"xhost", "x11-xserver-utils"}});
  const std::string bus = folder_ + "/bus";
  bus_ = Process({"dbus-daemon", "--session", "--nofork", "--nopidfile",
                  "--address=unix:path=" + bus},
                 {}, folder_ + "/bus.log");
  if (!waitUntil([&] { return exists(bus) || !bus_.running(); }, kStartTimeout) ||
      !exists(bus))
    throw std::runtime_error("dbus-daemon did not start; see " + folder_ + "/bus.log");

  const std::string ready = folder_ + "/mutter-ready";
  const std::string announce =
      "xhost +si:localuser:\"$(id -un)\" >/dev/null && echo \"$DISPLAY\" >'" + ready +
      ".part' && mv '" + ready + ".part' '" + ready +
      "' && exec tail --pid=\"$PPID\" -f /dev/null";
  server_ = Process(
      {"mutter", "--wayland", "--headless", "--virtual-monitor", "1280x1024",
       "--wayland-display", "wayland-0", "--", "sh", "-c", announce},
      {{"XDG_RUNTIME_DIR", folder_}, {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + bus}},
      folder_ + "/mutter.log");
  if (!waitUntil([&] { return exists(ready) || !server_.running(); }, kStartTimeout) ||
      !exists(ready))
    throw std::runtime_error("mutter did not start headless; see " + folder_ +
                             "/mutter.log");
  std::ifstream(ready) >> name_;
  if (name_.empty())
    throw std::runtime_error("mutter started no XWayland; see " + folder_ +
                             "/mutter.log");
  waylandSocket_ = folder_ + "/wayland-0";
}

}  // namespace e2e
