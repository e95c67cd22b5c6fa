// SPDX-License-Identifier: GPL-3.0-or-later
// Checks of the Win32 desktop services and backend helpers that need real
// Windows calls, run under wine with a display. Prints one line per failed
// check and a closing "N passed, N failed" line; exit code 1 on a failure.
// Our declarations first: windows.h defines some of their names as macros.
#include "platform/DesktopServices.h"
// (keep this block)
#include "forms/win32/OpenDialogFilter.h"
#include "forms/win32/PictureBitmap.h"
#include "platform/win32/ProcessRights.h"
#include "platform/win32/SettingsLocation.h"
#include "platform/win32/WaveInBridge.h"
#include "platform/win32/WideText.h"
#include "platform/win32/Win32Desktop.h"

#include "tests/e2e/wine/CheckTally.h"

#include <windows.h>
// After windows.h, which they build on.
#include <shlobj.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using checks::check;

// One key message as recordKeys received it. The lParam is kept whole because bits 16 to 23 hold
// the scan code and bit 24 the extended-key flag.
struct KeySeen {
  UINT msg;
  WPARAM vk;
  LPARAM lParam;
};
// Filled while pump dispatches and cleared before each key, so its size counts the messages of
// that one key.
std::vector<KeySeen> keysSeen;
int placementMessages = 0;  // a window was moved in the Z order or (de)activated

// Window procedure of every window made here. Placement messages are counted and still passed on,
// since DefWindowProcW carries out their default handling; key messages are recorded and end here.
LRESULT CALLBACK recordKeys(HWND window, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_WINDOWPOSCHANGING || msg == WM_NCACTIVATE || msg == WM_ACTIVATE)
    ++placementMessages;
  // The WM_SYSKEY pair is recorded too: a key that arrives in that form still counts as seen, and
  // then fails the check on its message type.
  if (msg == WM_KEYDOWN || msg == WM_KEYUP || msg == WM_SYSKEYDOWN ||
      msg == WM_SYSKEYUP) {
    keysSeen.push_back({msg, wp, lp});
    return 0;
  }
  return DefWindowProcW(window, msg, wp, lp);
}

// Registers the window class on the first call only, as a second registration of the same name
// would fail. Showing the window can already send placement messages, so the counter means
// something only after a reset. The caller destroys the window.
HWND makeWindow(const std::wstring& title) {
  static bool registered = false;
  if (!registered) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = recordKeys;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"QuirvencCheckWindow";
    RegisterClassW(&wc);
    registered = true;
  }
  HWND window = CreateWindowExW(0, L"QuirvencCheckWindow", title.c_str(),
                                WS_OVERLAPPEDWINDOW, 100, 100, 300, 200, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
  ShowWindow(window, SW_SHOW);
  return window;
}

// Runs the message loop for about the given time. Posted messages, key events among them, reach
// recordKeys only while this thread takes them from its queue.
void pump(DWORD ms) {
  DWORD end = GetTickCount() + ms;
  // The signed difference stays right when the tick count wraps: with end 0x10 and now 0xFFFFFFF0
  // it is 32, so the loop goes on, where comparing the two directly would stop at once.
  while (std::int32_t(end - GetTickCount()) > 0) {
    // Waits at most 20 ms at a time, so the deadline is looked at even when no message comes.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    MSG msg;
    // The queue is emptied before the next wait, which wakes for new input and not for messages
    // already looked at and left there.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
}

// Key events carry the hardware scan code, and the arrows the extended-key
// flag, with the virtual-key codes as given.
void keyEventsCarryScanCodes(desktop::win32::Win32Desktop& desktop) {
  HWND window = makeWindow(L"Quirvenc key check");
  // Key events go to the window with the focus, so the window must be in front before the first
  // one is sent.
  desktop.BringWindowToTop(desktop::WindowHandle(window));
  pump(300);
  check(GetForegroundWindow() == window,
        "BringWindowToTop makes the window the foreground");
  struct Case {
    std::uint8_t vk;
    bool extended;
  };
  // The arrows share their scan codes with the numeric keypad, and only the extended-key flag
  // tells them apart; the other keys here must arrive without it.
  const Case cases[] = {{VK_LEFT, true},    {VK_RIGHT, true},  {VK_UP, true},
                        {VK_DOWN, true},    {VK_SPACE, false}, {VK_SHIFT, false},
                        {VK_RETURN, false}, {VK_ESCAPE, false}};
  for (const Case& c : cases) {
    keysSeen.clear();
    // Scan code and extended flag are given as 0, so the values checked below cannot come from
    // this call.
    desktop.keybd_event(c.vk, 0, 0, 0);
    desktop.keybd_event(c.vk, 0, KEYEVENTF_KEYUP, 0);
    pump(150);
    std::string name = "key " + std::to_string(c.vk);
    check(keysSeen.size() == 2, name + ": one down and one up reach the window");
    // The checks below index the down and the up message, so any other count ends this key here.
    if (keysSeen.size() != 2) continue;
    UINT scan = MapVirtualKeyW(c.vk, MAPVK_VK_TO_VSC);
    for (const KeySeen& seen : keysSeen) {
      check(seen.vk == c.vk, name + ": the virtual-key code is kept");
      // For the left arrow, scan code 0x4B, a key-down lParam of 0x014B0001 shifted by 16 gives
      // 0x14B, masked to 0x4B; bit 24 is the 1 above it. MapVirtualKeyW returns 0 when it has no
      // mapping, so a zero scan code must not count as a match.
      check(((seen.lParam >> 16) & 0xFF) == LPARAM(scan) && scan != 0,
            name + ": the hardware scan code arrives");
      check(bool((seen.lParam >> 24) & 1) == c.extended,
            name + ": the extended-key flag");
    }
    check(keysSeen[0].msg == WM_KEYDOWN && keysSeen[1].msg == WM_KEYUP,
          name + ": down, then up");
  }
  DestroyWindow(window);
}

// Titles outside Windows-1252 survive listing and lookup; lookup ignores case.
void titlesSurvive(desktop::win32::Win32Desktop& desktop) {
  // The escapes are UTF-8 bytes: widen makes UTF-16 of them for the window, and reading the title
  // must give the same bytes back.
  const std::string title =
      "Jòc \xCF\x89\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1 \xE9\x81\x8A\xE6\x88\xB2";
  HWND window = makeWindow(desktop::win32::widen(title));
  pump(100);
  auto handle = desktop::WindowHandle(window);
  check(desktop.GetWindowTextA(handle) == title, "a non-Latin title reads back whole");
  check(desktop.FindWindowA(nullptr, title) == handle,
        "a non-Latin title finds its window");
  bool listed = false;
  // The callback returns true for each window, even after a match, so the listing is not cut
  // short.
  desktop.EnumWindows([&](desktop::WindowHandle w) {
    if (w == handle && desktop.GetWindowTextA(w) == title) listed = true;
    return true;
  });
  check(listed, "the window list carries the non-Latin title");
  check(desktop.IsWindowVisible(handle), "the window is visible");
  check(!desktop.IsWindowVisible(0), "no window is not visible");
  SetWindowTextW(window, L"Finestra de Prova");
  check(desktop.FindWindowA(nullptr, "FINESTRA DE PROVA") == handle,
        "lookup ignores the letter case");
  DestroyWindow(window);
  // The same lookup succeeded just before, so a result of 0 shows that the match was this window
  // and no other.
  check(desktop.FindWindowA(nullptr, "FINESTRA DE PROVA") == 0,
        "a closed window is not found");
}

// True for folders as well as files; any failure to read the attributes counts as not there.
bool fileExists(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// A bare settings file name: written to the user's own folder
// (%APPDATA%\Quirvenc, made when missing), read from there, and read from the
// Windows folder while the user has no file of their own.
void privateProfile(desktop::win32::Win32Desktop& desktop) {
  const std::string file = "QuirvencCheck.ini";
  wchar_t windows[MAX_PATH] = {};
  GetWindowsDirectoryW(windows, MAX_PATH);
  const std::wstring oldPath = std::wstring(windows) + L"\\QuirvencCheck.ini";
  const std::wstring folder = desktop::win32::userSettingsFolder();
  const std::wstring ownPath = folder + L"\\QuirvencCheck.ini";
  // The 9 is the length of the backslash and the eight letters of the name; the size must exceed
  // it, so that a parent path comes before them.
  check(!folder.empty() && folder.size() > 9 &&
            folder.compare(folder.size() - 9, 9, L"\\Quirvenc") == 0,
        "the user's settings folder is named Quirvenc");
  // Files left by an interrupted run would answer in place of the default, so both go first; a
  // failed deletion of a missing file does not matter.
  DeleteFileW(oldPath.c_str());
  DeleteFileW(ownPath.c_str());
  RemoveDirectoryW(folder.c_str());  // only when empty: the tests' own files stay

  check(desktop.GetPrivateProfileStringA("Quirvenc", "Llengua", "CATALA", 50, file) ==
            "CATALA",
        "no file gives the default");
  // Written through the Windows call with a full path, so the file's place does not depend on the
  // class being checked. The entry under Altres is there to show later whether the whole file is
  // taken over.
  WritePrivateProfileStringW(L"Quirvenc", L"Llengua", L"CASTELLANO", oldPath.c_str());
  WritePrivateProfileStringW(L"Altres", L"Clau", L"valor", oldPath.c_str());
  check(desktop.GetPrivateProfileStringA("Quirvenc", "Llengua", "CATALA", 50, file) ==
            "CASTELLANO",
        "the Windows folder's file is read while the user has none");
  check(desktop.WritePrivateProfileStringA("Quirvenc", "Llengua", "CATALA", file),
        "the value is written");
  check(fileExists(ownPath), "the value goes to the user's folder, made for it");
  wchar_t value[50] = {};
  GetPrivateProfileStringW(L"Altres", L"Clau", L"", value, 50, ownPath.c_str());
  check(std::wstring(value) == L"valor",
        "the user's new file keeps the other entries of the Windows folder's file");
  GetPrivateProfileStringW(L"Quirvenc", L"Llengua", L"", value, 50, oldPath.c_str());
  check(std::wstring(value) == L"CASTELLANO", "the Windows folder's file is left alone");
  // Both files now exist and disagree, and the default given is CASTELLANO, so only the user's
  // file can answer CATALA.
  check(desktop.GetPrivateProfileStringA("Quirvenc", "Llengua", "CASTELLANO", 50, file) ==
            "CATALA",
        "the user's file is read before the Windows folder's");
  check(
      desktop.WritePrivateProfileStringA("Quirvenc", "Llengua", "CASTELLANO", file) &&
          desktop.GetPrivateProfileStringA("quirvenc", "LLENGUA", "CATALA", 50, file) ==
              "CASTELLANO",
      "a second write replaces the value; section and key match without regard to case");
  // A size of 5 leaves room for four characters and the terminator, so CASTELLANO comes back as
  // CAST.
  check(desktop.GetPrivateProfileStringA("Quirvenc", "Llengua", "CATALA", 5, file) ==
            "CAST",
        "the value is cut to size - 1 characters");
  DeleteFileW(oldPath.c_str());
  DeleteFileW(ownPath.c_str());
  RemoveDirectoryW(folder.c_str());
}

// An older version without a manifest had its writes to the Windows folder
// redirected to %LOCALAPPDATA%\VirtualStore: that copy holds its last
// settings and is read (and taken over) before the Windows folder's.
void virtualStoreCopy(desktop::win32::Win32Desktop& desktop) {
  const std::string file = "QuirvencCheck.ini";
  wchar_t windows[MAX_PATH] = {}, local[MAX_PATH] = {};
  GetWindowsDirectoryW(windows, MAX_PATH);
  SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, local);
  const std::wstring windowsPath = std::wstring(windows) + L"\\QuirvencCheck.ini";
  // Dropping the first two characters removes the drive letter and colon: C:\Windows becomes
  // \Windows, and the copy lies in VirtualStore\Windows under the local data folder.
  const std::wstring store =
      std::wstring(local) + L"\\VirtualStore" + std::wstring(windows).substr(2);
  const std::wstring storePath = store + L"\\QuirvencCheck.ini";
  const std::wstring ownPath =
      desktop::win32::userSettingsFolder() + L"\\QuirvencCheck.ini";
  // A file of the user's own would be read before both copies, so it must be gone first.
  DeleteFileW(ownPath.c_str());
  // Makes every missing folder on the way, because writing a profile string creates the file but
  // not its folders.
  SHCreateDirectoryExW(nullptr, store.c_str(), nullptr);
  // The two copies disagree on Llengua, so the answer tells which was read; Altres is written to
  // the VirtualStore copy only, so finding it later shows where the new file was taken from.
  WritePrivateProfileStringW(L"Quirvenc", L"Llengua", L"CATALA", windowsPath.c_str());
  WritePrivateProfileStringW(L"Quirvenc", L"Llengua", L"CASTELLANO", storePath.c_str());
  WritePrivateProfileStringW(L"Altres", L"Clau", L"desat", storePath.c_str());
  check(desktop.GetPrivateProfileStringA("Quirvenc", "Llengua", "", 50, file) ==
            "CASTELLANO",
        "the VirtualStore copy is read before the Windows folder's");
  check(desktop.WritePrivateProfileStringA("Quirvenc", "Llengua", "CATALA", file),
        "the value is written over a VirtualStore copy");
  wchar_t value[50] = {};
  GetPrivateProfileStringW(L"Altres", L"Clau", L"", value, 50, ownPath.c_str());
  check(std::wstring(value) == L"desat",
        "the user's new file keeps the other entries of the VirtualStore copy");
  DeleteFileW(windowsPath.c_str());
  DeleteFileW(storePath.c_str());
  DeleteFileW(ownPath.c_str());
  RemoveDirectoryW(desktop::win32::userSettingsFolder().c_str());
}

// WinExec tells success from failure by the number 32 alone, so the fuller reason is read
// separately, right after the failed launch and before another one.
void programLaunch(desktop::win32::Win32Desktop& desktop) {
  check(desktop.WinExec("C:\\no\\such\\program.exe", SW_SHOWNA) < 32,
        "a missing program reports an error below 32");
  check(desktop.LastLaunchError() == ERROR_FILE_NOT_FOUND,
        "the reason of a failed launch is kept whole");
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  // The program starts itself; main returns at once on --exit, so the child runs no checks and
  // starts no further copies.
  std::string line = desktop::win32::narrow(self) + " --exit";
  check(desktop.WinExec(line, SW_SHOWNA) >= 32,
        "a program that starts reports 32 or more");
  // Error numbers cannot be passed on as they are: ERROR_BAD_EXE_FORMAT is 193 and would read as a
  // successful start, so it becomes 11, while ERROR_INVALID_PARAMETER, 87, becomes 0.
  check(desktop::win32::winExecError(ERROR_FILE_NOT_FOUND) == 2 &&
            desktop::win32::winExecError(ERROR_PATH_NOT_FOUND) == 3 &&
            desktop::win32::winExecError(ERROR_BAD_EXE_FORMAT) == 11 &&
            desktop::win32::winExecError(ERROR_INVALID_PARAMETER) == 0,
        "CreateProcess errors map to WinExec's codes");
  check(desktop::win32::winExecError(desktop::ERROR_ELEVATION_REQUIRED) < 32,
        "a program that asks for administrator rights did not start");
}

// These checks need neither a window nor the desktop object.
void helpers() {
  std::wstring filter =
      forms::win32::nativeFilter("Programes (*.exe)|*.exe|Tot (*.*)|*.*");
  // The length is given because the text holds zeros, at the first of which a plain construction
  // would stop: 18 + 6 + 10 + 4 characters with their terminators, and one closing zero, make 39.
  std::wstring expected(L"Programes (*.exe)\0*.exe\0Tot (*.*)\0*.*\0\0", 39);
  check(filter == expected, "the open dialog's filter becomes zero-separated parts");
  check(forms::win32::premultiplied(0x00FFFFFF) == 0,
        "a transparent pixel stays transparent");
  check(forms::win32::premultiplied(0xFF123456) == 0xFF123456,
        "an opaque pixel is unchanged");
  // The alpha is the top byte: red 0xFF times 0x80 / 0xFF gives 0x80, and the alpha itself stays
  // 0x80.
  check(forms::win32::premultiplied(0x80FF0000) == 0x80800000,
        "a half-transparent pixel is premultiplied");
  desktop::win32::WaveInBridge bridge;
  std::intptr_t unknown = 12345;
  check(!bridge.translateData(unknown),
        "a capture message for no header of ours is dropped");
  desktop::WAVEHDR header{};
  // The header is all zeros, so nothing marks it as prepared; a result other than 0 is an error.
  check(bridge.add(0, &header) != 0, "queueing an unprepared header fails");
}

}  // namespace

// The raise before every key event costs nothing when the window already
// is the foreground window with the focus; otherwise it takes place.
void raiseOnlyWhenNeeded(desktop::win32::Win32Desktop& desktop) {
  // Both windows belong to this thread, which GetFocus needs, as it reports only the focus of the
  // calling thread's own queue.
  HWND game = makeWindow(L"Quirvenc raise check");
  HWND other = makeWindow(L"Quirvenc other window");
  pump(300);  // the window manager focuses new windows as they appear
  desktop.BringWindowToTop(desktop::WindowHandle(game));
  pump(200);
  check(GetForegroundWindow() == game && GetFocus() == game,
        "the raised window is in front with the focus");
  // Reset once the first raise has settled, so the count covers the ten calls alone. Placement
  // messages are sent straight to the window procedure during a call, so no pump is needed before
  // reading it.
  placementMessages = 0;
  for (int i = 0; i < 10; ++i) desktop.BringWindowToTop(desktop::WindowHandle(game));
  check(placementMessages == 0, "raising the window already in front does nothing");
  // Puts the other window in front, so that the next raise has work to do.
  SetForegroundWindow(other);
  pump(200);
  placementMessages = 0;
  desktop.BringWindowToTop(desktop::WindowHandle(game));
  // Checked without a pump in between, since the raise must be complete on return for a key event
  // that follows at once; the count shows that the window really was moved or activated.
  check(GetForegroundWindow() == game && GetFocus() == game && placementMessages > 0,
        "a window behind another is raised and has the focus when the call returns");
  DestroyWindow(other);
  DestroyWindow(game);
}

// Our own window and a window of another program at our level are not
// above us; the token's level can be read here, as the comparison needs.
void integrityLevels(desktop::win32::Win32Desktop& desktop) {
  check(desktop::win32::integrityLevelOf(GetCurrentProcess()).has_value(),
        "our own integrity level can be read");
  HWND own = makeWindow(L"Quirvenc integrity check");
  check(!desktop.IsWindowElevatedAboveUs(desktop::WindowHandle(own)),
        "our own window is not above us");
  check(!desktop.IsWindowElevatedAboveUs(0), "no window is not above us");
  // GetShellWindow gives null when no shell is running, and the check then passes without asking.
  HWND shell = GetShellWindow();
  check(!shell || !desktop.IsWindowElevatedAboveUs(desktop::WindowHandle(shell)),
        "the shell's window, at the user's level, is not above us");
  DestroyWindow(own);
}

// The --exit test comes before everything else because programLaunch starts this program again
// with it. The check functions remove their own windows and settings files, and the exit code
// comes from the tally they share.
int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "--exit") return 0;
  desktop::win32::Win32Desktop desktop;
  helpers();
  privateProfile(desktop);
  virtualStoreCopy(desktop);
  programLaunch(desktop);
  integrityLevels(desktop);
  titlesSurvive(desktop);
  keyEventsCarryScanCodes(desktop);
  raiseOnlyWhenNeeded(desktop);
  return checks::finish();
}
