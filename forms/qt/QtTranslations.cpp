// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/qt/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <cstdio>

namespace forms::qt {

void QtTranslations::use(const std::string& language) {
  const QString code = QString::fromStdString(language);
  // Set before the file is looked for, so the locale changes even when no translation is found.
  QLocale::setDefault(QLocale(code));
  // The old translator goes first; if loading then fails, none is left installed and Qt's texts
  // don't stay in the previous language.
  if (translator_) {
    QCoreApplication::removeTranslator(translator_.get());
    translator_.reset();
  }
  auto translator = std::make_unique<QTranslator>();
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  if (!translator->load(QLatin1String("qtbase_") + code, folder)) {
    std::fprintf(stderr,
                 "quirvenc: no Qt translation for \"%s\" in %s (the package "
                 "qt6-translations-l10n brings it); Qt's own texts stay English\n",
                 language.c_str(), folder.toLocal8Bit().constData());
    return;
  }
  QCoreApplication::installTranslator(translator.get());
  // Qt does not take ownership of an installed translator, so the member keeps it alive until the
  // next switch.
  translator_ = std::move(translator);
}

}  // namespace forms::qt
