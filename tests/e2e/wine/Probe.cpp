// SPDX-License-Identifier: GPL-3.0-or-later
// quirvenc-probe.exe: looks at windows from inside wine for the end-to-end
// tests, which then act with real X input (xdotool). Win32 screen
// coordinates are X root coordinates under wine without a virtual desktop.
//
//   find TITLE                 "x y width height" of the top-level window
//   client TITLE X Y           the screen point of client point (X, Y)
//   control TITLE CAPTION      the screen centre of a child whose text is CAPTION
//   combo-items TITLE          the lines of the first combo box's list
//   checked TITLE CAPTION      "1" when the check box is ticked, else "0"
//   combo-has TITLE TEXT       succeeds when any combo box of the window lists TEXT
//   text-at TITLE X Y          the text of the control at client point (X, Y)
//   shows-text TITLE TEXT      succeeds when a shown child's text holds TEXT
//   post-key TITLE VK          posts a key press and release to the window
//   send-key VK down|up        one key event into the input stream (SendInput),
//                              as a keyboard's own would come
//   focus TITLE                "active-title focus-title" of the window's thread
//   foreground                 the foreground window's title
//   cursor                     the pointer's screen position
//   raw-watch MS               for MS milliseconds, "key|button DEVICE-HANDLE
//                              PATH" for each key or button pressed, as Raw
//                              Input reports it to a window in the background
//   raw-devices                "keyboard PATH" or "mouse PATH" for each device
//                              Raw Input lists
//   metrics                    screen and maximised-window sizes
//   move TITLE X Y             moves the window's outer corner (size kept)
//   menu-open                  succeeds while a pop-up menu is shown
//   message TITLE              the text of a message box titled TITLE
//   visible TITLE              succeeds when the window is shown
//   close TITLE                a close request to the window (as its close box)
//   resources EXE              the program's version, copyright, icon sizes and
//                              manifest lines
//   pid TITLE                  the Windows process id of the window's owner
//   end-tree PID               ends the process and every process below it,
//                              as "end process tree" does; prints "id name"
//                              of each
//   overflow TITLE             the shown children that reach out of the
//                              window's client area, one a line with both
//                              rectangles (nothing when all lie inside)
// Exit code 0 on success, 1 when the window or control is not there. It
// first writes "probe started" on standard error, so that a caller can tell
// its "no" from wine failing to start it.
//
// `--args-file FILE` in place of the arguments reads them from FILE, UTF-8,
// each ended by a NUL: wine turns its Unix command line into UTF-16 by the
// caller's locale, which mangles accented texts in the C locale.
#include <windows.h>
// After windows.h, which it builds on.
#include <shellapi.h>
#include <tlhelp32.h>

#include "tests/e2e/wine/ProbeRawInput.h"
#include "tests/e2e/wine/WindowText.h"

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

using checks::className;
using checks::narrow;
using checks::windowText;

// Captions compare without their accelerator marks.
std::wstring withoutMarks(std::wstring text) {
  std::wstring out;
  for (wchar_t c : text)
    if (c != L'&') out += c;
  return out;
}

// A shown child whose text (asked by WM_GETTEXT, which reaches the
// controls of another process) holds `text`.
struct TextSearch {
  std::wstring text;
  bool found = false;
};

BOOL CALLBACK findText(HWND child, LPARAM data) {
  auto* search = reinterpret_cast<TextSearch*>(data);
  std::vector<wchar_t> buffer(65536);
  DWORD_PTR ignored = 0;
  if (IsWindowVisible(child) &&
      SendMessageTimeoutW(child, WM_GETTEXT, buffer.size(),
                          reinterpret_cast<LPARAM>(buffer.data()), SMTO_ABORTIFHUNG, 2000,
                          &ignored) &&
      std::wstring(buffer.data()).find(search->text) != std::wstring::npos) {
    search->found = true;
    return FALSE;
  }
  return TRUE;
}

struct ChildSearch {
  std::wstring caption;
  HWND found = nullptr;
};

BOOL CALLBACK findChild(HWND child, LPARAM data) {
  auto* search = reinterpret_cast<ChildSearch*>(data);
  if (withoutMarks(windowText(child)) == withoutMarks(search->caption) &&
      IsWindowVisible(child)) {
    search->found = child;
    return FALSE;
  }
  return TRUE;
}

BOOL CALLBACK findCombo(HWND child, LPARAM data) {
  wchar_t name[64] = {};
  GetClassNameW(child, name, 64);
  if (lstrcmpiW(name, L"ComboBox") != 0) return TRUE;
  *reinterpret_cast<HWND*>(data) = child;
  return FALSE;
}

// What a program file carries: "version A.B.C.D" (the fixed version),
// "product-version TEXT", "copyright TEXT", "icon WxH" for each image of
// icon group 1 and the manifest's lines.
int printResources(const std::wstring& path) {
  DWORD ignored = 0;
  DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
  if (size == 0) return 1;
  std::vector<char> info(size);
  if (!GetFileVersionInfoW(path.c_str(), 0, size, info.data())) return 1;
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  if (VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length))
    std::printf("version %d.%d.%d.%d\n", HIWORD(fixed->dwFileVersionMS),
                LOWORD(fixed->dwFileVersionMS), HIWORD(fixed->dwFileVersionLS),
                LOWORD(fixed->dwFileVersionLS));
  wchar_t* text = nullptr;
  if (VerQueryValueW(info.data(), L"\\StringFileInfo\\040304B0\\ProductVersion",
                     reinterpret_cast<void**>(&text), &length))
    std::printf("product-version %s\n", narrow(text).c_str());
  if (VerQueryValueW(info.data(), L"\\StringFileInfo\\040304B0\\LegalCopyright",
                     reinterpret_cast<void**>(&text), &length))
    std::printf("copyright %s\n", narrow(text).c_str());

  HMODULE module = LoadLibraryExW(
      path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (!module) return 1;
  for (int size : {16, 32, 48, 256}) {
    auto icon = static_cast<HICON>(
        LoadImageW(module, MAKEINTRESOURCEW(1), IMAGE_ICON, size, size, 0));
    ICONINFO iconInfo{};
    BITMAP bitmap{};
    if (icon && GetIconInfo(icon, &iconInfo) &&
        GetObjectW(iconInfo.hbmColor, sizeof bitmap, &bitmap))
      std::printf("icon %ldx%ld\n", bitmap.bmWidth, bitmap.bmHeight);
    if (iconInfo.hbmColor) DeleteObject(iconInfo.hbmColor);
    if (iconInfo.hbmMask) DeleteObject(iconInfo.hbmMask);
    if (icon) DestroyIcon(icon);
  }
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
  if (HGLOBAL data = found ? LoadResource(module, found) : nullptr)
    std::fwrite(LockResource(data), 1, SizeofResource(module, found), stdout);
  FreeLibrary(module);
  return 0;
}

// The process `root` and those below it by parent id, as the task manager
// and taskkill /t walk them, each ended at once.
int endTree(DWORD root) {
  std::vector<PROCESSENTRY32W> all;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return 2;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot, &entry); more;
       more = Process32NextW(snapshot, &entry))
    all.push_back(entry);
  CloseHandle(snapshot);
  std::vector<PROCESSENTRY32W> tree;
  for (const PROCESSENTRY32W& process : all)
    if (process.th32ProcessID == root) tree.push_back(process);
  for (std::size_t i = 0; i < tree.size(); ++i)
    for (const PROCESSENTRY32W& process : all)
      if (process.th32ParentProcessID == tree[i].th32ProcessID &&
          process.th32ProcessID != tree[i].th32ProcessID)
        tree.push_back(process);
  int status = tree.empty() ? 1 : 0;
  for (const PROCESSENTRY32W& entry : tree) {
    HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, entry.th32ProcessID);
    if (!process || !TerminateProcess(process, 1)) status = 1;
    if (process) CloseHandle(process);
    std::printf("%lu %s\n", static_cast<unsigned long>(entry.th32ProcessID),
                narrow(entry.szExeFile).c_str());
  }
  return status;
}

int run(const std::vector<std::wstring>& args) {
  if (args.empty()) return 2;
  const std::wstring& command = args[0];
  if (command == L"end-tree" && args.size() == 2)
    return endTree(static_cast<DWORD>(std::wcstoul(args[1].c_str(), nullptr, 10)));
  if (command == L"foreground") {
    std::printf("%s\n", narrow(windowText(GetForegroundWindow())).c_str());
    return 0;
  }
  if (command == L"raw-watch" && args.size() == 2)
    return rawWatch(_wtoi(args[1].c_str()));
  if (command == L"raw-devices") return printRawDevices();
  if (command == L"cursor") {
    POINT p;
    GetCursorPos(&p);
    std::printf("%ld %ld\n", p.x, p.y);
    return 0;
  }
  if (command == L"metrics") {
    std::printf("%d %d %d %d\n", GetSystemMetrics(SM_CXSCREEN),
                GetSystemMetrics(SM_CYSCREEN), GetSystemMetrics(SM_CXMAXIMIZED),
                GetSystemMetrics(SM_CYMAXIMIZED));
    return 0;
  }
  if (command == L"resources" && args.size() == 2) return printResources(args[1]);
  if (command == L"send-key" && args.size() == 3) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = WORD(_wtoi(args[1].c_str()));
    input.ki.wScan = WORD(MapVirtualKeyW(input.ki.wVk, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = args[2] == L"up" ? KEYEVENTF_KEYUP : 0;
    return SendInput(1, &input, sizeof input) == 1 ? 0 : 1;
  }
  if (command == L"menu-open") {
    HWND menu = FindWindowW(L"#32768", nullptr);  // the system's menu window class
    return menu && IsWindowVisible(menu) ? 0 : 1;
  }
  if (args.size() < 2) return 2;
  if (command == L"message") {
    HWND box = FindWindowW(L"#32770", args[1].c_str());  // the dialog class
    if (!box || !IsWindowVisible(box)) return 1;
    HWND text = GetDlgItem(box, 0xFFFF);  // a message box's text, by its id
    std::printf("%s\n", narrow(windowText(text)).c_str());
    return 0;
  }
  HWND window = FindWindowW(nullptr, args[1].c_str());
  if (!window) return 1;
  if (command == L"find") {
    RECT r;
    GetWindowRect(window, &r);
    std::printf("%ld %ld %ld %ld\n", r.left, r.top, r.right - r.left, r.bottom - r.top);
    return 0;
  }
  if (command == L"move" && args.size() == 4)
    return SetWindowPos(window, nullptr, _wtoi(args[2].c_str()), _wtoi(args[3].c_str()),
                        0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE)
               ? 0
               : 1;
  if (command == L"post-key" && args.size() == 3) {
    WPARAM key = WPARAM(_wtoi(args[2].c_str()));
    return PostMessageW(window, WM_KEYDOWN, key, 1) &&
                   PostMessageW(window, WM_KEYUP, key, 0xC0000001)
               ? 0
               : 1;
  }
  if (command == L"focus") {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info);
    std::printf("%s|%s\n", narrow(windowText(info.hwndActive)).c_str(),
                narrow(windowText(info.hwndFocus)).c_str());
    return 0;
  }
  if (command == L"visible") return IsWindowVisible(window) ? 0 : 1;
  if (command == L"pid") {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    std::printf("%lu\n", static_cast<unsigned long>(process));
    return 0;
  }
  if (command == L"close") return PostMessageW(window, WM_CLOSE, 0, 0) ? 0 : 1;
  if (command == L"overflow") {
    RECT client;
    GetClientRect(window, &client);
    for (HWND child = GetWindow(window, GW_CHILD); child;
         child = GetWindow(child, GW_HWNDNEXT)) {
      if (!IsWindowVisible(child)) continue;
      RECT r;
      GetWindowRect(child, &r);
      MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
      wchar_t name[64] = {};
      GetClassNameW(child, name, 64);
      // A combo box's window also covers its list, which may drop below.
      if (lstrcmpiW(name, L"ComboBox") == 0) r.bottom = r.top + 1;
      if (r.left >= 0 && r.top >= 0 && r.right <= client.right &&
          r.bottom <= client.bottom)
        continue;
      std::printf("%s '%s' %ld,%ld-%ld,%ld outside 0,0-%ld,%ld\n", narrow(name).c_str(),
                  narrow(windowText(child)).c_str(), r.left, r.top, r.right, r.bottom,
                  client.right, client.bottom);
    }
    return 0;
  }
  if (command == L"client" && args.size() == 4) {
    POINT p{_wtoi(args[2].c_str()), _wtoi(args[3].c_str())};
    ClientToScreen(window, &p);
    std::printf("%ld %ld\n", p.x, p.y);
    return 0;
  }
  if (command == L"text-at" && args.size() == 4) {
    POINT p{_wtoi(args[2].c_str()), _wtoi(args[3].c_str())};
    HWND child =
        ChildWindowFromPointEx(window, p, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
    if (!child || child == window) return 1;
    // WM_GETTEXT: an edit field of another process keeps its text to itself.
    wchar_t buffer[512] = {};
    SendMessageW(child, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(buffer));
    std::printf("%s\n", narrow(buffer).c_str());
    return 0;
  }
  if (command == L"shows-text" && args.size() == 3) {
    TextSearch search{args[2]};
    EnumChildWindows(window, findText, reinterpret_cast<LPARAM>(&search));
    return search.found ? 0 : 1;
  }
  if (command == L"control" && args.size() == 3) {
    ChildSearch search{args[2]};
    EnumChildWindows(window, findChild, reinterpret_cast<LPARAM>(&search));
    if (!search.found) return 1;
    RECT r;
    GetWindowRect(search.found, &r);
    // Check boxes are clicked on their box, at the left end.
    wchar_t name[64] = {};
    GetClassNameW(search.found, name, 64);
    LONG style = GetWindowLongW(search.found, GWL_STYLE);
    bool checkBox = lstrcmpiW(name, L"Button") == 0 && (style & 0x0F) == BS_CHECKBOX;
    long x = checkBox ? r.left + 7 : (r.left + r.right) / 2;
    std::printf("%ld %ld\n", x, (r.top + r.bottom) / 2);
    return 0;
  }
  if (command == L"checked" && args.size() == 3) {
    ChildSearch search{args[2]};
    EnumChildWindows(window, findChild, reinterpret_cast<LPARAM>(&search));
    if (!search.found) return 1;
    std::printf("%d\n",
                SendMessageW(search.found, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0);
    return 0;
  }
  if (command == L"combo-has" && args.size() == 3) {
    struct Search {
      std::wstring text;
      bool found = false;
    } search{args[2]};
    EnumChildWindows(
        window,
        [](HWND child, LPARAM data) -> BOOL {
          auto* s = reinterpret_cast<Search*>(data);
          wchar_t name[64] = {};
          GetClassNameW(child, name, 64);
          if (lstrcmpiW(name, L"ComboBox") != 0) return TRUE;
          if (SendMessageW(child, CB_FINDSTRINGEXACT, WPARAM(-1),
                           reinterpret_cast<LPARAM>(s->text.c_str())) != CB_ERR)
            s->found = true;
          return !s->found;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found ? 0 : 1;
  }
  if (command == L"combo-items") {
    HWND combo = nullptr;
    EnumChildWindows(window, findCombo, reinterpret_cast<LPARAM>(&combo));
    if (!combo) return 1;
    int count = int(SendMessageW(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      std::wstring item(std::size_t(SendMessageW(combo, CB_GETLBTEXTLEN, i, 0)) + 1,
                        L'\0');
      SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item.data()));
      item.resize(item.size() - 1);
      std::printf("%s\n", narrow(item).c_str());
    }
    return 0;
  }
  return 2;
}

std::wstring wide(const std::string& text) {
  if (text.empty()) return {};
  int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
  std::wstring out(std::size_t(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), out.data(), size);
  return out;
}

bool readArgsFile(const std::wstring& path, std::vector<std::wstring>& args) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  std::string bytes;
  char chunk[4096];
  DWORD got = 0;
  while (ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got > 0)
    bytes.append(chunk, got);
  CloseHandle(file);
  args.clear();
  std::size_t start = 0;
  for (std::size_t end; (end = bytes.find('\0', start)) != std::string::npos;
       start = end + 1)
    args.push_back(wide(bytes.substr(start, end - start)));
  return true;
}

}  // namespace

int main() {
  std::fputs("probe started\n", stderr);
  std::fflush(stderr);
  int count = 0;
  LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::wstring> args;
  for (int i = 1; i < count; ++i) args.emplace_back(words[i]);
  LocalFree(words);
  if (args.size() == 2 && args[0] == L"--args-file" && !readArgsFile(args[1], args)) {
    std::fprintf(stderr, "cannot read the arguments file\n");
    return 2;
  }
  int result = run(args);
  std::fflush(stdout);
  return result;
}
