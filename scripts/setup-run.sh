#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs only what building and running the Linux program need on Debian
# 12 (run as root): the compiler, CMake, Qt 6, the X11 and ALSA libraries,
# the fonts the windows are measured in, xdpyinfo to ask whether a
# display answers, and espeak-ng with python3 to make the scan's spoken
# button names at build time. The run command's set-up; the tests' own stack is
# setup-linux.sh's, which starts with this.
set -eu

export DEBIAN_FRONTEND=noninteractive
apt-get -o DPkg::Lock::Timeout=600 update
apt-get -o DPkg::Lock::Timeout=600 install -y --no-install-recommends \
  build-essential cmake pkg-config python3 espeak-ng \
  qt6-base-dev qt6-base-dev-tools libqt6widgets6 libqt6gui6 qt6-qpa-plugins \
  qt6-translations-l10n \
  libx11-dev libxtst-dev libxext-dev libxi-dev libasound2-dev libevdev-dev libudev-dev \
  libxcb1-dev libx11-xcb-dev fonts-dejavu-core fonts-liberation fonts-comic-neue \
  libasound2-plugins x11-utils xdg-utils
