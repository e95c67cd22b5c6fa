// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/qt/FocusKeeper.h"

#include <QApplication>
#include <QEvent>
#include <QInputEvent>
#include <QWindow>

#include "forms/qt/QtX11.h"

namespace forms::qt {
namespace {

// A control that takes the focus when clicked (a field), or lies inside one
// (a spin box's own text line).
bool takesClickFocus(QWidget* target, const QWidget& window) {
  for (QWidget* widget = target; widget && widget != &window;
       widget = widget->parentWidget())
    if ((widget->focusPolicy() & Qt::ClickFocus) && widget->isEnabled()) return true;
  return false;
}

}  // namespace

FocusKeeper::FocusKeeper(QWidget& window) : window_(window) {
  window_.setAttribute(Qt::WA_ShowWithoutActivating);
  acceptFocus(false);
  qApp->installEventFilter(this);
}

FocusKeeper::~FocusKeeper() {
  qApp->removeEventFilter(this);
}

bool FocusKeeper::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      // A press not taken by a widget is passed on to its parent, through
      // this filter again: only the first, the widget under the pointer,
      // counts.
      if (auto* widget = qobject_cast<QWidget*>(watched);
          widget && widget->window() == &window_) {
        auto stamp = static_cast<QInputEvent*>(event)->timestamp();
        if (stamp != lastPress_ || stamp == 0) pressed(widget);
        lastPress_ = stamp;
      }
      break;
    case QEvent::WindowDeactivate:
      // Someone else took the focus: nothing to hand back any more.
      if (watched == &window_ && holding_) {
        holding_ = false;
        previousOwner_ = 0;
        acceptFocus(false);
      }
      break;
    default:
      break;
  }
  return false;
}

void FocusKeeper::pressed(QWidget* target) {
  bool field = takesClickFocus(target, window_);
  if (field && !holding_) takeFocus();
  if (!field && holding_) giveFocusBack();
}

void FocusKeeper::takeFocus() {
  previousOwner_ = focusOwner();
  if (previousOwner_ == window_.winId()) previousOwner_ = 0;
  holding_ = true;
  acceptFocus(true);
  requestFocus(window_.winId());
}

void FocusKeeper::giveFocusBack() {
  holding_ = false;
  // The field is left: its exit handler runs as for any other way out.
  if (QWidget* focused = window_.focusWidget()) focused->clearFocus();
  acceptFocus(false);
  if (previousOwner_) requestFocus(previousOwner_);
  previousOwner_ = 0;
}

void FocusKeeper::acceptFocus(bool accept) {
  // Changed on the native window and on the widget's record of its flags,
  // without recreating the window (which setWindowFlags would do).
  if (QWindow* native = window_.windowHandle())
    native->setFlag(Qt::WindowDoesNotAcceptFocus, !accept);
  Qt::WindowFlags flags = window_.windowFlags();
  flags.setFlag(Qt::WindowDoesNotAcceptFocus, !accept);
  window_.overrideWindowFlags(flags);
  syncRequests();
}

}  // namespace forms::qt
