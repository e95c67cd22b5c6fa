// SPDX-License-Identifier: GPL-3.0-or-later
// Win32FormPeer: the keyboard focus among the form's controls and the keys
// a dialog handles itself (Tab, Return, Escape, Alt+letter).
#include "forms/win32/Win32FormPeer.h"

#include <algorithm>
#include <cctype>

namespace forms::win32 {

namespace {

// The letter after a caption's first single '&', upper-cased; 0 without one.
char mnemonicOf(const std::string& caption) {
  for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    if (caption[i + 1] == '&') {
      ++i;
      continue;
    }
    unsigned char c = static_cast<unsigned char>(caption[i + 1]);
    return c < 128 ? char(std::toupper(c)) : 0;
  }
  return 0;
}

}  // namespace

std::vector<ControlWindow*> Win32FormPeer::tabOrder() const {
  // Sorted by the tab position of each ancestor in its container, outermost
  // first; a row without its own position keeps its place among siblings.
  auto key = [this](const Control* control) {
    std::vector<int> path;
    for (const Control* c = control; c; c = c->parent()) {
      auto siblings = form_.children(c->parent());
      int index = int(std::find(siblings.begin(), siblings.end(), c) - siblings.begin());
      int order = c->row().options.tabOrder;
      path.insert(path.begin(), order >= 0 ? order : index);
    }
    return path;
  };
  std::vector<std::pair<std::vector<int>, ControlWindow*>> stops;
  for (auto& cw : controls_) {
    Control* c = cw->control;
    if (!c || !cw->focusable() || !c->row().options.tabStop) continue;
    if (!c->showing() || !c->effectivelyEnabled()) continue;
    stops.emplace_back(key(c), cw.get());
  }
  std::stable_sort(stops.begin(), stops.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<ControlWindow*> out;
  for (auto& stop : stops) out.push_back(stop.second);
  return out;
}

void Win32FormPeer::focusFirst() {
  auto stops = tabOrder();
  if (!stops.empty()) SetFocus(stops.front()->hwnd);
}

void Win32FormPeer::focusEntered(ControlWindow& cw) {
  if (!cw.control || focused_ == &cw) return;
  ControlWindow* left = focused_;
  focused_ = &cw;
  // The focus moved from a field to another control of this form.
  if (left && left->control) left->focusLeft();
}

bool Win32FormPeer::hasButton(bool isDefault) const {
  for (Component* c : form_.components())
    if (auto* button = dynamic_cast<BitButton*>(c))
      if (isDefault ? button->isDefault() : button->isCancel()) return true;
  return false;
}

// Alt+letter, as Windows' dialog manager does it: the next control after the
// focus (in creation order, wrapping) whose caption underlines the letter.
// A check box or button is clicked, as by the mouse; a group box hands the
// focus to the first control inside it.
bool Win32FormPeer::handleMnemonic(WPARAM key) {
  bool letter = (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9');
  if (!letter) return false;
  ControlWindow* current = find(GetFocus());
  std::size_t start = 0;
  for (std::size_t i = 0; i < controls_.size(); ++i)
    if (controls_[i].get() == current) start = i + 1;
  for (std::size_t n = 0; n < controls_.size(); ++n) {
    ControlWindow& cw = *controls_[(start + n) % controls_.size()];
    Control* c = cw.control;
    if (!c || !c->showing() || !c->effectivelyEnabled()) continue;
    Mnemonic use = cw.mnemonic();
    if (use == Mnemonic::None) continue;
    if (mnemonicOf(c->caption()) != char(key)) continue;
    if (use == Mnemonic::FocusInside) {
      for (ControlWindow* stop : tabOrder())
        if (stop->control->parent() == c) {
          SetFocus(stop->hwnd);
          break;
        }
      return true;
    }
    SetFocus(cw.hwnd);
    SendMessageW(cw.hwnd, BM_CLICK, 0, 0);
    return true;
  }
  return false;
}

bool Win32FormPeer::handleDialogKey(const MSG& msg) {
  if (msg.message == WM_SYSKEYDOWN) return handleMnemonic(msg.wParam);
  if (msg.message != WM_KEYDOWN) return false;
  ControlWindow* current = find(GetFocus());
  bool listOpen = current && current->control && current->keepsDialogKeys();
  switch (msg.wParam) {
    case VK_TAB: {
      auto stops = tabOrder();
      if (stops.empty()) return true;
      auto at = std::find(stops.begin(), stops.end(), current);
      bool back = GetKeyState(VK_SHIFT) < 0;
      std::size_t index = 0;
      if (at != stops.end()) {
        std::size_t i = std::size_t(at - stops.begin());
        index = back ? (i + stops.size() - 1) % stops.size() : (i + 1) % stops.size();
      }
      SetFocus(stops[index]->hwnd);
      return true;
    }
    case VK_RETURN:
      if (listOpen) return false;
      if (current && current->control && current->pressedByReturn()) {
        current->control->userClick();
        return true;
      }
      if (!hasButton(true)) return false;
      form_.userReturn();
      return true;
    case VK_ESCAPE:
      if (listOpen || !hasButton(false)) return false;
      form_.userEscape();
      return true;
    default:
      return false;
  }
}

}  // namespace forms::win32
