#include "forms/qt/PaintedWidgets.h"

#include <QPainter>

#include "forms/qt/Bevels.h"
#include "forms/qt/QtConversions.h"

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

}  // namespace

SpeedButtonWidget::SpeedButtonWidget(SpeedButton& button, QWidget* parent)
    : QWidget(parent), button_(button) {
  // The scan moves the pointer here; the button must never take the focus.
  setFocusPolicy(Qt::NoFocus);
}

void SpeedButtonWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QRect all = rect();
  painter.fillRect(all, palette().color(QPalette::Button));
  drawButtonEdges(painter, all, pressedLook_);

  bool enabled = isEnabled();
  painter.setFont(font());
  QString caption = QString::fromStdString(button_.caption());
  QFontMetrics metrics(font());
  int textHeight = metrics.height();
  const Picture* picture = button_.picture();
  QPixmap pixmap;
  if (picture && !picture->empty()) pixmap = enabled ? toQt(*picture) : greyed(*picture);
  int gap = pixmap.isNull() || caption.isEmpty() ? 0 : 4;
  int blockHeight = (caption.isEmpty() ? 0 : textHeight) + gap + pixmap.height();
  int top = (all.height() - blockHeight) / 2;
  int shift = pressedLook_ ? 1 : 0;

  if (!caption.isEmpty()) {
    QColor colour = toQt(button_.font().color);
    if (!colour.isValid()) colour = palette().color(QPalette::ButtonText);
    drawCaption(painter, QRect(shift, top + shift, all.width(), textHeight), caption,
                colour, enabled);
  }
  if (!pixmap.isNull()) {
    int x = (all.width() - pixmap.width()) / 2 + shift;
    int y = top + (caption.isEmpty() ? 0 : textHeight) + gap + shift;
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
