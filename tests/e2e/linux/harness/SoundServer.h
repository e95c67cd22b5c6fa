// SPDX-License-Identifier: GPL-3.0-or-later
// A PulseAudio server of the test's own with a null sink whose monitor is
// the default source: sound played into the sink comes back, at real-time
// pace, to whoever captures from "default" through ALSA's pulse plugin. The
// server and its configuration are the shell tests' own
// (scripts/test-sound-server.sh), run in the foreground.
#pragma once

#include <map>
#include <string>
#include <vector>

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

// A player's sound: a loud 880 Hz tone of `toneSeconds`, then
// `quietSeconds` of quiet, written by sox as a WAV file; false when sox
// fails.
bool writeBeep(const std::string& file, double toneSeconds, double quietSeconds);

// A stretch of sound in a raw recording of the server's sink: its onset and
// length, in ms from the recording's start.
struct RecordedSound {
  double onsetMs;
  double lengthMs;
};
// The sounds in a raw recording, as tests/e2e/sound-onsets.py finds them;
// a gtest failure when the script cannot read it.
std::vector<RecordedSound> soundsIn(const std::string& recording);

}  // namespace e2e
