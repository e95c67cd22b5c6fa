// SPDX-License-Identifier: GPL-3.0-or-later
// accessible-names-check.exe: what a screen reader reads of the windows
// shown, through MSAA (oleacc) as it reads them, in UTF-8 lines:
//
//   (no arguments)  "annotations yes|no": whether this system keeps the
//                   names set as annotations (tried on a window of its own);
//                   then for each shown top-level window "window|TITLE",
//                   each shown child "control|CLASS|KIND|NAME|DESCRIPTION"
//                   (KIND "container" when another shown child lies inside
//                   it, as a panel frames its controls, else "single"),
//                   and for the window titled Quirvenc "scan|K|NAME" for the
//                   button under each of the scan's six pointer points.
//   --focus MS      for MS milliseconds, "focus|NAME" for each focus event
//                   another program announces, as an out-of-context
//                   WinEvent hook hears it.
#include <windows.h>
// After windows.h, which it builds on.
#include <initguid.h>
#include <oleacc.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>

#include "tests/e2e/wine/WindowText.h"

namespace {

using checks::className;
using checks::narrow;
using checks::windowText;

std::wstring taken(BSTR text) {
  std::wstring out = text ? std::wstring(text, SysStringLen(text)) : std::wstring();
  SysFreeString(text);
  return out;
}

// The name and description MSAA gives the window's client object.
struct Reading {
  std::wstring name;
  std::wstring description;
};

Reading readingOf(HWND window) {
  Reading reading;
  IAccessible* object = nullptr;
  if (FAILED(AccessibleObjectFromWindow(window, OBJID_CLIENT, IID_IAccessible,
                                        reinterpret_cast<void**>(&object))) ||
      !object)
    return reading;
  VARIANT self;
  VariantInit(&self);
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  BSTR text = nullptr;
  if (object->get_accName(self, &text) == S_OK) reading.name = taken(text);
  text = nullptr;
  if (object->get_accDescription(self, &text) == S_OK) reading.description = taken(text);
  object->Release();
  return reading;
}

// Whether a name set as an annotation reads back here.
bool annotationsKept() {
  HWND own = CreateWindowW(L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
  IAccPropServices* services = nullptr;
  bool kept = false;
  if (own && SUCCEEDED(CoCreateInstance(CLSID_AccPropServices, nullptr,
                                        CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                                        reinterpret_cast<void**>(&services)))) {
    if (SUCCEEDED(services->SetHwndPropStr(own, OBJID_CLIENT, CHILDID_SELF,
                                           PROPID_ACC_NAME, L"annotated")))
      kept = readingOf(own).name == L"annotated";
    services->Release();
  }
  if (own) DestroyWindow(own);
  return kept;
}

bool framesAnother(HWND window, HWND child) {
  RECT outer;
  GetWindowRect(child, &outer);
  for (HWND other = GetWindow(window, GW_CHILD); other;
       other = GetWindow(other, GW_HWNDNEXT)) {
    RECT inner;
    if (other == child || !IsWindowVisible(other) || !GetWindowRect(other, &inner))
      continue;
    if (inner.left >= outer.left && inner.top >= outer.top &&
        inner.right <= outer.right && inner.bottom <= outer.bottom)
      return true;
  }
  return false;
}

void printControls(HWND window) {
  for (HWND child = GetWindow(window, GW_CHILD); child;
       child = GetWindow(child, GW_HWNDNEXT)) {
    if (!IsWindowVisible(child)) continue;
    const Reading reading = readingOf(child);
    std::printf("control|%s|%s|%s|%s\n", narrow(className(child)).c_str(),
                framesAnother(window, child) ? "container" : "single",
                narrow(reading.name).c_str(), narrow(reading.description).c_str());
  }
}

// The scan puts the pointer on client point (57 k + 28, 15) for button k.
void printScanButtons(HWND window) {
  for (int item = 0; item < 6; ++item) {
    POINT at{57 * item + 28, 15};
    HWND button = ChildWindowFromPointEx(window, at, CWP_SKIPINVISIBLE);
    std::string name = button && button != window ? narrow(readingOf(button).name) : "";
    std::printf("scan|%d|%s\n", item, name.c_str());
  }
}

BOOL CALLBACK printWindow(HWND window, LPARAM) {
  if (!IsWindowVisible(window)) return TRUE;
  const std::wstring title = windowText(window);
  if (title.empty()) return TRUE;
  std::printf("window|%s\n", narrow(title).c_str());
  printControls(window);
  if (title == L"Quirvenc") printScanButtons(window);
  return TRUE;
}

void CALLBACK onFocus(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG child, DWORD,
                      DWORD) {
  if (!window || object != OBJID_CLIENT || child != CHILDID_SELF) return;
  std::printf("focus|%s\n", narrow(readingOf(window).name).c_str());
  std::fflush(stdout);
}

int listenForFocus(DWORD ms) {
  HWINEVENTHOOK hook =
      SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_FOCUS, nullptr, onFocus, 0, 0,
                      WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS);
  if (!hook) return 1;
  std::printf("listening\n");
  std::fflush(stdout);
  const DWORD end = GetTickCount() + ms;
  while (int(end - GetTickCount()) > 0) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, end - GetTickCount(), QS_ALLINPUT);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  }
  UnhookWinEvent(hook);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  if (argc == 3 && std::string(argv[1]) == "--focus")
    return listenForFocus(DWORD(std::strtoul(argv[2], nullptr, 10)));
  std::printf("annotations %s\n", annotationsKept() ? "yes" : "no");
  EnumWindows(printWindow, 0);
  return 0;
}
