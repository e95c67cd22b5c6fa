// SPDX-License-Identifier: GPL-3.0-or-later
// UTF-8 (the program's texts) to UTF-16 (the wide Windows calls) and back.
// Every Windows call that takes or returns text goes through these, so that
// accents and titles outside Windows-1252 survive.
#pragma once

#include <string>
#include <string_view>

namespace desktop::win32 {

std::wstring widen(std::string_view utf8);
std::string narrow(std::wstring_view utf16);

}  // namespace desktop::win32
