// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's own texts (the file dialog, message box buttons, an edit field's
// context menu) in the interface language: the translations Qt ships
// (Debian's qt6-translations-l10n), swapped at every language switch.
#pragma once

#include <QTranslator>
#include <memory>
#include <string>

namespace forms::qt {

class QtTranslations {
 public:
  // Puts Qt's translation for `language` ("ca", "es") in place of the one in
  // use, and makes it the default locale (dates and sizes in the file
  // dialog). Without a translation file Qt's texts stay English, and a line
  // on standard error says which package brings them.
  void use(const std::string& language);

 private:
  std::unique_ptr<QTranslator> translator_;
};

}  // namespace forms::qt
