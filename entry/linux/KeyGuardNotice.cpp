// SPDX-License-Identifier: GPL-3.0-or-later
#include "entry/linux/KeyGuardNotice.h"

#include <QMessageBox>
#include <QString>
#include <QTimer>
#include <string>

#include "app/KeysUnguarded.h"
#include "forms/Application.h"
#include "forms/qt/QtBackend.h"

namespace quirvenc::linux_entry {

void KeyGuardNotice::arm(forms::qt::QtBackend& backend) {
  backend.onLanguageChanged =
      [this, before = std::move(backend.onLanguageChanged)](const std::string& language) {
        if (before) before(language);
        languageKnown_ = true;
        showWhenReady();
      };
}

std::function<void()> KeyGuardNotice::reporter() {
  return [this] {
    lost_ = true;
    showWhenReady();
  };
}

void KeyGuardNotice::showWhenReady() {
  if (!lost_ || !languageKnown_ || shown_) return;
  shown_ = true;
  // Never inside the key event that found the loss: from the event loop.
  QTimer::singleShot(0, [] {
    const std::string_view text = KeysUnguardedText(forms::app().language());
    // Not modal: the scan and the game go on while it is open.
    auto* box = new QMessageBox(
        QMessageBox::Warning,
        QString::fromUtf8(kKeysUnguardedCaption.data(),
                          qsizetype(kKeysUnguardedCaption.size())),
        QString::fromUtf8(text.data(), qsizetype(text.size())), QMessageBox::Ok);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowFlag(Qt::WindowStaysOnTopHint);
    box->setModal(false);
    box->show();
  });
}

}  // namespace quirvenc::linux_entry
