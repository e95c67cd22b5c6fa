#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what the Linux build of Quirvenc, its end-to-end tests, its
# benchmark and its Debian package (built, checked by lintian and
# test-installed into a clean Debian 12 root) need on Debian 12 (run as
# root): what building and running need (setup-run.sh), then the tests'
# stack. `file` is CPack's: its DEB generator reads the programs with it.
# mutter, XWayland and a session bus: the Wayland session one test runs in.
set -eu

sh "$(dirname "$0")/setup-run.sh"
export DEBIAN_FRONTEND=noninteractive
apt-get -o DPkg::Lock::Timeout=600 install -y --no-install-recommends \
  ninja-build clang-format python3 \
  googletest libgtest-dev libgmock-dev \
  xvfb xauth openbox x11-xserver-utils xdotool \
  pulseaudio pulseaudio-utils alsa-utils \
  sox espeak-ng imagemagick procps umockdev \
  dbus at-spi2-core python3-pyatspi \
  dpkg-dev file debootstrap desktop-file-utils appstream lintian \
  mutter xwayland dbus-daemon
