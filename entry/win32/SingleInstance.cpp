// SPDX-License-Identifier: GPL-3.0-or-later
#include "SingleInstance.h"

#include <lmcons.h>

#include <stdexcept>
#include <string>

#include "app/HandedOverStart.h"
#include "platform/ApplicationMessages.h"

namespace quirvenc::win32_entry {
namespace {

constexpr wchar_t kWindowClass[] = L"QuirvencHandOver";
constexpr wchar_t kAnswerClass[] = L"QuirvencHandOverAnswer";
constexpr ULONG_PTR kHandOverTag = 0x51564E43;  // marks our WM_COPYDATA
// The later start's deadlines: for the first to take the request, and for
// its answer, which comes after it closed its game and tried the launch.
constexpr UINT kSendMs = 5000;
constexpr DWORD kAnswerMs = 15000;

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
  // ERROR_ACCESS_DENIED: the name is another user's object in this session,
  // or one we may not open; any other failure is no sign of a first start.
  if (!mutex && GetLastError() != ERROR_ACCESS_DENIED)
    throw std::runtime_error("the one-instance mutex cannot be made (error " +
                             std::to_string(GetLastError()) + ")");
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
  if (!instance || !data || data->dwData != kHandOverTag || data->cbData > kMaxHandOver ||
      (data->cbData && !data->lpData))
    return FALSE;
  auto arguments =
      DecodeArguments(std::string(static_cast<const char*>(data->lpData), data->cbData));
  if (!arguments) return FALSE;
  // The sender's window for the answer, posted once the launch was tried.
  HWND answerWindow = reinterpret_cast<HWND>(wParam);
  instance->receive_(std::move(*arguments), [answerWindow](HandOverAnswer answer) {
    if (answerWindow && IsWindow(answerWindow))
      PostMessageW(answerWindow, desktop::WM_HANDED_OVER_ANSWER, WPARAM(answer), 0);
  });
  return TRUE;
}

HandOverResult handOver(const std::vector<std::string>& arguments, std::string& error) {
  const std::wstring name = instanceName();
  const std::string message = EncodeArguments(arguments);
  if (message.size() > kMaxHandOver) {
    error = "the command line is too long to hand to the Quirvenc already running";
    return HandOverResult::NoAnswer;
  }
  // The first instance may own the mutex a moment before its window exists.
  HWND first = nullptr;
  for (int tries = 0; tries < 60 && !first; ++tries) {
    first = FindWindowExW(HWND_MESSAGE, nullptr, kWindowClass, name.c_str());
    if (!first) Sleep(50);
  }
  if (!first) {
    error = "another Quirvenc runs in this session, but its window cannot be found";
    return HandOverResult::NoAnswer;
  }
  WNDCLASSW answerClass{};
  answerClass.lpfnWndProc = DefWindowProcW;
  answerClass.hInstance = GetModuleHandleW(nullptr);
  answerClass.lpszClassName = kAnswerClass;
  RegisterClassW(&answerClass);
  HWND answerWindow = CreateWindowExW(0, kAnswerClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                      nullptr, answerClass.hInstance, nullptr);
  // The first instance may then bring its window to the front.
  DWORD firstProcess = 0;
  GetWindowThreadProcessId(first, &firstProcess);
  AllowSetForegroundWindow(firstProcess);
  COPYDATASTRUCT data{kHandOverTag, DWORD(message.size()),
                      const_cast<char*>(message.data())};
  DWORD_PTR taken = FALSE;
  const bool sent = SendMessageTimeoutW(first, WM_COPYDATA, WPARAM(answerWindow),
                                        reinterpret_cast<LPARAM>(&data),
                                        SMTO_ABORTIFHUNG | SMTO_BLOCK, kSendMs, &taken) &&
                    taken;
  HandOverResult result = HandOverResult::NoAnswer;
  error = "another Quirvenc runs in this session, but it did not answer";
  if (sent && !answerWindow) {
    result = HandOverResult::Taken;  // no window to hear more on: taken is all we know
  } else if (sent) {
    const DWORD deadline = GetTickCount() + kAnswerMs;
    MSG posted;
    for (bool waiting = true; waiting;) {
      while (PeekMessageW(&posted, answerWindow, desktop::WM_HANDED_OVER_ANSWER,
                          desktop::WM_HANDED_OVER_ANSWER, PM_REMOVE)) {
        const char answer = char(posted.wParam);
        result = answer == char(HandOverAnswer::Taken)     ? HandOverResult::Taken
                 : answer == char(HandOverAnswer::Waiting) ? HandOverResult::Waiting
                                                           : HandOverResult::NotStarted;
        waiting = false;
      }
      const DWORD left = deadline - GetTickCount();
      if (!waiting || LONG(left) <= 0) break;
      MsgWaitForMultipleObjects(0, nullptr, FALSE, left, QS_POSTMESSAGE);
    }
  }
  if (answerWindow) DestroyWindow(answerWindow);
  return result;
}

}  // namespace quirvenc::win32_entry
