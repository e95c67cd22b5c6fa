// SPDX-License-Identifier: GPL-3.0-or-later
#include "entry/linux/DesktopIdentity.h"

#include <QApplication>
#include <QIcon>

#include "forms/qt/QtConversions.h"
#include "resources/Pictures.h"

namespace quirvenc::linux_entry {
namespace {

// The names the package installs the desktop entry and the icon under
// (packaging/linux).
constexpr const char* kApplicationId = "cat.quirvenc.Quirvenc";
constexpr const char* kBuiltInIcon = "icona-cara";

}  // namespace

void identifyToTheDesktop() {
  QGuiApplication::setDesktopFileName(QString::fromLatin1(kApplicationId));
  QIcon icon = QIcon::fromTheme(QString::fromLatin1(kApplicationId));
  if (icon.isNull()) {
    if (const forms::Picture* face = resources::findPicture(kBuiltInIcon))
      icon = QIcon(forms::qt::toQt(*face));
  }
  QApplication::setWindowIcon(icon);
}

}  // namespace quirvenc::linux_entry
