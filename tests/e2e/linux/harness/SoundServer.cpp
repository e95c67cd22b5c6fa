// SPDX-License-Identifier: GPL-3.0-or-later
#include "SoundServer.h"

#include <chrono>
#include <csignal>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>

#ifndef QUIRVENC_SOURCE_DIR
#error "QUIRVENC_SOURCE_DIR must name the source folder"
#endif

namespace e2e {

// Runs a sound server for one test and offers what is needed to play into it and to measure what
// was recorded. The constructor returns only once the server's socket exists and the process is
// still running, and clients find that socket through clientEnvironment(). writeBeep() and
// soundsIn() use no server: one makes a file to play, the other reads a finished recording.
SoundServer::SoundServer(const std::string& folder) : folder_(folder) {
  ::mkdir(folder.c_str(), 0700);
  socket_ = folder + "/native";
  std::string log = folder + "/pulseaudio.log";
  // The script becomes the server (exec): signals reach PulseAudio itself.
  server_ = Process({"bash", QUIRVENC_SOURCE_DIR "/scripts/test-sound-server.sh", folder},
                    {}, log);
  // The wait also ends when the process exits, so a failed start does not take the full 30
  // seconds. That is why running() is asked again afterwards.
  bool up = waitUntil(
      [&] {
        struct stat info {};
        return ::stat(socket_.c_str(), &info) == 0 || !server_.running();
      },
      std::chrono::seconds(30));
  if (up && server_.running()) return;
  // A missing program is named on the log's first line.
  std::string first;
  std::getline(std::ifstream(log), first);
  if (first.rfind("missing program:", 0) == 0) throw std::runtime_error(first);
  throw std::runtime_error("PulseAudio did not start; see " + log);
}

SoundServer::~SoundServer() {
  server_.stop();
}

std::map<std::string, std::string> SoundServer::clientEnvironment() const {
  // ALSA's "default" turns into the pulse plugin when a server answers.
  return {{"PULSE_SERVER", "unix:" + socket_}};
}

bool SoundServer::play(const std::string& file) {
  Process player({"paplay", "--device=quirvenc_test", file}, clientEnvironment());
  // No status after 30 seconds counts as a failure, like a non-zero exit code.
  auto status = player.wait(std::chrono::seconds(30));
  return status && *status == 0;
}

void SoundServer::kill() {
  // SIGKILL gives the server no chance to close its connections in order. The wait lets it be gone
  // before the caller goes on.
  server_.signal(SIGKILL);
  server_.wait(std::chrono::seconds(5));
}

bool writeBeep(const std::string& file, double toneSeconds, double quietSeconds) {
  // "pad 0 N" adds no silence before the tone and N seconds after it: 0.5 and 1.5 give a file of 2
  // seconds.
  const std::string command = "sox -q -n -r 11025 -c 1 -b 16 '" + file + "' synth " +
                              std::to_string(toneSeconds) + " sine 880 vol 0.7 pad 0 " +
                              std::to_string(quietSeconds);
  return std::system(command.c_str()) == 0;
}

std::vector<RecordedSound> soundsIn(const std::string& recording) {
  const std::string onsets = recording + ".onsets";
  const std::string command = "python3 '" QUIRVENC_SOURCE_DIR
                              "/tests/e2e/sound-onsets.py' '" +
                              recording + "' >'" + onsets + "'";
  // EXPECT_EQ records the failure and goes on, so the caller still gets a list, perhaps an empty
  // one.
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  std::vector<RecordedSound> found;
  std::ifstream in(onsets);
  // Reads pairs of numbers until one cannot be read in full; an incomplete last pair is left out.
  for (RecordedSound sound{}; in >> sound.onsetMs >> sound.lengthMs;)
    found.push_back(sound);
  return found;
}

}  // namespace e2e
