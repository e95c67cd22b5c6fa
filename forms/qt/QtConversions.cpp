// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/qt/QtConversions.h"

#include <QApplication>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QPalette>

#include "forms/AccessibleText.h"
#include "forms/qt/QtScale.h"

namespace forms::qt {
namespace {

// The first family of `candidates` that is installed, else the first one
// (fontconfig then substitutes as best it can).
QString installedFamily(std::initializer_list<const char*> candidates) {
  const QStringList families = QFontDatabase::families();
  for (const char* candidate : candidates)
    if (families.contains(QString::fromLatin1(candidate), Qt::CaseInsensitive))
      return QString::fromLatin1(candidate);
  return QString::fromLatin1(*candidates.begin());
}

QString familyFor(const std::string& name) {
  if (name == "MS Sans Serif")
    return installedFamily({"Liberation Sans", "Arimo", "DejaVu Sans", "Sans Serif"});
  if (name == "Comic Sans MS")
    return installedFamily(
        {"Comic Neue", "Comic Sans MS", "Liberation Sans", "Sans Serif"});
  return QString::fromStdString(name);
}

QImage imageOf(const Picture& picture) {
  QImage image(picture.width, picture.height, QImage::Format_ARGB32);
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) image.setPixel(x, y, picture.pixel(x, y));
  return image;
}

}  // namespace

QString withoutAccelerators(const std::string& caption) {
  return QString::fromStdString(forms::withoutAccelerators(caption));
}

QColor toQt(Color color) {
  // System colours come from the application's palette: a widget's own
  // palette may carry a colour set for an earlier highlight.
  const QPalette palette = QApplication::palette();
  if (color == clDefault) return {};
  if (color == clWindowText) return palette.color(QPalette::WindowText);
  if (color == clBtnFace) return palette.color(QPalette::Button);
  if (isSystemColor(color)) return palette.color(QPalette::WindowText);
  return QColor(redOf(color), greenOf(color), blueOf(color));
}

QFont toQt(const Font& font) {
  QFont qfont(familyFor(font.name));
  qfont.setPixelSize(scaledFloor(font.height > 0 ? font.height : 11));
  qfont.setBold(font.bold);
  qfont.setStyleHint(QFont::SansSerif);
  // The replacement sans fonts run wider than the Windows bitmap font the
  // layouts were measured with; narrowed, captions fit their controls.
  if (font.name == "MS Sans Serif") qfont.setStretch(92);
  return qfont;
}

QPixmap toQt(const Picture& picture) {
  if (picture.empty()) return {};
  return QPixmap::fromImage(imageOf(picture));
}

QPixmap greyed(const Picture& picture) {
  if (picture.empty()) return {};
  QImage source = imageOf(picture);
  QImage out(source.width() + 1, source.height() + 1, QImage::Format_ARGB32);
  out.fill(Qt::transparent);
  // Dark pixels form the shape; light ones vanish, as a greyed glyph shows.
  auto paintShape = [&](int dx, int dy, QRgb colour) {
    for (int y = 0; y < source.height(); ++y)
      for (int x = 0; x < source.width(); ++x) {
        QRgb pixel = source.pixel(x, y);
        if (qAlpha(pixel) > 0 && qGray(pixel) < 192) out.setPixel(x + dx, y + dy, colour);
      }
  };
  paintShape(1, 1, qRgb(255, 255, 255));
  paintShape(0, 0, qRgb(128, 128, 128));
  return QPixmap::fromImage(out);
}

Qt::CursorShape toQt(Cursor cursor) {
  switch (cursor) {
    case Cursor::HourGlass:
      return Qt::WaitCursor;
    case Cursor::HandPoint:
      return Qt::PointingHandCursor;
    case Cursor::Default:
      break;
  }
  return Qt::ArrowCursor;
}

}  // namespace forms::qt
