// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/qt/QtFormPeer.h"

#include <QWindow>
#include <algorithm>
#include <optional>

#include "forms/qt/ControlWidgets.h"
#include "forms/qt/QtConversions.h"
#include "forms/qt/QtScale.h"
#include "forms/qt/QtX11.h"

namespace forms::qt {
namespace {

// Every form has the same dialog frame: what the manager reported for one
// serves for all until a window reports its own.
std::optional<FrameExtents> knownFrame;

bool sameFrame(const FrameExtents& a, const FrameExtents& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

// Order matters here: the widgets must exist before the tab chain can link them, and the native
// window before its id can be handed to the frame probe.
QtFormPeer::QtFormPeer(Form& form)
    : form_(form), window_(std::make_unique<FormWindow>(form)) {
  window_->setWindowTitle(toQt(form.caption()));
  window_->setFont(toQt(form.font()));
  buildControls();
  orderTabs();
  window_->winId();  // the X window exists from now on: its id is the form's handle
  if (form.stayOnTop()) focusKeeper_ = std::make_unique<FocusKeeper>(*window_);
  // The probe runs for the first form only. No answer is stored as a zero frame, so later forms
  // don't wait for it again; frameExtents() replaces the value once a visible window reports real
  // margins.
  if (!knownFrame) {
    knownFrame = probeFrameExtents(window_->winId());
    if (!knownFrame) knownFrame = FrameExtents{};
  }
  placeWindow();
}

QtFormPeer::~QtFormPeer() = default;

// A parent control has to come before its children in components(): a child whose parent has no
// widget yet is put directly on the window. Controls for which no widget is created stay out of
// widgets_, and later lookups give null for them.
void QtFormPeer::buildControls() {
  for (Component* component : form_.components()) {
    auto* control = dynamic_cast<Control*>(component);
    if (!control) continue;
    QWidget* parent = control->parent() ? widgetOf(*control->parent()) : nullptr;
    if (!parent) parent = window_.get();
    if (QWidget* widget = createControlWidget(*control, parent))
      widgets_[control] = widget;
  }
}

void QtFormPeer::orderTabs() {
  // Within each parent: the explicit tab order first, then the rows' order.
  std::map<const Control*, std::vector<Control*>> byParent;
  for (Component* component : form_.components())
    if (auto* control = dynamic_cast<Control*>(component);
        control && widgets_.count(control))
      byParent[control->parent()].push_back(control);
  for (auto& [parent, controls] : byParent) {
    // A negative tab order counts as 1000, so -1, 2, 0 is visited as 0, 2, -1. The sort is stable,
    // which keeps controls of equal order as they stand in components().
    std::stable_sort(controls.begin(), controls.end(), [](Control* a, Control* b) {
      int ta = a->row().options.tabOrder, tb = b->row().options.tabOrder;
      if (ta < 0) ta = 1000;
      if (tb < 0) tb = 1000;
      return ta < tb;
    });
    // Each call links one neighbouring pair, so a parent with a single control needs none.
    for (std::size_t i = 1; i < controls.size(); ++i)
      QWidget::setTabOrder(widgets_[controls[i - 1]], widgets_[controls[i]]);
  }
}

QWidget* QtFormPeer::widgetOf(const Control& control) const {
  auto it = widgets_.find(&control);
  return it == widgets_.end() ? nullptr : it->second;
}

WindowHandle QtFormPeer::handle() const {
  return WindowHandle(window_->winId());
}

// The size is in layout pixels and gets scaled; left and top are already screen pixels and are
// passed on as they are. Qt's move() places the frame's corner, while setFixedSize() sets the area
// inside the frame.
void QtFormPeer::placeWindow() {
  window_->setFixedSize(scaled(form_.clientWidth()), scaled(form_.clientHeight()));
  window_->move(form_.left(), form_.top());
}

void QtFormPeer::formChanged(FormProperty property) {
  switch (property) {
    case FormProperty::Caption:
      window_->setWindowTitle(toQt(form_.caption()));
      break;
    case FormProperty::Bounds:
      placeWindow();
      break;
    case FormProperty::Enabled:
      window_->setEnabled(form_.enabled());
      break;
    case FormProperty::Cursor:
      if (form_.cursor() == Cursor::Default)
        window_->unsetCursor();
      else
        window_->setCursor(toQt(form_.cursor()));
      break;
    case FormProperty::Visible:
      if (form_.visible()) {
        // Only a hidden window is placed again before it shows; one already on screen keeps its
        // position and is just raised.
        if (!window_->isVisible()) placeWindow();
        window_->show();
        window_->raise();
        // The stay-on-top window leaves the focus where it is (a game).
        if (!focusKeeper_) window_->activateWindow();
      } else {
        window_->hide();
      }
      break;
  }
  // A game's window list or a title lookup may follow at once.
  syncRequests();
}

void QtFormPeer::controlChanged(Control& control, Property property) {
  if (QWidget* widget = widgetOf(control)) applyProperty(widget, control, property);
}

// Margins that are all zero count as not reported yet, and the shared value is returned instead.
// Real margins are also stored for the other forms, so this const method changes file-wide state.
FrameExtents QtFormPeer::frameExtents() const {
  if (QWindow* handle = window_->windowHandle(); handle && window_->isVisible()) {
    QMargins margins = handle->frameMargins();
    FrameExtents reported{margins.left(), margins.top(), margins.right(),
                          margins.bottom()};
    if (!sameFrame(reported, FrameExtents{})) {
      knownFrame = reported;
      return reported;
    }
  }
  return knownFrame.value_or(FrameExtents{});
}

Point QtFormPeer::clientToScreen(Point client) const {
  QPoint screen = window_->mapToGlobal(QPoint(scaled(client.x), scaled(client.y)));
  return Point{screen.x(), screen.y()};
}

// Only the client size is scaled, not the position or the frame. At 150 %, a form at left 10 with
// a client width of 200 and borders of 4 ends at 10 + 4 + 300 + 4 = 318.
Rect QtFormPeer::outerRect() const {
  const FrameExtents frame = frameExtents();
  return Rect{form_.left(), form_.top(),
              form_.left() + frame.left + scaled(form_.clientWidth()) + frame.right,
              form_.top() + frame.top + scaled(form_.clientHeight()) + frame.bottom};
}

}  // namespace forms::qt
