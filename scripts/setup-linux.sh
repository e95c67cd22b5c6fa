#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what the Linux build of Quirvenc, its end-to-end tests, its
# benchmark and its Debian package (built and test-installed into a clean
# Debian 12 root) need on Debian 12 (run as root).
set -eu

export DEBIAN_FRONTEND=noninteractive
apt-get -o DPkg::Lock::Timeout=600 update
apt-get -o DPkg::Lock::Timeout=600 install -y --no-install-recommends \
  build-essential cmake ninja-build pkg-config clang-format python3 \
  googletest libgtest-dev libgmock-dev \
  qt6-base-dev qt6-base-dev-tools libqt6widgets6 libqt6gui6 qt6-qpa-plugins \
  qt6-translations-l10n \
  libx11-dev libxtst-dev libxext-dev libxi-dev libasound2-dev libevdev-dev libudev-dev umockdev \
  libxcb1-dev libx11-xcb-dev fonts-dejavu-core fonts-liberation fonts-comic-neue \
  xvfb xauth openbox x11-utils x11-xserver-utils xdotool \
  pulseaudio pulseaudio-utils libasound2-plugins alsa-utils \
  sox espeak-ng imagemagick \
  dbus at-spi2-core python3-pyatspi \
  xdg-utils procps \
  dpkg-dev debootstrap desktop-file-utils appstream
