// quirvenc-demo-game.exe: a small keyboard game to practise with and to test
// against. Arrows move the player, Space/Shift/Return act, Escape opens the
// "Pause" window (Escape there closes it), Alt+F4 asks for Return before
// the game ends. Options: --title T (window title), --log FILE (key log),
// --fullscreen (a borderless window over the whole screen, as games run).
#include <windows.h>
// After windows.h, which it builds on.
#include <shellapi.h>

#include <algorithm>
#include <string>

#include "demo-game/win32/KeyLog.h"

namespace {

using demogame::KeyLog;

constexpr int kFieldWidth = 420;
constexpr int kFieldHeight = 300;
constexpr int kPlayerSize = 24;
constexpr int kStep = 12;
constexpr UINT_PTR kFlashTimer = 1;

struct Game {
  KeyLog log;
  std::wstring title = L"Joc de prova";
  HWND main = nullptr;
  HWND pause = nullptr;
  int x = kFieldWidth / 2 - kPlayerSize / 2;
  int y = kFieldHeight / 2 - kPlayerSize / 2;
  bool flashing = false;
  bool exitAsked = false;
  bool fullscreen = false;
  int actions = 0;
};

Game game;

bool isDown(UINT msg) {
  return msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN;
}
bool isKeyMessage(UINT msg) {
  return msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN || msg == WM_KEYUP ||
         msg == WM_SYSKEYUP;
}

void askExit() {
  if (game.exitAsked) return;
  game.exitAsked = true;
  game.log.event("exit-asked");
  InvalidateRect(game.main, nullptr, TRUE);
}

void openPause() {
  if (game.pause) {
    SetForegroundWindow(game.pause);
    return;
  }
  RECT r;
  GetWindowRect(game.main, &r);
  game.pause = CreateWindowExW(
      0, L"QuirvencDemoPause", L"Pause", WS_POPUPWINDOW | WS_CAPTION, r.left + 60,
      r.top + 60, 260, 120, game.main, nullptr, GetModuleHandleW(nullptr), nullptr);
  ShowWindow(game.pause, SW_SHOW);
  SetForegroundWindow(game.pause);
  game.log.event("pause-open");
}

void move(int dx, int dy) {
  game.x = std::max(0, std::min(kFieldWidth - kPlayerSize, game.x + dx));
  game.y = std::max(0, std::min(kFieldHeight - kPlayerSize, game.y + dy));
  InvalidateRect(game.main, nullptr, TRUE);
}

void act() {
  ++game.actions;
  game.flashing = true;
  SetTimer(game.main, kFlashTimer, 150, nullptr);
  InvalidateRect(game.main, nullptr, TRUE);
}

// A key pressed in the game's main window.
void mainKeyDown(WPARAM vk) {
  bool alt = GetKeyState(VK_MENU) < 0;
  if (vk == VK_F4 && alt) return askExit();
  if (game.exitAsked) {
    if (vk == VK_RETURN) {
      game.log.event("exit");
      DestroyWindow(game.main);
    } else if (vk == VK_ESCAPE) {
      game.exitAsked = false;
      InvalidateRect(game.main, nullptr, TRUE);
    }
    return;
  }
  switch (vk) {
    case VK_LEFT:
      return move(-kStep, 0);
    case VK_RIGHT:
      return move(kStep, 0);
    case VK_UP:
      return move(0, -kStep);
    case VK_DOWN:
      return move(0, kStep);
    case VK_SPACE:
    case VK_SHIFT:
    case VK_RETURN:
      return act();
    case VK_ESCAPE:
      return openPause();
    default:
      return;
  }
}

void paintMain(HWND window) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  RECT client;
  GetClientRect(window, &client);
  FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  HBRUSH player = CreateSolidBrush(game.flashing ? RGB(230, 120, 0) : RGB(30, 90, 200));
  RECT p{game.x, game.y, game.x + kPlayerSize, game.y + kPlayerSize};
  FillRect(dc, &p, player);
  DeleteObject(player);
  SetBkMode(dc, TRANSPARENT);
  const wchar_t* help =
      game.exitAsked ? L"Prem Retorn per sortir"
                     : L"Fletxes: moure   Espai, Shift, Retorn: acci\u00f3   Esc: pausa";
  RECT text{8, kFieldHeight - 26, kFieldWidth - 8, kFieldHeight - 4};
  DrawTextW(dc, help, -1, &text, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
  std::wstring count = L"Accions: " + std::to_wstring(game.actions);
  RECT top{8, 4, kFieldWidth - 8, 24};
  DrawTextW(dc, count.c_str(), -1, &top, DT_LEFT | DT_SINGLELINE);
  EndPaint(window, &ps);
}

LRESULT CALLBACK mainProc(HWND window, UINT msg, WPARAM wp, LPARAM lp) {
  if (isKeyMessage(msg)) {
    game.log.key(isDown(msg), static_cast<unsigned>(wp));
    if (isDown(msg)) mainKeyDown(wp);
    // The game reads every key itself: no menu mode on Alt, no F10.
    return 0;
  }
  switch (msg) {
    case WM_PAINT:
      paintMain(window);
      return 0;
    case WM_ACTIVATEAPP:
      // The game as a whole gains or loses the keyboard to another program
      // (its own pause window is not a loss): what makes games pause.
      game.log.event(wp ? "focus in" : "focus out");
      return 0;
    case WM_TIMER:
      KillTimer(window, kFlashTimer);
      game.flashing = false;
      InvalidateRect(window, nullptr, TRUE);
      return 0;
    case WM_CLOSE:
      askExit();
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, msg, wp, lp);
  }
}

LRESULT CALLBACK pauseProc(HWND window, UINT msg, WPARAM wp, LPARAM lp) {
  if (isKeyMessage(msg)) {
    game.log.key(isDown(msg), static_cast<unsigned>(wp));
    if (msg == WM_KEYDOWN && wp == VK_ESCAPE) DestroyWindow(window);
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
      DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      game.pause = nullptr;
      game.log.event("pause-close");
      if (game.main) SetForegroundWindow(game.main);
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

// Reads --title, --log and --fullscreen; false with a message on anything
// else.
bool readArguments() {
  int count = 0;
  LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
  bool ok = true;
  for (int i = 1; i < count && ok; ++i) {
    std::wstring arg = args[i];
    // Option names in any case: a launcher may upper-case its command line.
    CharLowerW(arg.data());
    if (arg == L"--fullscreen") {
      game.fullscreen = true;
    } else if ((arg == L"--title" || arg == L"--log") && i + 1 < count) {
      std::wstring value = args[++i];
      if (arg == L"--title") {
        game.title = value;
      } else if (!game.log.open(value)) {
        MessageBoxW(nullptr, (L"Cannot write the key log " + value).c_str(),
                    L"Joc de prova", MB_ICONERROR);
        ok = false;
      }
    } else {
      MessageBoxW(nullptr,
                  L"Usage: quirvenc-demo-game.exe [--title TITLE] [--log FILE] "
                  L"[--fullscreen]",
                  L"Joc de prova", MB_ICONINFORMATION);
      ok = false;
    }
  }
  LocalFree(args);
  return ok;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int show) {
  if (!readArguments()) return 2;
  if (!registerClass(L"QuirvencDemoGame", mainProc) ||
      !registerClass(L"QuirvencDemoPause", pauseProc))
    return 1;
  RECT r{0, 0, kFieldWidth, kFieldHeight};
  DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  AdjustWindowRect(&r, style, FALSE);
  int x = 80, y = 200;
  if (game.fullscreen) {
    // A popup without a frame covering the whole screen: what the system
    // (and wine, which asks the window manager for its full-screen state)
    // takes for a full-screen game.
    style = WS_POPUP;
    x = y = r.left = r.top = 0;
    r.right = GetSystemMetrics(SM_CXSCREEN);
    r.bottom = GetSystemMetrics(SM_CYSCREEN);
  }
  game.main = CreateWindowExW(0, L"QuirvencDemoGame", game.title.c_str(), style, x, y,
                              r.right - r.left, r.bottom - r.top, nullptr, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
  if (!game.main) return 1;
  // SW_SHOWNA from a launcher that keeps the focus is honoured like any other.
  ShowWindow(game.main, show);
  UpdateWindow(game.main);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}
