// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/win32/WideText.h"

#include <windows.h>

namespace desktop::win32 {

// Each conversion here calls Windows twice: without a buffer to learn the length, then to fill a
// string of exactly that size.
std::wstring widen(std::string_view utf8) {
  // Windows treats a source length of zero as an error, so empty text never reaches it.
  if (utf8.empty()) return {};
  int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
  std::wstring out(std::size_t(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), out.data(), size);
  return out;
}

std::string narrow(std::wstring_view utf16) {
  if (utf16.empty()) return {};
  // The length is passed, so no terminator is counted: "é", one UTF-16 unit, gives size 2.
  int size = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), int(utf16.size()), nullptr, 0,
                                 nullptr, nullptr);
  std::string out(std::size_t(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, utf16.data(), int(utf16.size()), out.data(), size,
                      nullptr, nullptr);
  return out;
}

}  // namespace desktop::win32
