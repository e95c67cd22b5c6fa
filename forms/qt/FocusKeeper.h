// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps the keyboard focus with the game while the user works a window that
// behaves like an on-screen keyboard: the window tells the window manager it
// takes no input, so a click on its buttons leaves the focus where it is. A
// click into one of its fields takes the focus on purpose; leaving the field
// (a click elsewhere in the window) hands it back to the window that had it.
#pragma once

#include <QObject>
#include <QWidget>

namespace forms::qt {

class FocusKeeper : public QObject {
 public:
  // `window` must have its native window already.
  explicit FocusKeeper(QWidget& window);
  ~FocusKeeper() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void pressed(QWidget* target);
  void takeFocus();
  void giveFocusBack();
  void acceptFocus(bool accept);

  QWidget& window_;
  unsigned long previousOwner_ = 0;  // who had the focus before a field took it
  bool holding_ = false;             // a field of ours took the focus
  quint64 lastPress_ = 0;
};

}  // namespace forms::qt
