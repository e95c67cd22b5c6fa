// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's own texts follow the interface language: the translation of the
// language last chosen is the one in use, and a switch back replaces it
// rather than stacking on it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLocale>

#include "forms/qt/QtTranslations.h"

namespace {

QString cancelButton() {
  // The standard buttons' texts (message boxes, the file dialog).
  return QCoreApplication::translate("QPlatformTheme", "Cancel");
}

TEST(QtTranslations, FollowEverySwitch) {
  int argc = 1;
  char name[] = "qt-translations-test";
  char* argv[] = {name, nullptr};
  QCoreApplication application(argc, argv);
  forms::qt::QtTranslations translations;

  struct Step {
    const char* language;
    QString cancel;
    QLocale::Language locale;
  };
  const Step steps[] = {{"es", QStringLiteral("Cancelar"), QLocale::Spanish},
                        {"ca", QString::fromUtf8("Cancel\u00b7la"), QLocale::Catalan},
                        {"es", QStringLiteral("Cancelar"), QLocale::Spanish}};
  ASSERT_EQ(cancelButton(), "Cancel");
  for (const Step& step : steps) {
    translations.use(step.language);
    EXPECT_EQ(cancelButton(), step.cancel)
        << "after switching to " << step.language
        << " (the package qt6-translations-l10n brings Qt's translations)";
    EXPECT_EQ(QLocale().language(), step.locale);
  }
}

}  // namespace
