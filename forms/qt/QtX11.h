// How thick the window manager's frame around our windows is, asked before
// the first window shows (_NET_REQUEST_FRAME_EXTENTS), so that a form placed
// at creation already counts its title bar and borders.
#pragma once

#include <QWidget>
#include <optional>

#include "forms/Backend.h"

namespace forms::qt {

// The extents the manager would give `window`, or nothing when no manager
// supports the request (then there is no frame to count, or it is unknown).
std::optional<FrameExtents> probeFrameExtents(WId window);

}  // namespace forms::qt
