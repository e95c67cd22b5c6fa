// SPDX-License-Identifier: GPL-3.0-or-later
// One Quirvenc per user and session: the first start owns a named mutex and
// a message-only window; a later start finds the mutex, sends its argument
// list to that window (WM_COPYDATA, each argument whole), waits for the
// answer, which comes once the first has tried the launch, and ends.
#pragma once

// Before windows.h, whose macros would spoil the desktop services' names.
#include "app/HandedOverStart.h"
// After it.
#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quirvenc::win32_entry {

class SingleInstance {
 public:
  // A whole hand-over and how to answer it (once, on the window thread).
  using Receiver = std::function<void(std::vector<std::string>, AnswerHandOver)>;
  // The first start's side, on the window thread: null when another
  // instance owns the mutex. `receive` runs for each hand-over. Throws
  // std::runtime_error when the mutex cannot be made at all.
  static std::unique_ptr<SingleInstance> claim(Receiver receive);
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

 private:
  static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam,
                                          LPARAM lParam);
  SingleInstance(HANDLE mutex, Receiver receive)
      : mutex_(mutex), receive_(std::move(receive)) {}
  HANDLE mutex_;
  HWND window_ = nullptr;
  Receiver receive_;
};

// How a hand-over went, for the later start.
enum class HandOverResult { Taken, Waiting, NotStarted, NoAnswer };

// The later start's side: sends the arguments to the first instance's
// window, naming a window of its own that hears the answer, and waits for
// it with a deadline. With NoAnswer the reason is in `error`.
HandOverResult handOver(const std::vector<std::string>& arguments, std::string& error);

// The largest argument list a hand-over carries.
inline constexpr std::size_t kMaxHandOver = 64 * 1024;

}  // namespace quirvenc::win32_entry
