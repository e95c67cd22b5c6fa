// SPDX-License-Identifier: GPL-3.0-or-later
// The control kinds the windows use.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "forms/Component.h"

namespace forms {

// A raised button with a caption over a picture; the scan colours its caption.
// A lit speed button drawn in two colours of strong contrast: the face in
// `back`, the caption in `fore`, and a frame `width` pixels wide along the
// edge, its outer third in `edge` (whichever of the two is darker) so that
// the frame stands out from any light surroundings too. Width 0: the usual
// face.
struct ButtonFrame {
  int width = 0;
  Color fore = clBlack;
  Color back = clBlack;
  Color edge = clBlack;
  bool operator==(const ButtonFrame&) const = default;
};

// The light colour of a frame's pair: the one its dark edge is not.
inline Color lighterOf(const ButtonFrame& frame) {
  return frame.edge == frame.fore ? frame.back : frame.fore;
}

class SpeedButton : public Control {
 public:
  using Control::Control;
  const Picture* picture() const;
  const ButtonFrame& frame() const { return frame_; }
  void setFrame(const ButtonFrame& frame);
  // The one the scan highlights now, whatever its look: assistive
  // technology hears of it as the button that has the user's attention.
  bool lit() const { return lit_; }
  void setLit(bool lit);
  // Mouse button pressed or released over the button (any mouse button).
  std::function<void(MouseButton)> OnMouseDown;
  std::function<void(MouseButton)> OnMouseUp;
  void userMouseDown(MouseButton button);
  void userMouseUp(MouseButton button);

 private:
  ButtonFrame frame_;
  bool lit_ = false;
};

// A push button with a picture; OK and Cancel kinds close a modal form.
class BitButton : public Control {
 public:
  using Control::Control;
  ModalResult modalResult() const { return row().options.modalResult; }
  bool isDefault() const { return row().options.isDefault; }
  bool isCancel() const { return row().options.isCancel; }
  ButtonKind buttonKind() const { return row().options.buttonKind; }

 protected:
  void doClick() override;  // sets the form's modal result, then OnClick
};

// OnClick runs whenever the state changes, whether the user clicked or the
// program set it; setting the state it already has runs nothing.
class CheckBox : public Control {
 public:
  CheckBox(Form& owner, const Row& row, Control* parent);
  bool checked() const { return checked_; }
  void setChecked(bool checked);

 protected:
  void doClick() override;  // toggles

 private:
  bool checked_;
};

class GroupBox : public Control {
 public:
  using Control::Control;
};

class Panel : public Control {
 public:
  using Control::Control;
  BevelCut bevelInner() const { return row().options.bevelInner; }
  BevelCut bevelOuter() const { return row().options.bevelOuter; }
};

class Bevel : public Control {
 public:
  using Control::Control;
  BevelCut style() const { return row().options.bevelOuter; }
};

class Label : public Control {
 public:
  using Control::Control;
  Alignment alignment() const { return row().options.alignment; }
  bool centerVertically() const { return row().options.centerVertically; }
  bool wordWrap() const { return row().options.wordWrap; }
};

// One-line edit field; caption() is its text.
class Edit : public Control {
 public:
  using Control::Control;
  const std::string& text() const { return caption(); }
  void setText(const std::string& text);
  std::function<void()> OnChange;
  std::function<void()> OnExit;
  void userSetText(const std::string& text);  // typing: text then OnChange
  virtual void userExit();                    // focus left the field
};

// Numeric field with up and down arrows. Its value is what its text reads as;
// a text that is not a whole number reads as the minimum. On losing the focus
// it brings its value back between minimum and maximum.
class SpinEdit : public Edit {
 public:
  SpinEdit(Form& owner, const Row& row, Control* parent);
  int value() const;
  void setValue(int value);
  int minValue() const { return row().options.min; }
  int maxValue() const { return row().options.max; }
  void userStep(int delta);  // the arrows
  void userExit() override;
};

// Editable drop-down list of texts, unsorted.
class ComboBox : public Control {
 public:
  using Control::Control;
  const std::string& text() const { return caption(); }
  void setText(const std::string& text);
  const std::vector<std::string>& items() const { return items_; }
  void clearItems();
  void addItem(const std::string& item);
  void clear();  // list and text
  std::function<void()> OnDblClick;
  void userSetText(const std::string& text);
  void userSelect(int index);
  void userDblClick();

 private:
  std::vector<std::string> items_;
};

class TrackBar : public Control {
 public:
  TrackBar(Form& owner, const Row& row, Control* parent);
  int position() const { return position_; }
  void setPosition(int position);  // clamped to the range; OnChange when it changes
  int minValue() const { return row().options.min; }
  int maxValue() const { return row().options.max; }
  int frequency() const { return row().options.frequency; }
  std::function<void()> OnChange;
  void userSetPosition(int position);

 private:
  int position_;
};

class ProgressBar : public Control {
 public:
  ProgressBar(Form& owner, const Row& row, Control* parent);
  int position() const { return position_; }
  void setPosition(int position);  // clamped to the range
  int minValue() const { return row().options.min; }
  int maxValue() const { return row().options.max; }

 private:
  int position_;
};

class Image : public Control {
 public:
  using Control::Control;
  const Picture* picture() const;
  bool center() const { return row().options.center; }
};

// Multi-line text; caption() holds the lines joined with "\n".
class Memo : public Control {
 public:
  Memo(Form& owner, const Row& row, Control* parent);
  std::vector<std::string> lines() const;
  bool readOnly() const { return readOnly_; }
  void setReadOnly(bool readOnly);
  Color color() const { return row().options.color; }

 private:
  bool readOnly_;
};

}  // namespace forms
