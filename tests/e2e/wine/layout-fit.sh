#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# At 100 % (96 DPI, the shared prefix) every window layout's controls show
# their contents whole: check boxes with their captions, buttons, labels,
# fields, and the spin edit's arrows inside the window. (screenshots-150.sh
# checks the same at 150 %.)
source "$(dirname "$0")/lib.sh"
start_desktop
check_layouts_fit
echo "layouts fit at 96 DPI: passed"
