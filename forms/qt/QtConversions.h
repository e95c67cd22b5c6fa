// SPDX-License-Identifier: GPL-3.0-or-later
// Conversions between the form layer's values and Qt's: texts, colours,
// fonts, pictures, cursors.
#pragma once

#include <QColor>
#include <QCursor>
#include <QFont>
#include <QPixmap>
#include <QString>
#include <string>

#include "forms/Picture.h"
#include "forms/Types.h"

namespace forms::qt {

inline QString toQt(const std::string& utf8) {
  return QString::fromStdString(utf8);
}
inline std::string fromQt(const QString& text) {
  return text.toStdString();
}

// A caption for a control that does not underline: "&&" becomes "&", a
// single "&" disappears.
QString withoutAccelerators(const std::string& caption);

// The colour, or an invalid QColor for clDefault; system colours map to the
// palette's roles.
QColor toQt(Color color);

// The font at its pixel height. Fonts a Linux desktop lacks are replaced by
// the closest one at hand: "MS Sans Serif" by a plain sans font, "Comic Sans
// MS" by a casual one.
QFont toQt(const Font& font);

QPixmap toQt(const Picture& picture);
// The picture drawn greyed, as a disabled control shows it: the shape
// embossed in white and grey.
QPixmap greyed(const Picture& picture);

Qt::CursorShape toQt(Cursor cursor);

}  // namespace forms::qt
