#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what the headless build, the behaviour tests, the sanitizer run
# and the fuzzers need on Debian 12 (run as root).
set -eu

export DEBIAN_FRONTEND=noninteractive
apt-get -o DPkg::Lock::Timeout=600 update
apt-get -o DPkg::Lock::Timeout=600 install -y --no-install-recommends \
  build-essential cmake pkg-config clang-format python3 espeak-ng \
  googletest libgtest-dev libgmock-dev \
  clang libclang-rt-14-dev
