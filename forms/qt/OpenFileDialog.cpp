// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/qt/OpenFileDialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QRegularExpression>
#include <QSortFilterProxyModel>

namespace forms::qt {
namespace {

// Keeps folders, files matching the patterns, and (for a programs filter)
// files the user can execute.
class ChoiceFilter : public QSortFilterProxyModel {
 public:
  // Replaces the previous choice as a whole. The patterns are compiled once here because
  // filterAcceptsRow() runs for every row; invalidateFilter() then makes the view ask again for
  // rows it has already judged.
  void setChoice(const FilterChoice& choice) {
    choice_ = choice;
    matchers_.clear();
    for (const QString& pattern : choice.patterns)
      matchers_.push_back(
          QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern),
                             QRegularExpression::CaseInsensitiveOption));
    invalidateFilter();
  }

 protected:
  // Folders pass before any pattern is tried, or the user could not walk through them. The execute
  // bit is the last resort, asked only when no pattern matched the name.
  bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
    auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
    if (!files) return true;
    QModelIndex index = files->index(row, 0, parent);
    QFileInfo info = files->fileInfo(index);
    if (info.isDir()) return true;
    for (const QRegularExpression& matcher : matchers_)
      if (matcher.match(info.fileName()).hasMatch()) return true;
    return choice_.executables && info.isFile() && info.isExecutable();
  }

 private:
  FilterChoice choice_;
  std::vector<QRegularExpression> matchers_;
};

QString displayName(const FilterChoice& choice) {
  return choice.description;
}

}  // namespace

// Reads the text in pairs of description and patterns: "Programs|*.exe;*.com|All|*.*" splits into
// four parts and gives two choices, the second with the pattern "*". A last description without
// patterns is dropped, so a text with no "|" gives no choices.
std::vector<FilterChoice> parseFilter(const std::string& filter) {
  std::vector<FilterChoice> out;
  QStringList parts = QString::fromStdString(filter).split(u'|');
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    FilterChoice choice;
    choice.description = parts[i];
    for (QString pattern : parts[i + 1].split(u';', Qt::SkipEmptyParts)) {
      pattern = pattern.trimmed();
      // On Windows "*.*" matches every name, with a dot or without.
      if (pattern == u"*.*") pattern = QStringLiteral("*");
      // The pattern itself stays in the list, so files named *.exe show up beside those with the
      // execute bit.
      if (pattern.compare(u"*.exe", Qt::CaseInsensitive) == 0) choice.executables = true;
      choice.patterns << pattern;
    }
    out.push_back(choice);
  }
  return out;
}

QString runOpenFileDialog(QWidget* owner, const QString& title,
                          const std::vector<FilterChoice>& filters, int firstFilter,
                          const QString& folder) {
  QFileDialog dialog(owner, title);
  if (!folder.isEmpty()) dialog.setDirectory(folder);
  // A proxy model works only in Qt's own dialog; the desktop's native one would ignore it.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  auto* proxy = new ChoiceFilter;
  dialog.setProxyModel(proxy);  // the dialog owns it
  QStringList names;
  for (const FilterChoice& choice : filters)
    names << displayName(choice) + QStringLiteral(" (*)");
  // The proxy does the matching; Qt's own name filter lets everything by.
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  if (!names.isEmpty()) {
    dialog.setNameFilters(names);
    // firstFilter counts from 0. With three filters, -1 becomes 0 and 7 becomes 2; the check for
    // an empty list above keeps the upper bound from falling below the lower.
    int index = std::clamp(firstFilter, 0, int(filters.size()) - 1);
    dialog.selectNameFilter(names[index]);
    // Selecting the name filter moves only the dialog's own choice; the proxy has to be given its
    // patterns separately before the dialog is first shown.
    proxy->setChoice(filters[std::size_t(index)]);
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [proxy, names, filters](const QString& name) {
                       qsizetype at = names.indexOf(name);
                       if (at >= 0) proxy->setChoice(filters[std::size_t(at)]);
                     });
  }
  // The selection is checked as well, since first() must not be called on an empty list.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first();
}

}  // namespace forms::qt
