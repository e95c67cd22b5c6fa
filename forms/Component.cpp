// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/Component.h"

#include "forms/Deliver.h"
#include "forms/Form.h"

namespace forms {

// Holds the state of a form's controls, filled at first from their layout rows, and reports
// changes to the owning form. Each setter ignores an equal value, stores a new one and only then
// calls changed(), since the listener reads the value back from the control. Whether a control
// shows or reacts is worked out from its ancestors on demand, so hiding a parent leaves the
// children's own flags alone.
Font fontFrom(const FontSpec& font) {
  return Font{std::string(font.name), font.height, font.bold, font.color};
}

Component::Component(Form& owner, const Row& row)
    : owner_(owner), row_(row), name_(row.name), kind_(row.kind) {}

void Component::changed(Property property) {
  // A component that is not a control has no such properties to show, so its change goes no
  // further.
  if (auto* control = dynamic_cast<Control*>(this))
    owner_.componentChanged(*control, property);
}

Control::Control(Form& owner, const Row& row, Control* parent)
    : Component(owner, row),
      parent_(parent),
      bounds_{row.left, row.top, row.left + row.width, row.top + row.height},
      caption_(row.text),
      enabled_(!row.options.disabled),
      visible_(!row.options.hidden),
      hint_(row.options.hint),
      showHint_(row.options.showHint),
      font_(row.options.font ? fontFrom(*row.options.font) : owner.font()),
      ownFont_(row.options.font != nullptr),
      cursor_(row.options.cursor) {}

void Control::setBounds(const Rect& bounds) {
  if (bounds.left == bounds_.left && bounds.top == bounds_.top &&
      bounds.right == bounds_.right && bounds.bottom == bounds_.bottom)
    return;
  bounds_ = bounds;
  changed(Property::Bounds);
}

Rect Control::boundsInForm() const {
  Rect r = bounds_;
  // Bounds are relative to the parent, so each ancestor's corner is added to both edges and the
  // size stays: left 10 in a box at left 20 gives 30.
  for (const Control* p = parent_; p; p = p->parent()) {
    r.left += p->bounds().left;
    r.right += p->bounds().left;
    r.top += p->bounds().top;
    r.bottom += p->bounds().top;
  }
  return r;
}

void Control::setCaption(const std::string& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  changed(Property::Caption);
}

void Control::setEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  changed(Property::Enabled);
}

void Control::setVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  changed(Property::Visible);
}

bool Control::showing() const {
  for (const Control* c = this; c; c = c->parent())
    if (!c->visible()) return false;
  return true;
}

bool Control::effectivelyEnabled() const {
  for (const Control* c = this; c; c = c->parent())
    if (!c->enabled()) return false;
  // The form counts too: while a modal form has disabled it, its controls refuse clicks though
  // their own flags are still set.
  return owner().enabled();
}

void Control::setHint(const std::string& hint) {
  if (hint == hint_) return;
  hint_ = hint;
  changed(Property::Hint);
}

void Control::setFontColor(Color color) {
  if (color == font_.color) return;
  font_.color = color;
  changed(Property::Font);
}

void Control::userClick() {
  // These checks guard only the user's path; doClick() runs the handler even on a hidden or
  // disabled control.
  if (!effectivelyEnabled() || !showing()) return;
  deliver([this] { doClick(); });
}

void Control::doClick() {
  if (OnClick) OnClick();
}

}  // namespace forms
