// SPDX-License-Identifier: GPL-3.0-or-later
// quirvenc-demo-game.exe: the demo game's windows on Win32, the playfield
// and the "Pause" window. They turn window messages into the game's events
// (demo-game/core) and show what the game's state and outcomes say.
// Options: see demo-game/core/Options.h.
#include <windows.h>
// After windows.h, which it builds on.
#include <shellapi.h>

#include <string>
#include <vector>

#include "demo-game/core/Game.h"
#include "demo-game/core/Options.h"

namespace {

using demogame::Game;
using demogame::GameKey;
using demogame::Key;
using demogame::Outcome;
using demogame::Where;

constexpr demogame::Field kField{420, 300, 24, 12};
constexpr UINT_PTR kFlashTimer = 1;
constexpr wchar_t kErrorTitle[] = L"Joc de prova";

// The windows and what only they show: an action flashes the player.
struct Windows {
  HWND playfield = nullptr;
  HWND pause = nullptr;
  bool flashing = false;
};

Windows windows;
Game* game = nullptr;

std::wstring wide(const std::string& text) {
  std::wstring out(
      MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), out.data(),
                      int(out.size()));
  return out;
}

std::string utf8(const std::wstring& text) {
  std::string out(WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr,
                                      0, nullptr, nullptr),
                  '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), out.data(),
                      int(out.size()), nullptr, nullptr);
  return out;
}

// The game's name for a key: its own keys by virtual-key code, any other by
// the code's number.
GameKey gameKey(WPARAM vk) {
  switch (vk) {
    case VK_LEFT:
      return {Key::Left, {}};
    case VK_RIGHT:
      return {Key::Right, {}};
    case VK_UP:
      return {Key::Up, {}};
    case VK_DOWN:
      return {Key::Down, {}};
    case VK_SPACE:
      return {Key::Space, {}};
    case VK_SHIFT:
    case VK_LSHIFT:
    case VK_RSHIFT:
      return {Key::Shift, {}};
    case VK_RETURN:
      return {Key::Return, {}};
    case VK_ESCAPE:
      return {Key::Escape, {}};
    case VK_MENU:
    case VK_LMENU:
    case VK_RMENU:
      return {Key::Alt, {}};
    case VK_F4:
      return {Key::F4, {}};
    default:
      return {Key::Other, std::to_string(unsigned(vk))};
  }
}

bool isDown(UINT msg) {
  return msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN;
}
bool isKeyMessage(UINT msg) {
  return msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN || msg == WM_KEYUP ||
         msg == WM_SYSKEYUP;
}

void showOutcome(Outcome outcome);

// Every key message of either window goes to the game; the windows read
// every key themselves (no menu mode on Alt, no F10).
void keyMessage(Where where, UINT msg, WPARAM wp, LPARAM lp) {
  if (!isDown(msg)) return game->keyUp(gameKey(wp));
  // Bit 30: the key was already down, the keyboard's auto-repeat.
  const bool repeat = (lp & (LPARAM(1) << 30)) != 0;
  showOutcome(game->keyDown(gameKey(wp), where, GetKeyState(VK_MENU) < 0, repeat));
}

void openPause() {
  RECT r;
  GetWindowRect(windows.playfield, &r);
  windows.pause =
      CreateWindowExW(0, L"QuirvencDemoPause", wide(demogame::kPauseTitle).c_str(),
                      WS_POPUPWINDOW | WS_CAPTION, r.left + 60, r.top + 60, 260, 120,
                      windows.playfield, nullptr, GetModuleHandleW(nullptr), nullptr);
  ShowWindow(windows.pause, SW_SHOW);
  SetForegroundWindow(windows.pause);
}

void flash() {
  windows.flashing = true;
  SetTimer(windows.playfield, kFlashTimer, 150, nullptr);
}

void showOutcome(Outcome outcome) {
  switch (outcome) {
    case Outcome::Acted:
      flash();
      [[fallthrough]];
    case Outcome::Moved:
    case Outcome::ExitAsked:
    case Outcome::ExitCancelled:
      InvalidateRect(windows.playfield, nullptr, TRUE);
      return;
    case Outcome::PauseOpened:
      return openPause();
    case Outcome::PauseRaised:
      SetForegroundWindow(windows.pause);
      return;
    case Outcome::PauseClosed:
      DestroyWindow(windows.pause);
      return;
    case Outcome::Exit:
      DestroyWindow(windows.playfield);
      return;
    case Outcome::Nothing:
      return;
  }
}

void paintPlayfield(HWND window) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  RECT client;
  GetClientRect(window, &client);
  FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  HBRUSH player =
      CreateSolidBrush(windows.flashing ? RGB(230, 120, 0) : RGB(30, 90, 200));
  const int x = game->playerX(), y = game->playerY(), side = game->field().player;
  RECT p{x, y, x + side, y + side};
  FillRect(dc, &p, player);
  DeleteObject(player);
  SetBkMode(dc, TRANSPARENT);
  const wchar_t* help =
      game->exitAsked()
          ? L"Prem Retorn per sortir"
          : L"Fletxes: moure   Espai, Shift, Retorn: acci\u00f3   Esc: pausa";
  const int width = kField.width, height = kField.height;
  RECT text{8, height - 26, width - 8, height - 4};
  DrawTextW(dc, help, -1, &text, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
  std::wstring count = L"Accions: " + std::to_wstring(game->actions());
  RECT top{8, 4, width - 8, 24};
  DrawTextW(dc, count.c_str(), -1, &top, DT_LEFT | DT_SINGLELINE);
  EndPaint(window, &ps);
}

LRESULT CALLBACK playfieldProc(HWND window, UINT msg, WPARAM wp, LPARAM lp) {
  if (isKeyMessage(msg)) {
    keyMessage(Where::Playfield, msg, wp, lp);
    return 0;
  }
  switch (msg) {
    case WM_PAINT:
      paintPlayfield(window);
      return 0;
    case WM_ACTIVATEAPP:
      // The game as a whole gains or loses the keyboard to another program
      // (its own pause window is not a loss): what makes games pause.
      game->focusChanged(wp != 0);
      return 0;
    case WM_TIMER:
      KillTimer(window, kFlashTimer);
      windows.flashing = false;
      InvalidateRect(window, nullptr, TRUE);
      return 0;
    case WM_CLOSE:
      showOutcome(game->closeRequested(Where::Playfield));
      return 0;
    case WM_DESTROY:
      windows.playfield = nullptr;
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, msg, wp, lp);
  }
}

LRESULT CALLBACK pauseProc(HWND window, UINT msg, WPARAM wp, LPARAM lp) {
  if (isKeyMessage(msg)) {
    keyMessage(Where::PauseWindow, msg, wp, lp);
    return 0;
  }
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(window, &ps);
      RECT client;
      GetClientRect(window, &client);
      SetBkMode(dc, TRANSPARENT);
      DrawTextW(dc, L"Pausa \u2013 Esc per tornar", -1, &client,
                DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      EndPaint(window, &ps);
      return 0;
    }
    case WM_CLOSE:
      showOutcome(game->closeRequested(Where::PauseWindow));
      return 0;
    case WM_DESTROY:
      windows.pause = nullptr;
      if (windows.playfield) SetForegroundWindow(windows.playfield);
      return 0;
    default:
      return DefWindowProcW(window, msg, wp, lp);
  }
}

bool registerClass(const wchar_t* name, WNDPROC proc) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = proc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = name;
  return RegisterClassExW(&wc) != 0;
}

// The arguments after the program's name, in UTF-8.
std::vector<std::string> arguments() {
  int count = 0;
  LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> out;
  for (int i = 1; i < count; ++i) out.push_back(utf8(args[i]));
  LocalFree(args);
  return out;
}

HWND createPlayfield(const std::string& title, bool fullscreen) {
  RECT r{0, 0, kField.width, kField.height};
  DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  AdjustWindowRect(&r, style, FALSE);
  int x = 80, y = 200;
  if (fullscreen) {
    // A popup without a frame covering the whole screen: what the system
    // (and wine, which asks the window manager for its full-screen state)
    // takes for a full-screen game.
    style = WS_POPUP;
    x = y = r.left = r.top = 0;
    r.right = GetSystemMetrics(SM_CXSCREEN);
    r.bottom = GetSystemMetrics(SM_CYSCREEN);
  }
  return CreateWindowExW(0, L"QuirvencDemoGame", wide(title).c_str(), style, x, y,
                         r.right - r.left, r.bottom - r.top, nullptr, nullptr,
                         GetModuleHandleW(nullptr), nullptr);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int show) {
  demogame::Options options;
  std::string error;
  if (!demogame::parseOptions(arguments(), options, error)) {
    MessageBoxW(
        nullptr,
        wide(error + "\nUsage: quirvenc-demo-game.exe " + demogame::kUsage).c_str(),
        kErrorTitle, MB_ICONINFORMATION);
    return 2;
  }
  std::FILE* file = nullptr;
  // Binary: lines end with "\n" alone, as on Linux.
  if (!options.logPath.empty() &&
      !(file = _wfopen(wide(options.logPath).c_str(), L"wb"))) {
    MessageBoxW(nullptr, wide("Cannot write the key log " + options.logPath).c_str(),
                kErrorTitle, MB_ICONERROR);
    return 2;
  }
  demogame::KeyLog log(file, options.timestamps);
  // The playfield keeps its size in full screen too: the player stays in
  // the part the help line frames.
  Game rules(log, kField);
  game = &rules;
  if (!registerClass(L"QuirvencDemoGame", playfieldProc) ||
      !registerClass(L"QuirvencDemoPause", pauseProc))
    return 1;
  windows.playfield = createPlayfield(options.title, options.fullscreen);
  if (!windows.playfield) return 1;
  // SW_SHOWNA from a launcher that keeps the focus is honoured like any other.
  ShowWindow(windows.playfield, show);
  UpdateWindow(windows.playfield);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}
