// SPDX-License-Identifier: GPL-3.0-or-later
// The picture table: every picture the windows show, by the name a layout
// gives it. The form layer finds them through this lookup once it is handed
// in (forms::usePictures).
#pragma once

#include <string_view>

#include "forms/Picture.h"

namespace resources {

// The picture named `name`, decoded on first use; nullptr when none is.
const forms::Picture* findPicture(std::string_view name);

}  // namespace resources
