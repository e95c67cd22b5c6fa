// SPDX-License-Identifier: GPL-3.0-or-later
// Components and controls: the platform-neutral model of every window part.
// A control holds its whole state; setters tell the form's peer (the
// backend's realization) which property changed, and the peer reads the new
// value back from the model. Backends report what the user did through the
// user*() calls, which update the model and run the events.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "forms/Layout.h"
#include "forms/Types.h"

namespace forms {

class Form;
struct Picture;

enum class Property {
  Caption,  // caption or text
  Enabled,
  Visible,
  Bounds,
  Font,
  Checked,
  Items,     // combo box list
  Position,  // track bar, progress bar, spin edit value
  Range,
  Hint,
  Picture,
  Cursor,
  Color,
  Lines,  // memo
  Lit,    // speed button: the scan's highlight came or went
};

class Component {
 public:
  Component(Form& owner, const Row& row);
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  const std::string& name() const { return name_; }
  Kind kind() const { return kind_; }
  Form& owner() const { return owner_; }
  const Row& row() const { return row_; }

 protected:
  void changed(Property property);

 private:
  Form& owner_;
  const Row& row_;
  std::string name_;
  Kind kind_;
};

class Control : public Component {
 public:
  Control(Form& owner, const Row& row, Control* parent);

  Control* parent() const { return parent_; }
  // Bounds within the parent control, or within the form's client area.
  const Rect& bounds() const { return bounds_; }
  void setBounds(const Rect& bounds);
  // Bounds within the form's client area.
  Rect boundsInForm() const;

  const std::string& caption() const { return caption_; }
  void setCaption(const std::string& caption);
  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool visible() const { return visible_; }
  void setVisible(bool visible);
  // Visible and every parent visible.
  bool showing() const;
  // Enabled and every parent enabled.
  bool effectivelyEnabled() const;
  const std::string& hint() const { return hint_; }
  void setHint(const std::string& hint);
  bool showHint() const { return showHint_; }
  const Font& font() const { return font_; }
  void setFontColor(Color color);
  bool hasOwnFont() const { return ownFont_; }
  Cursor cursor() const { return cursor_; }

  std::function<void()> OnClick;

  // A complete click (pressed and released on the control) by the user.
  // Nothing happens while the control is disabled or hidden.
  virtual void userClick();

 protected:
  virtual void doClick();

 private:
  Control* parent_;
  Rect bounds_;
  std::string caption_;
  bool enabled_;
  bool visible_;
  std::string hint_;
  bool showHint_;
  Font font_;
  bool ownFont_;
  Cursor cursor_;
};

Font fontFrom(const FontSpec& font);

}  // namespace forms
