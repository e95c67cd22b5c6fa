// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/Controls.h"

#include <algorithm>
#include <charconv>

#include "forms/Deliver.h"
#include "forms/Form.h"
#include "forms/Picture.h"

namespace forms {

// Implements the state changes behind the control kinds. A typical setter compares first, stores
// the new value and calls changed(), which tells the form's peer what to read back; some setters
// then run the control's event, so handlers see the new state. The user*() calls end in the same
// setters or events but go through deliver(), which shows a handler's failure in a message box.
// Handlers run by a direct program call have no such wrapper, and their exceptions reach the
// caller.
const Picture* SpeedButton::picture() const {
  return findPicture(row().options.picture);
}

void SpeedButton::setFrame(const ButtonFrame& frame) {
  if (frame == frame_) return;
  frame_ = frame;
  changed(Property::Color);
}

void SpeedButton::setLit(bool lit) {
  if (lit == lit_) return;
  lit_ = lit;
  changed(Property::Lit);
}

void SpeedButton::userMouseDown(MouseButton button) {
  if (!effectivelyEnabled() || !showing()) return;
  if (OnMouseDown) deliver([&] { OnMouseDown(button); });
}

void SpeedButton::userMouseUp(MouseButton button) {
  if (!effectivelyEnabled() || !showing()) return;
  if (OnMouseUp) deliver([&] { OnMouseUp(button); });
}

// The result is set before the handlers run, so OnClick can still replace it, for instance with
// None to keep a modal form open. Form::showModal looks at it once event processing returns.
void BitButton::doClick() {
  if (modalResult() != ModalResult::None) owner().setModalResult(modalResult());
  Control::doClick();
}

CheckBox::CheckBox(Form& owner, const Row& row, Control* parent)
    : Control(owner, row, parent), checked_(row.options.checked) {}

void CheckBox::setChecked(bool checked) {
  if (checked == checked_) return;
  checked_ = checked;
  changed(Property::Checked);
  if (OnClick) OnClick();
}

// Control::doClick is not called here because setChecked runs OnClick itself.
void CheckBox::doClick() {
  setChecked(!checked_);
}

void Edit::setText(const std::string& text) {
  if (text == caption()) return;
  setCaption(text);
  if (OnChange) OnChange();
}

void Edit::userSetText(const std::string& text) {
  deliver([&] { setText(text); });
}

void Edit::userExit() {
  if (OnExit) deliver([this] { OnExit(); });
}

SpinEdit::SpinEdit(Form& owner, const Row& row, Control* parent)
    : Edit(owner, row, parent) {
  setCaption(std::to_string(row.options.position));
}

// " +12 " reads as 12: the outer spaces are trimmed and the plus is skipped, since from_chars does
// not accept one. "12a" stops before the end, and a number too large for int gives an error, so
// both read as the minimum.
int SpinEdit::value() const {
  // The text as a whole number; anything else reads as the minimum.
  const std::string& t = text();
  std::size_t start = t.find_first_not_of(' ');
  if (start == std::string::npos) return minValue();
  std::size_t end = t.find_last_not_of(' ') + 1;
  const char* first = t.data() + start;
  const char* last = t.data() + end;
  if (*first == '+') ++first;
  int value = 0;
  auto [ptr, ec] = std::from_chars(first, last, value);
  if (ec != std::errc() || ptr != last) return minValue();
  return value;
}

void SpinEdit::setValue(int value) {
  setText(std::to_string(value));
}

// With a range of 0 to 10 and a value of 9, a step of 5 gives 14, which is clamped to 10.
// Unreadable text steps from the minimum.
void SpinEdit::userStep(int delta) {
  if (!effectivelyEnabled()) return;
  long next = long(value()) + delta;
  deliver([&] { setValue(int(std::clamp<long>(next, minValue(), maxValue()))); });
}

void SpinEdit::userExit() {
  int v = value();
  int clamped = std::clamp(v, minValue(), maxValue());
  // The text is compared as well as the number, so "007" is rewritten as "7" even though its value
  // is in range. This comes before OnExit, whose handler then finds the corrected text.
  if (clamped != v || std::to_string(v) != text()) deliver([&] { setValue(clamped); });
  Edit::userExit();
}

void ComboBox::setText(const std::string& text) {
  setCaption(text);
}

void ComboBox::clearItems() {
  if (items_.empty()) return;
  items_.clear();
  changed(Property::Items);
}

void ComboBox::addItem(const std::string& item) {
  items_.push_back(item);
  changed(Property::Items);
}

void ComboBox::clear() {
  clearItems();
  setText("");
}

void ComboBox::userSetText(const std::string& text) {
  deliver([&] { setText(text); });
}

// An index outside the list, such as -1 for no selection, leaves the text as it is.
void ComboBox::userSelect(int index) {
  if (index >= 0 && std::size_t(index) < items_.size())
    deliver([&] { setText(items_[std::size_t(index)]); });
}

void ComboBox::userDblClick() {
  if (!effectivelyEnabled()) return;
  if (OnDblClick) deliver([this] { OnDblClick(); });
}

TrackBar::TrackBar(Form& owner, const Row& row, Control* parent)
    : Control(owner, row, parent), position_(row.options.position) {}

void TrackBar::setPosition(int position) {
  // Clamping comes before the comparison, so asking for 150 when already at a maximum of 100
  // changes nothing and runs no OnChange. std::clamp needs the row's min to be no greater than its
  // max.
  position = std::clamp(position, minValue(), maxValue());
  if (position == position_) return;
  position_ = position;
  changed(Property::Position);
  if (OnChange) OnChange();
}

void TrackBar::userSetPosition(int position) {
  deliver([&] { setPosition(position); });
}

ProgressBar::ProgressBar(Form& owner, const Row& row, Control* parent)
    : Control(owner, row, parent), position_(row.options.position) {}

void ProgressBar::setPosition(int position) {
  position = std::clamp(position, minValue(), maxValue());
  if (position == position_) return;
  position_ = position;
  changed(Property::Position);
}

const Picture* Image::picture() const {
  return findPicture(row().options.picture);
}

Memo::Memo(Form& owner, const Row& row, Control* parent)
    : Control(owner, row, parent), readOnly_(row.options.readOnly) {}

std::vector<std::string> Memo::lines() const {
  std::vector<std::string> out;
  const std::string& text = caption();
  std::size_t start = 0;
  // The test is <= so that a trailing newline still yields a last empty line: "a\n" gives "a" and
  // "". An empty text gives one empty line.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      out.push_back(text.substr(start));
      break;
    }
    out.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

void Memo::setReadOnly(bool readOnly) {
  readOnly_ = readOnly;
}

}  // namespace forms
