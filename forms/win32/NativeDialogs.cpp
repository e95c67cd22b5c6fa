// SPDX-License-Identifier: GPL-3.0-or-later
// The system's own modal loops: message boxes, the file-open dialog and the
// pop-up menu. Timers and device messages keep running inside them (the
// backend's native timer and posted wake-ups).
#include "forms/win32/Win32Backend.h"

#include <commdlg.h>

#include <vector>

#include "forms/Application.h"
#include "forms/win32/OpenDialogFilter.h"
#include "forms/win32/Win32FormPeer.h"
#include "platform/win32/WideText.h"

namespace forms::win32 {

namespace {

using desktop::win32::narrow;
using desktop::win32::widen;

// Puts up the system's message box, file-open dialog and pop-up menu on behalf of a form. The
// owning form is turned into its native window through its peer, with null when there is no form
// or the peer is of another kind. Text goes out widened, and the chosen path comes back narrowed.
// For a menu, the model's items are copied into a native menu while a list notes the item behind
// each command number; that list turns the user's choice back into an item.
HWND windowOf(Form* form) {
  auto* window = form ? dynamic_cast<Win32FormPeer*>(form->peer()) : nullptr;
  return window ? window->hwnd() : nullptr;
}

// Submenus share byCommand, so numbers are unique over the whole tree. Open, Recent with A and B
// inside, then Exit gives Open 1, A 2, B 3 and Exit 4; Recent only opens its submenu and gets no
// number.
void appendItems(HMENU menu, const std::vector<MenuItem*>& items,
                 std::vector<MenuItem*>& byCommand) {
  for (MenuItem* item : items) {
    if (item->isSeparator()) {
      AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
      continue;
    }
    UINT flags = MF_STRING | (item->checked() ? MF_CHECKED : 0) |
                 (item->enabled() ? 0 : MF_GRAYED);
    std::wstring caption = widen(item->caption());
    if (!item->items().empty()) {
      HMENU sub = CreatePopupMenu();
      appendItems(sub, item->items(), byCommand);
      AppendMenuW(menu, flags | MF_POPUP, reinterpret_cast<UINT_PTR>(sub),
                  caption.c_str());
      continue;
    }
    byCommand.push_back(item);
    AppendMenuW(menu, flags, byCommand.size(), caption.c_str());  // commands from 1
  }
}

}  // namespace

int Win32Backend::messageBox(Form* owner, const std::string& text,
                             const std::string& caption, std::uint32_t type) {
  HWND window = windowOf(owner);
  // Without an owner window the box belongs to the main form, but only while that form is visible.
  if (!window) {
    Form* main = app().mainForm();
    if (main && main->visible()) window = windowOf(main);
  }
  return MessageBoxW(window, widen(text).c_str(), widen(caption).c_str(), type);
}

bool Win32Backend::runOpenDialog(OpenDialog& dialog, Form* owner) {
  std::wstring filter = nativeFilter(dialog.filter());
  std::wstring title = widen(dialog.title());
  std::wstring folder = widen(dialog.initialDir());
  // The zeros matter: the dialog reads this buffer first as the preset file name, and an empty one
  // means none.
  std::vector<wchar_t> file(32768, L'\0');
  OPENFILENAMEW request{};
  request.lStructSize = sizeof request;
  request.hwndOwner = windowOf(owner);
  request.lpstrFilter = filter.c_str();
  request.nFilterIndex = DWORD(dialog.filterIndex());
  request.lpstrFile = file.data();
  request.nMaxFile = DWORD(file.size());
  request.lpstrTitle = title.empty() ? nullptr : title.c_str();
  request.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
  request.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING;
  // False covers both cancelling and failure, and leaves the dialog's file name as it was.
  if (!GetOpenFileNameW(&request)) return false;
  dialog.setFileName(narrow(file.data()));
  return true;
}

MenuItem* Win32Backend::runPopupMenu(PopupMenu& menu, Point screen) {
  HWND owner = windowOf(&menu.owner());
  HMENU native = CreatePopupMenu();
  std::vector<MenuItem*> byCommand;
  appendItems(native, menu.items(), byCommand);
  // The menu closes on a click elsewhere, and reads the keyboard, only when
  // its owner is in front with the focus.
  if (auto* window = dynamic_cast<Win32FormPeer*>(menu.owner().peer()))
    window->takeFocusOnPurpose();
  else
    SetForegroundWindow(owner);
  UINT chosen =
      UINT(TrackPopupMenuEx(native, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY,
                            screen.x, screen.y, owner, nullptr));
  // An empty message makes the owner's queue turn over after the menu, the usual companion to
  // bringing the owner to the front; without it the next menu may close at once.
  PostMessageW(owner, WM_NULL, 0, 0);
  // Also destroys the submenus, which belong to the menu they were appended to.
  DestroyMenu(native);
  // Zero means the menu was dismissed, which is why numbering starts at 1 and the index is one
  // less.
  if (chosen == 0 || chosen > byCommand.size()) return nullptr;
  return byCommand[chosen - 1];
}

}  // namespace forms::win32
