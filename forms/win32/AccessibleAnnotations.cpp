// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/win32/AccessibleAnnotations.h"

// The annotation GUIDs are defined here: the import library lacks them.
#include <initguid.h>
#include <oleacc.h>

#include "forms/AccessibleText.h"
#include "platform/win32/WideText.h"

namespace forms::win32 {
namespace {

// The annotation service of the window thread, made once. Without it (COM
// refused, or a system without annotations) windows keep what the system
// reads from their text.
IAccPropServices* annotations() {
  static IAccPropServices* services = [] {
    IAccPropServices* made = nullptr;
    HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (FAILED(com) && com != RPC_E_CHANGED_MODE) return made;
    if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IAccPropServices, reinterpret_cast<void**>(&made))))
      made = nullptr;
    return made;
  }();
  return services;
}

void setText(IAccPropServices& services, HWND hwnd, const MSAAPROPID& property,
             const std::string& text) {
  if (text.empty()) {
    services.ClearHwndProps(hwnd, OBJID_CLIENT, CHILDID_SELF, &property, 1);
    return;
  }
  const std::wstring wide = desktop::win32::widen(text);
  services.SetHwndPropStr(hwnd, OBJID_CLIENT, CHILDID_SELF, property, wide.c_str());
}

void setNumber(IAccPropServices& services, HWND hwnd, const MSAAPROPID& property,
               LONG value) {
  VARIANT variant;
  VariantInit(&variant);
  variant.vt = VT_I4;
  variant.lVal = value;
  services.SetHwndProp(hwnd, OBJID_CLIENT, CHILDID_SELF, property, variant);
}

// What a painted control is; 0 for a plain client area.
LONG roleOf(Kind kind) {
  switch (kind) {
    case Kind::SpeedButton:
      return ROLE_SYSTEM_PUSHBUTTON;
    case Kind::Label:
      return ROLE_SYSTEM_STATICTEXT;
    case Kind::GroupBox:
      return ROLE_SYSTEM_GROUPING;
    case Kind::Image:
      return ROLE_SYSTEM_GRAPHIC;
    default:
      return 0;
  }
}

}  // namespace

void annotateControl(HWND hwnd, const Control& control, bool painted) {
  IAccPropServices* services = annotations();
  if (!services) return;
  setText(*services, hwnd, PROPID_ACC_NAME, accessibleName(control));
  setText(*services, hwnd, PROPID_ACC_DESCRIPTION, accessibleDescription(control));
  if (LONG role = roleOf(control.kind()); painted && role != 0)
    setNumber(*services, hwnd, PROPID_ACC_ROLE, role);
}

void announceLit(HWND hwnd, bool lit) {
  if (IAccPropServices* services = annotations()) {
    if (lit)
      setNumber(*services, hwnd, PROPID_ACC_STATE,
                STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED);
    else
      services->ClearHwndProps(hwnd, OBJID_CLIENT, CHILDID_SELF, &PROPID_ACC_STATE, 1);
  }
  if (lit) NotifyWinEvent(EVENT_OBJECT_FOCUS, hwnd, OBJID_CLIENT, CHILDID_SELF);
}

}  // namespace forms::win32
