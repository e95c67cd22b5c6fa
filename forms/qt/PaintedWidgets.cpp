// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/qt/PaintedWidgets.h"

#include <QAccessibleWidget>
#include <QPainter>
#include <algorithm>

#include "forms/qt/Bevels.h"
#include "forms/qt/QtConversions.h"
#include "forms/qt/QtScale.h"

namespace forms::qt {
namespace {

MouseButton buttonOf(Qt::MouseButton button) {
  switch (button) {
    case Qt::RightButton:
      return MouseButton::Right;
    case Qt::MiddleButton:
      return MouseButton::Middle;
    default:
      return MouseButton::Left;
  }
}

// Caption text drawn with its accelerator underlined; greyed captions are
// embossed like the picture.
void drawCaption(QPainter& painter, const QRect& rect, const QString& text,
                 const QColor& colour, bool enabled) {
  int flags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextShowMnemonic;
  if (enabled) {
    painter.setPen(colour);
    painter.drawText(rect, flags, text);
    return;
  }
  painter.setPen(Qt::white);
  painter.drawText(rect.translated(1, 1), flags, text);
  painter.setPen(QColor(128, 128, 128));
  painter.drawText(rect, flags, text);
}

// A scan button is a push button to assistive technology, named by its
// caption (set with the caption). The lit one reads as focused, as the
// focus event that lit it says, though the keyboard focus stays with the
// game.
class SpeedButtonAccessible : public QAccessibleWidget {
 public:
  explicit SpeedButtonAccessible(SpeedButtonWidget* widget)
      : QAccessibleWidget(widget, QAccessible::Button) {}
  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.focusable = true;
    if (static_cast<const SpeedButtonWidget*>(widget())->lit()) state.focused = true;
    return state;
  }
};

}  // namespace

QAccessibleInterface* speedButtonAccessible(const QString&, QObject* object) {
  if (auto* widget = qobject_cast<QWidget*>(object))
    if (auto* button = dynamic_cast<SpeedButtonWidget*>(widget))
      return new SpeedButtonAccessible(button);
  return nullptr;
}

void SpeedButtonWidget::showLit() {
  // Cheap while no assistive technology listens; when one does, the bridge
  // sends its signals without waiting for an answer, so the scan's timer
  // never waits on it.
  if (!button_.lit() || !QAccessible::isActive()) return;
  QAccessibleEvent event(this, QAccessible::Focus);
  QAccessible::updateAccessibility(&event);
}

SpeedButtonWidget::SpeedButtonWidget(SpeedButton& button, QWidget* parent)
    : QWidget(parent), button_(button) {
  // The scan moves the pointer here; the button must never take the focus.
  setFocusPolicy(Qt::NoFocus);
  // The face covers the whole button: nothing beneath needs painting.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

SpeedButtonWidget::Face SpeedButtonWidget::currentFace() const {
  Face face;
  face.caption = QString::fromStdString(button_.caption());
  QColor colour = toQt(button_.font().color);
  if (!colour.isValid()) colour = palette().color(QPalette::ButtonText);
  face.colour = colour.rgba();
  face.enabled = isEnabled();
  face.pressed = pressedLook_;
  face.size = size();
  face.font = font();
  face.picture = button_.picture();
  face.frame = button_.frame();
  if (face.frame.width > 0) face.colour = toQt(face.frame.fore).rgba();
  return face;
}

void SpeedButtonWidget::paintEvent(QPaintEvent*) {
  Face face = currentFace();
  qreal ratio = devicePixelRatioF();
  if (drawn_.isNull() || !(face == drawnFace_) || drawn_.devicePixelRatio() != ratio) {
    drawn_ = QPixmap(face.size * ratio);
    drawn_.setDevicePixelRatio(ratio);
    QPainter painter(&drawn_);
    drawFace(painter, face);
    drawnFace_ = face;
  }
  QPainter painter(this);
  painter.drawPixmap(0, 0, drawn_);
}

void SpeedButtonWidget::drawFace(QPainter& painter, const Face& face) const {
  QRect all(QPoint(0, 0), face.size);
  if (face.frame.width > 0) {
    // The lit button: its face in the pair's back colour inside a frame in
    // the fore colour, edged outside in the darker of the two.
    const int w = scaled(face.frame.width);
    const int edge = std::max(1, w / 3);
    painter.fillRect(all, toQt(face.frame.edge));
    painter.fillRect(all.adjusted(edge, edge, -edge, -edge), toQt(face.frame.fore));
    painter.fillRect(all.adjusted(w, w, -w, -w), toQt(face.frame.back));
  } else {
    painter.fillRect(all, palette().color(QPalette::Button));
    drawButtonEdges(painter, all, face.pressed);
  }

  painter.setFont(face.font);
  QFontMetrics metrics(face.font);
  int textHeight = metrics.height();
  QPixmap pixmap;
  if (face.picture && !face.picture->empty())
    pixmap = scaled(face.enabled ? toQt(*face.picture) : greyed(*face.picture));
  int gap = pixmap.isNull() || face.caption.isEmpty() ? 0 : scaled(4);
  int blockHeight = (face.caption.isEmpty() ? 0 : textHeight) + gap + pixmap.height();
  int top = (all.height() - blockHeight) / 2;
  int shift = face.pressed ? 1 : 0;

  if (!face.caption.isEmpty())
    drawCaption(painter, QRect(shift, top + shift, all.width(), textHeight), face.caption,
                QColor::fromRgba(face.colour), face.enabled);
  if (!pixmap.isNull()) {
    int x = (all.width() - pixmap.width()) / 2 + shift;
    int y = top + (face.caption.isEmpty() ? 0 : textHeight) + gap + shift;
    // On a lit button the grey picture stands on the pair's light colour.
    if (face.frame.width > 0)
      painter.fillRect(QRect(x, y, pixmap.width(), pixmap.height()),
                       toQt(lighterOf(face.frame)));
    painter.drawPixmap(x, y, pixmap);
  }
}

void SpeedButtonWidget::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    leftDown_ = true;
    pressedLook_ = true;
    update();
  }
  // Not accepted for the right button, so the form still opens its menu.
  event->setAccepted(event->button() == Qt::LeftButton);
  button_.userMouseDown(buttonOf(event->button()));
}

void SpeedButtonWidget::mouseReleaseEvent(QMouseEvent* event) {
  bool click = event->button() == Qt::LeftButton && leftDown_ &&
               rect().contains(event->position().toPoint());
  if (event->button() == Qt::LeftButton) {
    leftDown_ = false;
    pressedLook_ = false;
    update();
  }
  button_.userMouseUp(buttonOf(event->button()));
  if (click) button_.userClick();
}

void SpeedButtonWidget::mouseMoveEvent(QMouseEvent* event) {
  if (!leftDown_) return;
  bool inside = rect().contains(event->position().toPoint());
  if (inside != pressedLook_) {
    pressedLook_ = inside;
    update();
  }
}

void SpeedButtonWidget::changeEvent(QEvent* event) {
  if (event->type() == QEvent::EnabledChange && !isEnabled()) {
    leftDown_ = false;
    pressedLook_ = false;
  }
  QWidget::changeEvent(event);
}

PanelWidget::PanelWidget(Panel& panel, QWidget* parent)
    : Clickable<QWidget>(panel, parent), panel_(panel) {}

void PanelWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Window));
  QRect inside = drawBevelEdge(painter, rect(), panel_.bevelOuter());
  drawBevelEdge(painter, inside, panel_.bevelInner());
}

BevelWidget::BevelWidget(Bevel& bevel, QWidget* parent) : QWidget(parent), bevel_(bevel) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void BevelWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  drawBevelEdge(painter, rect(),
                bevel_.style() == BevelCut::None ? BevelCut::Lowered : bevel_.style());
}

}  // namespace forms::qt
