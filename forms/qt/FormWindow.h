// SPDX-License-Identifier: GPL-3.0-or-later
// The top-level Qt window of one form: its client area is the form's client
// area, and what the user does to the window itself (close box, right click,
// Return, Escape, a click on the background, moving it) goes to the form.
#pragma once

#include <QWidget>

#include "forms/Form.h"

namespace forms::qt {

class FormWindow : public QWidget {
 public:
  explicit FormWindow(Form& form);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

 private:
  Form& form_;
  bool leftDown_ = false;
};

}  // namespace forms::qt
