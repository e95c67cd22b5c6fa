// SPDX-License-Identifier: GPL-3.0-or-later
// One Quirvenc per user and session: the first start owns a named mutex and
// a message-only window; a later start finds the mutex, sends its argument
// list to that window (WM_COPYDATA, each argument whole) and ends.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quirvenc::win32_entry {

class SingleInstance {
 public:
  using Receiver = std::function<void(std::vector<std::string>)>;
  // The first start's side, on the window thread: null when another
  // instance owns the mutex. `receive` runs for each hand-over.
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

// The later start's side: false (with the reason in `error`) when the first
// instance does not take the arguments.
bool handOver(const std::vector<std::string>& arguments, std::string& error);

}  // namespace quirvenc::win32_entry
