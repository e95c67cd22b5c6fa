// SPDX-License-Identifier: GPL-3.0-or-later
// quirvenc.exe: the Windows build's entry. Raw Win32 realizes the forms, the
// real Windows calls carry the desktop services, winmm captures sound.
// keyguard.exe guards the keys we hold (see KeyGuardian); a crash and the
// session's end release them here too.
#include "app/HandedOverStart.h"
#include "app/Quirvenc.h"
#include "forms/Application.h"
#include "forms/win32/Win32Backend.h"
#include "platform/win32/WideText.h"
#include "platform/win32/Win32Desktop.h"
// After the headers above: these include windows.h.
#include "KeyGuardNotice.h"
#include "SingleInstance.h"
#include "platform/win32/KeyGuardian.h"

#include <windows.h>
// After windows.h, which it builds on.
#include <shellapi.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The arguments after the program's own path, split by the system's rules
// (blanks separate, a stretch in double quotes keeps its blanks), as UTF-8.
std::vector<std::string> commandLineArguments() {
  std::vector<std::string> arguments;
  int count = 0;
  LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!words) return arguments;
  for (int i = 1; i < count; ++i) arguments.push_back(desktop::win32::narrow(words[i]));
  LocalFree(words);
  return arguments;
}

desktop::win32::Win32Desktop* releasingDesktop = nullptr;

// A crash lets go of the keys before the system ends the program.
LONG WINAPI releaseKeysOnCrash(EXCEPTION_POINTERS*) {
  if (releasingDesktop) releasingDesktop->releaseHeldKeys();
  return EXCEPTION_CONTINUE_SEARCH;
}

// A file (not a folder) at `path`, for quoting the program part of the
// command line.
bool isExistingFile(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(desktop::win32::widen(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES &&
         !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// A game named by a relative path is made full here, so that a Quirvenc
// already running in another folder starts this same file.
std::vector<std::string> withProgramMadeFull(std::vector<std::string> arguments) {
  if (arguments.empty() || !isExistingFile(arguments.front())) return arguments;
  const std::wstring given = desktop::win32::widen(arguments.front());
  wchar_t full[MAX_PATH];
  const DWORD size = GetFullPathNameW(given.c_str(), MAX_PATH, full, nullptr);
  if (size > 0 && size < MAX_PATH) arguments.front() = desktop::win32::narrow(full);
  return arguments;
}

// The later start's end: 0 when the running Quirvenc took the request, 1
// with a message when it did not or could not start the game.
int endSecondStart(quirvenc::win32_entry::HandOverResult result, const std::string& error,
                   const std::vector<std::string>& arguments) {
  using quirvenc::win32_entry::HandOverResult;
  std::string text = error;
  switch (result) {
    case HandOverResult::Taken:
    case HandOverResult::Waiting:
      return 0;
    case HandOverResult::NotStarted:
      text = "The Quirvenc already running could not start " +
             (arguments.empty() ? std::string() : arguments.front());
      break;
    case HandOverResult::NoAnswer:
      break;
  }
  MessageBoxW(nullptr, desktop::win32::widen(text).c_str(), L"Quirvenc", MB_ICONSTOP);
  return 1;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  quirvenc::CommandLineRule rule;
  rule.keepCase = false;
  rule.isExecutableFile = isExistingFile;
  const std::vector<std::string> arguments = withProgramMadeFull(commandLineArguments());
  // One Quirvenc per user and session: a later start hands its arguments to
  // the first and ends. Without the mutex there is no telling; Quirvenc
  // runs on its own.
  std::unique_ptr<quirvenc::win32_entry::SingleInstance> instance;
  bool checked = true;
  try {
    instance = quirvenc::win32_entry::SingleInstance::claim(
        [&rule](std::vector<std::string> handed, quirvenc::AnswerHandOver answer) {
          quirvenc::TakeHandedOverStart(std::move(handed), rule, std::move(answer));
        });
  } catch (const std::runtime_error&) {
    checked = false;
  }
  if (checked && !instance) {
    std::string error;
    const auto result = quirvenc::win32_entry::handOver(arguments, error);
    return endSecondStart(result, error, arguments);
  }

  quirvenc::win32_entry::KeyGuardNotice guardNotice;
  desktop::win32::KeyGuardian guardian(desktop::win32::keyGuardProgram(),
                                       guardNotice.reporter());
  desktop::win32::Win32Desktop desktop;
  desktop.shareKeysWith(&guardian);
  releasingDesktop = &desktop;
  SetUnhandledExceptionFilter(releaseKeysOnCrash);
  forms::win32::Win32Backend backend;
  backend.setDeviceMessageFilter(
      [&desktop](std::uint32_t msg, std::uintptr_t& wParam, std::intptr_t& lParam) {
        return desktop.translateWaveMessage(msg, wParam, lParam);
      });
  backend.setSessionEndHandler([&desktop] { desktop.releaseHeldKeys(); });
  forms::Application application(backend);
  forms::installApplication(&application);
  desktop::InstallDesktop(&desktop);
  guardNotice.watch(guardian);

  int result = quirvenc::RunQuirvenc(arguments, rule);

  desktop.releaseHeldKeys();
  guardNotice.stop();
  releasingDesktop = nullptr;
  application.destroyForms();
  desktop::InstallDesktop(nullptr);
  forms::installApplication(nullptr);
  return result;
}
