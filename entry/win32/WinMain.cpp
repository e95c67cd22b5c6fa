// quirvenc.exe: the Windows build's entry. Raw Win32 realizes the forms, the
// real Windows calls carry the desktop services, winmm captures sound.
#include "app/Quirvenc.h"
#include "forms/Application.h"
#include "forms/win32/Win32Backend.h"
#include "platform/win32/WideText.h"
#include "platform/win32/Win32Desktop.h"

#include <windows.h>
// After windows.h, which it builds on.
#include <shellapi.h>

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
  for (int i = 1; i < count; ++i) arguments.push_back(::win32::narrow(words[i]));
  LocalFree(words);
  return arguments;
}

// A file (not a folder) at `path`, for quoting the program part of the
// command line.
bool isExistingFile(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(::win32::widen(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES &&
         !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  ::win32::Win32Desktop desktop;
  forms::win32::Win32Backend backend;
  backend.setDeviceMessageFilter(
      [&desktop](std::uint32_t msg, std::uintptr_t& wParam, std::intptr_t& lParam) {
        return desktop.translateWaveMessage(msg, wParam, lParam);
      });
  backend.setSessionEndHandler([&desktop] { desktop.releaseHeldKeys(); });
  forms::Application application(backend);
  forms::installApplication(&application);
  desktop::InstallDesktop(&desktop);

  quirvenc::CommandLineRule rule;
  rule.keepCase = false;
  rule.isExecutableFile = isExistingFile;
  int result = quirvenc::RunQuirvenc(commandLineArguments(), rule);

  desktop.releaseHeldKeys();
  application.destroyForms();
  desktop::InstallDesktop(nullptr);
  forms::installApplication(nullptr);
  return result;
}
