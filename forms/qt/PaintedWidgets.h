// SPDX-License-Identifier: GPL-3.0-or-later
// Controls Qt has no widget for, painted here: the speed button (caption
// over picture, caption colour, greyed when disabled), the panel with its
// bevels, and the bevel frame. Also the click behaviour that labels,
// pictures and panels share.
#pragma once

#include <QAccessible>
#include <QLabel>
#include <QMouseEvent>
#include <QWidget>

#include "forms/Controls.h"

namespace forms::qt {

// Adds the form layer's click (press and release of the left button on the
// control) to a Qt widget.
template <class Base>
class Clickable : public Base {
 public:
  Clickable(Control& control, QWidget* parent) : Base(parent), control_(control) {}

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton) {
      pressed_ = true;
      event->accept();
      return;
    }
    Base::mousePressEvent(event);
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && pressed_) {
      pressed_ = false;
      event->accept();
      if (this->rect().contains(event->position().toPoint())) control_.userClick();
      return;
    }
    Base::mouseReleaseEvent(event);
  }
  Control& control_;

 private:
  bool pressed_ = false;
};

// The accessibility factory for scan buttons; null for any other object.
QAccessibleInterface* speedButtonAccessible(const QString& className, QObject* object);

class SpeedButtonWidget : public QWidget {
 public:
  SpeedButtonWidget(SpeedButton& button, QWidget* parent);
  bool lit() const { return button_.lit(); }
  // The scan lit or unlit the button: a newly lit one is announced to
  // assistive technology as the focus, which the keyboard focus ignores.
  void showLit();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // What the face depends on: the scan repaints two buttons at every step,
  // and a face drawn once is only copied while none of this changes.
  struct Face {
    QString caption;
    QRgb colour = 0;
    bool enabled = false;
    bool pressed = false;
    QSize size;
    QFont font;
    const Picture* picture = nullptr;
    ButtonFrame frame;
    bool operator==(const Face&) const = default;
  };
  Face currentFace() const;
  void drawFace(QPainter& painter, const Face& face) const;

  SpeedButton& button_;
  bool leftDown_ = false;
  bool pressedLook_ = false;
  Face drawnFace_;
  QPixmap drawn_;
};

class PanelWidget : public Clickable<QWidget> {
 public:
  PanelWidget(Panel& panel, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Panel& panel_;
};

class BevelWidget : public QWidget {
 public:
  BevelWidget(Bevel& bevel, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Bevel& bevel_;
};

}  // namespace forms::qt
