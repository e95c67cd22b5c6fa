#include "SoundServer.h"

#include <chrono>
#include <csignal>

#include <sys/stat.h>

#include <fstream>
#include <stdexcept>

namespace e2e {

SoundServer::SoundServer(const std::string& folder) : folder_(folder) {
  ::mkdir(folder.c_str(), 0700);
  socket_ = folder + "/native";
  std::string config = folder + "/server.pa";
  std::ofstream(config)
      << "load-module module-native-protocol-unix auth-anonymous=1 socket=" << socket_
      << "\n"
      << "load-module module-null-sink sink_name=quirvenc_test\n"
      << "set-default-sink quirvenc_test\n"
      << "set-default-source quirvenc_test.monitor\n";
  server_ = Process(
      {"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--disallow-exit",
       "--use-pid-file=no", "--system=false", "-F", config},
      {{"XDG_RUNTIME_DIR", folder}, {"HOME", folder}}, folder + "/pulseaudio.log");
  bool up = waitUntil(
      [&] {
        struct stat info {};
        return ::stat(socket_.c_str(), &info) == 0;
      },
      std::chrono::seconds(10));
  if (!up)
    throw std::runtime_error("PulseAudio did not start; see " + folder +
                             "/pulseaudio.log");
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
  auto status = player.wait(std::chrono::seconds(30));
  return status && *status == 0;
}

void SoundServer::kill() {
  server_.signal(SIGKILL);
  server_.wait(std::chrono::seconds(5));
}

}  // namespace e2e
