// SPDX-License-Identifier: GPL-3.0-or-later
// A PulseAudio server of the test's own with a null sink whose monitor is
// the default source: sound played into the sink comes back, at real-time
// pace, to whoever captures from "default" through ALSA's pulse plugin. The
// server and its configuration are the shell tests' own
// (scripts/test-sound-server.sh), run in the foreground.
#pragma once

#include <map>
#include <string>

#include "Process.h"

namespace e2e {

class SoundServer {
 public:
  // Throws std::runtime_error when the server is missing or does not come up.
  explicit SoundServer(const std::string& folder);
  ~SoundServer();
  // Environment for clients: where the server listens.
  std::map<std::string, std::string> clientEnvironment() const;
  // Plays a sound file into the null sink; returns once it has been played.
  bool play(const std::string& file);
  // The server dies, as a sound device that goes away.
  void kill();

 private:
  std::string folder_;
  std::string socket_;
  Process server_;
};

}  // namespace e2e
