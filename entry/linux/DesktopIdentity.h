// SPDX-License-Identifier: GPL-3.0-or-later
// How the desktop knows Quirvenc's windows: the desktop entry they belong to
// and the icon on their title bars and in the task switcher.
#pragma once

namespace quirvenc::linux_entry {

// Needs the QApplication. The icon comes from the installed icon theme, or,
// when Quirvenc runs uninstalled, from the face picture built into it.
void identifyToTheDesktop();

}  // namespace quirvenc::linux_entry
