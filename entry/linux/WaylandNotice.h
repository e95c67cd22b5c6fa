// SPDX-License-Identifier: GPL-3.0-or-later
// Under a Wayland session Quirvenc runs through XWayland, so it reaches only
// the games that run there too (X11 games), not native Wayland ones. The
// user is told once per start, in the interface language, as soon as that
// language is known.
#pragma once

namespace forms::qt {
class QtBackend;
}

namespace quirvenc::linux_entry {

// WAYLAND_DISPLAY is set: the desktop is a Wayland session.
bool underWayland();

// Under Wayland, shows the notice at the first language the backend is
// told; does nothing elsewhere.
void armWaylandNotice(forms::qt::QtBackend& backend);

}  // namespace quirvenc::linux_entry
