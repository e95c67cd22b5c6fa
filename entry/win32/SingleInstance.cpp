// SPDX-License-Identifier: GPL-3.0-or-later
#include "SingleInstance.h"

#include <lmcons.h>

#include "app/HandedOverStart.h"

namespace quirvenc::win32_entry {
namespace {

constexpr wchar_t kWindowClass[] = L"QuirvencHandOver";
constexpr ULONG_PTR kHandOverTag = 0x51564E43;  // marks our WM_COPYDATA

// Mutex and window name: per user, in this session's namespace.
std::wstring instanceName() {
  wchar_t user[UNLEN + 1] = L"";
  DWORD size = UNLEN + 1;
  if (!GetUserNameW(user, &size)) user[0] = L'\0';
  std::wstring name = L"Quirvenc-";
  for (const wchar_t* c = user; *c; ++c) name += *c == L'\\' ? L'_' : *c;
  return name;
}

}  // namespace

std::unique_ptr<SingleInstance> SingleInstance::claim(Receiver receive) {
  const std::wstring name = instanceName();
  HANDLE mutex = CreateMutexW(nullptr, FALSE, (L"Local\\" + name).c_str());
  if (!mutex) return nullptr;
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    CloseHandle(mutex);
    return nullptr;
  }
  std::unique_ptr<SingleInstance> instance(new SingleInstance(mutex, std::move(receive)));
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = windowProcedure;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = kWindowClass;
  RegisterClassW(&windowClass);
  instance->window_ =
      CreateWindowExW(0, kWindowClass, name.c_str(), 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                      windowClass.hInstance, nullptr);
  if (instance->window_)
    SetWindowLongPtrW(instance->window_, GWLP_USERDATA,
                      reinterpret_cast<LONG_PTR>(instance.get()));
  return instance;
}

SingleInstance::~SingleInstance() {
  if (window_) DestroyWindow(window_);
  CloseHandle(mutex_);
}

LRESULT CALLBACK SingleInstance::windowProcedure(HWND window, UINT message, WPARAM wParam,
                                                 LPARAM lParam) {
  if (message != WM_COPYDATA) return DefWindowProcW(window, message, wParam, lParam);
  auto* instance =
      reinterpret_cast<SingleInstance*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
  if (!instance || !data || data->dwData != kHandOverTag) return FALSE;
  auto arguments =
      DecodeArguments(std::string(static_cast<const char*>(data->lpData), data->cbData));
  if (!arguments) return FALSE;
  instance->receive_(std::move(*arguments));
  return TRUE;
}

bool handOver(const std::vector<std::string>& arguments, std::string& error) {
  const std::wstring name = instanceName();
  // The first instance may own the mutex a moment before its window exists.
  HWND first = nullptr;
  for (int tries = 0; tries < 60 && !first; ++tries) {
    first = FindWindowExW(HWND_MESSAGE, nullptr, kWindowClass, name.c_str());
    if (!first) Sleep(50);
  }
  if (!first) {
    error = "another Quirvenc runs in this session, but its window cannot be found";
    return false;
  }
  // The first instance may then bring its window to the front.
  DWORD firstProcess = 0;
  GetWindowThreadProcessId(first, &firstProcess);
  AllowSetForegroundWindow(firstProcess);
  const std::string message = EncodeArguments(arguments);
  COPYDATASTRUCT data{kHandOverTag, DWORD(message.size()),
                      const_cast<char*>(message.data())};
  DWORD_PTR taken = FALSE;
  if (!SendMessageTimeoutW(first, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data),
                           SMTO_ABORTIFHUNG | SMTO_BLOCK, 5000, &taken) ||
      !taken) {
    error = "another Quirvenc runs in this session, but it did not answer";
    return false;
  }
  return true;
}

}  // namespace quirvenc::win32_entry
