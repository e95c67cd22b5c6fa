#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the test set-up scripts: a program a test needs and does not
# find ends the test at once with one line naming it and the set-up script
# that installs it ($QUIRVENC_SETUP_SCRIPT, scripts/setup-linux.sh unless the
# caller names another), rather than a time-out later on.

# test_requires PROGRAM PACKAGE [PROGRAM PACKAGE...]
test_requires() {
  while (($# >= 2)); do
    if ! command -v "$1" >/dev/null 2>&1; then
      echo "missing program: $1 (Debian package $2); run bash ${QUIRVENC_SETUP_SCRIPT:-scripts/setup-linux.sh} as root to install it" >&2
      return 1
    fi
    shift 2
  done
}
