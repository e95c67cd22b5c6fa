// SPDX-License-Identifier: GPL-3.0-or-later
// Components without a place in the window: timers, the pop-up menu and its
// items, the open-file dialog.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "forms/Component.h"

namespace forms {

// A window timer. Turning it on starts a full interval before the first tick;
// turning it on when on, or setting the interval it has, changes nothing; a
// different interval on a running timer starts a full new interval; interval
// 0 never ticks. Ticks run on the window thread, like every other message.
class Timer : public Component {
 public:
  Timer(Form& owner, const Row& row);
  ~Timer() override;
  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  std::uint32_t interval() const { return interval_; }
  void setInterval(std::uint32_t ms);
  std::function<void()> OnTimer;

  // Used by the timer queue.
  bool armed() const { return enabled_ && interval_ > 0; }
  std::uint32_t due() const { return due_; }
  void fire(std::uint32_t now);

 private:
  void arm();
  bool enabled_;
  std::uint32_t interval_;
  std::uint32_t due_ = 0;
};

class MenuItem : public Component {
 public:
  MenuItem(Form& owner, const Row& row, MenuItem* parentItem);
  const std::string& caption() const { return caption_; }
  void setCaption(const std::string& caption);
  bool checked() const { return checked_; }
  void setChecked(bool checked);
  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool isSeparator() const { return caption_ == "-"; }
  MenuItem* parentItem() const { return parentItem_; }
  const std::vector<MenuItem*>& items() const { return items_; }
  void addChild(MenuItem* item) { items_.push_back(item); }
  std::function<void()> OnClick;
  // The user chose this item; nothing happens when it is disabled, a
  // separator or a sub-menu.
  void userChoose();

 private:
  std::string caption_;
  bool checked_;
  bool enabled_;
  MenuItem* parentItem_;
  std::vector<MenuItem*> items_;
};

class PopupMenu : public Component {
 public:
  PopupMenu(Form& owner, const Row& row) : Component(owner, row) {}
  const std::vector<MenuItem*>& items() const { return items_; }
  void addChild(MenuItem* item) { items_.push_back(item); }
  // Runs just before the menu shows.
  std::function<void()> OnPopup;
  // Opens the menu at a screen point as a right-click does: OnPopup, then the
  // backend's menu; the chosen item, if any, runs its OnClick.
  void popup(Point screen);

 private:
  std::vector<MenuItem*> items_;
};

class OpenDialog : public Component {
 public:
  OpenDialog(Form& owner, const Row& row);
  const std::string& title() const { return title_; }
  void setTitle(const std::string& title) { title_ = title; }
  const std::string& filter() const { return filter_; }
  void setFilter(const std::string& filter) { filter_ = filter; }
  int filterIndex() const { return 1; }  // first filter selected
  const std::string& fileName() const { return fileName_; }
  void setFileName(const std::string& fileName) { fileName_ = fileName; }
  // The folder the dialog opens in; "" for the system's choice.
  const std::string& initialDir() const { return initialDir_; }
  void setInitialDir(const std::string& folder) { initialDir_ = folder; }
  // Shows the dialog modally; true when the user chose a file.
  bool execute();

 private:
  std::string title_;
  std::string filter_;
  std::string fileName_;
  std::string initialDir_;
};

}  // namespace forms
