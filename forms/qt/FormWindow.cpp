// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/qt/FormWindow.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMoveEvent>

namespace forms::qt {
namespace {

// CustomizeWindowHint turns off Qt's default frame hints, so the title bar gets just the buttons
// added below. A sizeable layout without captionButtons still has minimise and maximise, but no
// close box.
Qt::WindowFlags flagsFor(const FormLayout& layout) {
  // A dialog frame: window managers give it no minimise or maximise button.
  Qt::WindowFlags flags = (layout.border == Border::Dialog ? Qt::Dialog : Qt::Window) |
                          Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (layout.captionButtons) flags |= Qt::WindowCloseButtonHint;
  if (layout.border == Border::Sizeable) flags |= Qt::WindowMinMaxButtonsHint;
  if (layout.stayOnTop) flags |= Qt::WindowStaysOnTopHint;
  return flags;
}

}  // namespace

FormWindow::FormWindow(Form& form)
    : QWidget(nullptr, flagsFor(form.layout())), form_(form) {
  setObjectName(QString::fromStdString(form.name()));
  setAttribute(Qt::WA_DeleteOnClose, false);
}

// Ignoring the event first keeps Qt from hiding the window by itself. A disabled form drops the
// request altogether.
void FormWindow::closeEvent(QCloseEvent* event) {
  // The form decides: its close query, its close handler, hide or end.
  event->ignore();
  if (form_.enabled()) form_.userRequestClose();
}

void FormWindow::contextMenuEvent(QContextMenuEvent* event) {
  event->accept();
  form_.userRightClick(Point{event->globalPos().x(), event->globalPos().y()});
}

// Return and Escape also carry a control character as text, so they are caught before the text is
// looked at; otherwise they would reach userKeyPress().
void FormWindow::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      form_.userReturn();
      return;
    case Qt::Key_Escape:
      form_.userEscape();
      return;
    default:
      break;
  }
  QString typed = event->text();
  // One character that fits a byte is passed on: "é" (0xE9) is, "€" (0x20AC) is not. Arrow keys
  // have no text and go to QWidget.
  if (typed.size() == 1 && typed[0].unicode() < 0x100) {
    char key = char(typed[0].unicode());
    form_.userKeyPress(key);
    return;
  }
  QWidget::keyPressEvent(event);
}

void FormWindow::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) leftDown_ = true;
  QWidget::mousePressEvent(event);
}

void FormWindow::mouseReleaseEvent(QMouseEvent* event) {
  // Worked out before leftDown_ is cleared on the next line. The flag is already reset when
  // userClick() runs, so a handler that opens a dialog leaves no half-finished press behind.
  bool click = event->button() == Qt::LeftButton && leftDown_ &&
               rect().contains(event->position().toPoint());
  if (event->button() == Qt::LeftButton) leftDown_ = false;
  if (click) form_.userClick();
}

void FormWindow::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  // pos() of a window is its frame's outer corner, as the form counts.
  if (isVisible()) form_.peerMoved(pos().x(), pos().y());
}

}  // namespace forms::qt
