// SPDX-License-Identifier: GPL-3.0-or-later
// What assistive technology (MSAA, and UI Automation through it) reads for
// a control's window beyond what the system finds by itself: the system
// names a window by its text, or a field by a label of its own kind, and
// knows nothing of the windows we paint. Names, descriptions and roles are
// set as the system's dynamic annotations (oleacc's IAccPropServices).
#pragma once

#include "forms/Component.h"

#include <windows.h>

namespace forms::win32 {

// The control's name, description and, for a painted one, its role.
void annotateControl(HWND hwnd, const Control& control, bool painted);

// The scan lit or unlit a scan button: a lit one reads as focused and is
// announced as the focus (a posted event: nothing waits for a listener),
// though the keyboard focus stays with the game.
void announceLit(HWND hwnd, bool lit);

}  // namespace forms::win32
