#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what the Windows build of Quirvenc needs on Debian 12 (run as
# root): the mingw-w64 cross compiler, NSIS for the installer, and wine64 +
# Xvfb + openbox + PulseAudio for its end-to-end tests and its benchmark.
set -eu

export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y --no-install-recommends \
  build-essential cmake ninja-build clang-format python3 espeak-ng \
  g++-mingw-w64-x86-64-posix mingw-w64-tools binutils-mingw-w64-x86-64 \
  wine64 wine \
  xvfb xauth openbox x11-utils x11-apps xdotool \
  pulseaudio pulseaudio-utils sox \
  fonts-dejavu-core \
  nsis osslsigncode openssl zip unzip imagemagick procps python3-markdown
