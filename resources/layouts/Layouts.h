// SPDX-License-Identifier: GPL-3.0-or-later
// The window layouts, one per form, as the resources create them (Catalan
// texts). Rows are in creation order.
#pragma once

#include "forms/Layout.h"

namespace layouts {

extern const forms::FormLayout FormPrincipal;
extern const forms::FormLayout FormQuinesTeclesControlanElJoc;
extern const forms::FormLayout FormNivellEntradaDAudio;
extern const forms::FormLayout AboutBox;
extern const forms::FormLayout FormOpcions;

}  // namespace layouts
