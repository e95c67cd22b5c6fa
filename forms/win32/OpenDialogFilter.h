// SPDX-License-Identifier: GPL-3.0-or-later
// The open dialog's filter, "Description|pattern|Description|pattern", in the
// form GetOpenFileNameW takes: each part ended by a zero, the whole by two.
#pragma once

#include <string>
#include <string_view>

namespace forms::win32 {

std::wstring nativeFilter(std::string_view filter);

}  // namespace forms::win32
