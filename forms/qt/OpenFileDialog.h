// SPDX-License-Identifier: GPL-3.0-or-later
// The open-file dialog: the form layer's filter ("Description|pattern|...")
// in a Qt file dialog. A filter for Windows programs (*.exe) also shows the
// files a Linux user can run: those with the execute bit.
#pragma once

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

class QWidget;

namespace forms::qt {

struct FilterChoice {
  QString description;
  QStringList patterns;      // "*.*" already turned into "*"
  bool executables = false;  // also shows files with the execute bit
};

std::vector<FilterChoice> parseFilter(const std::string& filter);

// Runs the dialog modally; the chosen file, or an empty text on cancel.
// `folder`, when not empty, is where it opens.
QString runOpenFileDialog(QWidget* owner, const QString& title,
                          const std::vector<FilterChoice>& filters, int firstFilter,
                          const QString& folder = {});

}  // namespace forms::qt
