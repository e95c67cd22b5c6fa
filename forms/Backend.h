// SPDX-License-Identifier: GPL-3.0-or-later
// What a backend (headless, Qt, Win32) provides to the form layer.
//
// The form layer owns the logic of windows, controls, timers and modal loops;
// a backend only realizes windows and moves events. Every event reaches the
// application on the window thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "forms/Types.h"

namespace forms {

class Form;
class Control;
class OpenDialog;
class PopupMenu;
class MenuItem;
enum class Property;
enum class FormProperty;

// Frame around the client area: title bar and borders, in pixels.
struct FrameExtents {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

// The realization of one form and all its controls.
class FormPeer {
 public:
  virtual ~FormPeer() = default;
  virtual WindowHandle handle() const = 0;
  // The form's caption, visibility, client size, position, enabled state or
  // cursor changed; read the new value from the form. Visible reported while
  // the form stays visible means "bring it to the front".
  virtual void formChanged(FormProperty property) = 0;
  // A control's property changed; read the new value from the control.
  virtual void controlChanged(Control& control, Property property) = 0;
  // In layout pixels at 100 %: the frame the system draws does not grow
  // with the windows' size.
  virtual FrameExtents frameExtents() const = 0;
  // A point of the client area, in layout pixels, on the screen.
  virtual Point clientToScreen(Point client) const = 0;
  // The outer rectangle (frame included) on the screen, in screen pixels.
  virtual Rect outerRect() const = 0;
};

inline constexpr std::uint32_t kWaitForever = 0xFFFFFFFFu;

class Backend {
 public:
  virtual ~Backend() = default;

  // Realizes `form` and its controls, hidden.
  virtual std::unique_ptr<FormPeer> createPeer(Form& form) = 0;

  // The screen, in pixels from its top-left corner (Windows' SM_CXSCREEN by
  // SM_CYSCREEN): forms placed at its centre are centred on it. Empty when
  // unknown.
  virtual Rect screenRect() = 0;

  // Milliseconds, wrapping at 2^32: the clock of timers and waits.
  virtual std::uint32_t tickCount() = 0;

  // Handles the native events already pending; never blocks.
  virtual void processPending() = 0;
  // Blocks until a native event arrives, wake() is called, a timer is due,
  // or `maxMs` pass (kWaitForever: no limit), then handles what arrived.
  virtual void waitForEvents(std::uint32_t maxMs) = 0;

  // The earliest timer is due at `dueTick` (none: no timer runs). The
  // backend calls Application::dispatchPending() at or after that tick,
  // also while a native modal loop (menu, message box, file dialog) runs.
  virtual void scheduleTimerWake(std::optional<std::uint32_t> dueTick) = 0;
  // A message was posted: call Application::dispatchPending() soon, also
  // inside native modal loops.
  virtual void wake() = 0;

  // A form is now shown modally (after its OnShow).
  virtual void modalShown(Form& form) { (void)form; }

  // Modal message box with an OK button; `type` carries the MB_ICON* bits.
  virtual int messageBox(Form* owner, const std::string& text, const std::string& caption,
                         std::uint32_t type) = 0;
  // Modal file-open dialog; on OK sets dialog.setFileName() and answers true.
  virtual bool runOpenDialog(OpenDialog& dialog, Form* owner) = 0;
  // Shows the menu at a screen point; answers the item chosen, or nullptr
  // when the menu was closed without a choice.
  virtual MenuItem* runPopupMenu(PopupMenu& menu, Point screen) = 0;

  // The interface language is now `language` ("ca", "es"): texts the
  // backend's platform draws itself (the file dialog, message box buttons)
  // follow it. Told once at start-up and at every switch.
  virtual void languageChanged(const std::string& language) { (void)language; }

  // The windows' size is now `percent` of their layouts (Application::
  // setSizePercent): forms realized from now on are drawn at that scale.
  virtual void sizePercentChanged(int percent) { (void)percent; }
};

}  // namespace forms
