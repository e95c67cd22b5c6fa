// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/win32/OpenDialogFilter.h"

#include "platform/win32/WideText.h"

namespace forms::win32 {

std::wstring nativeFilter(std::string_view filter) {
  std::wstring out = desktop::win32::widen(filter);
  for (wchar_t& c : out)
    if (c == L'|') c = L'\0';
  // Every part ends with a zero, and the list with one more.
  out.push_back(L'\0');
  out.push_back(L'\0');
  return out;
}

}  // namespace forms::win32
