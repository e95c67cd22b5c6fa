#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what the Windows build of Quirvenc needs on Debian 12 (run as
# root): the mingw-w64 cross compiler, NSIS for the installer, and wine64 +
# Xvfb + openbox + PulseAudio for its end-to-end tests and its benchmark.
set -eu

export DEBIAN_FRONTEND=noninteractive
apt-get update
# wine64-preloader reserves the address ranges Windows programs need before
# anything else is loaded; without it a start now and then fails with
# "failed to map the shared user data" (Debian only suggests it).
apt-get install -y --no-install-recommends \
  build-essential cmake ninja-build clang-format python3 espeak-ng \
  g++-mingw-w64-x86-64-posix mingw-w64-tools binutils-mingw-w64-x86-64 \
  wine64 wine64-preloader wine \
  xvfb xauth openbox x11-utils x11-apps xdotool \
  pulseaudio pulseaudio-utils sox \
  fonts-dejavu-core \
  nsis osslsigncode openssl zip unzip imagemagick procps python3-markdown
