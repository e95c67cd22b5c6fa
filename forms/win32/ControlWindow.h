// The native realization of one control: its window(s), created from the
// model and updated property by property. Buttons drawn by us (speed buttons,
// labels, panels, bevels, images) use one window class of our own; the other
// kinds are the system's controls (BUTTON, EDIT, COMBOBOX, common controls).
#pragma once

#include "forms/Component.h"
#include "forms/Controls.h"

#include <windows.h>

namespace forms::win32 {

class Win32FormPeer;

struct ControlWindow {
  Control* control = nullptr;
  Win32FormPeer* form = nullptr;
  HWND hwnd = nullptr;
  HWND partner = nullptr;  // a spin edit's arrows, a combo box's edit field
  bool pressed = false;    // a mouse button went down on a control we draw
  bool pointerInside = false;
  HBITMAP buffer = nullptr;  // off-screen picture of a control we draw
  int bufferWidth = 0;
  int bufferHeight = 0;
};

// The window class of the controls we draw ourselves.
const wchar_t* paintedClassName();
void registerPaintedClass();

// Creates the control's window(s) as children of the form's window, hidden
// or shown as the model says, at its place in the form.
void createControlWindow(ControlWindow& cw, HWND formWindow, int id);
// Reads `property` back from the model into the native window(s).
void applyProperty(ControlWindow& cw, Property property);
// Position and visibility follow the parents too: re-applied for a control
// and everything inside it.
void applyPlacement(ControlWindow& cw);
void applyEnabled(ControlWindow& cw);

// Whether the control is one of those we draw.
bool isPainted(Kind kind);
// Whether it can take the keyboard focus.
bool isFocusable(Kind kind);

}  // namespace forms::win32

namespace forms::win32 {

// True while a native control is being updated from the model, so that the
// notifications the update itself causes (EN_CHANGE...) are not taken for
// the user's doing.
bool changingFromModel();

}  // namespace forms::win32
