// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/qt/ControlWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>

#include "forms/AccessibleText.h"
#include "forms/Form.h"
#include "forms/qt/PaintedWidgets.h"
#include "forms/qt/QtConversions.h"
#include "forms/qt/QtScale.h"

namespace forms::qt {
namespace {

// Focus that moves to another control of the same window; a window that
// loses the activation, or a menu that opens, is no exit from the field.
bool leavesForAnotherControl(const QFocusEvent* event) {
  // Builds the Qt widget for a form control and carries changes both ways between them.
  // createControlWidget() chooses the widget class by the control's kind, sets the traits fixed at
  // creation and then pushes the starting state through applyProperty(), which also serves single
  // property changes. User input travels back from Qt signals and events to the control's user
  // functions. Setting a widget from code can raise the same signals, so user-only signals,
  // QSignalBlocker or a flag keep such updates from returning as input. The casts rely on each
  // kind keeping the widget class makeWidget() gave it.
  return event->reason() != Qt::ActiveWindowFocusReason &&
         event->reason() != Qt::PopupFocusReason;
}

// A Windows check box toggles on a click anywhere in its rectangle, not
// only on the box and the caption's text.
class CheckBoxWidget : public QCheckBox {
 public:
  using QCheckBox::QCheckBox;

 protected:
  // Qt asks this for mouse positions in the widget's own coordinates, the same ones rect() uses.
  bool hitButton(const QPoint& position) const override {
    return rect().contains(position);
  }
};

class EditWidget : public QLineEdit {
 public:
  EditWidget(Edit& edit, QWidget* parent) : QLineEdit(parent), edit_(edit) {
    // textEdited is raised for the user's edits only, so a setText() from applyCaption() does not
    // come back as typing.
    connect(this, &QLineEdit::textEdited, this,
            [this](const QString& text) { edit_.userSetText(fromQt(text)); });
  }

 protected:
  void focusOutEvent(QFocusEvent* event) override {
    // The base class finishes its own focus handling first, because the exit handler may change
    // the field's text.
    QLineEdit::focusOutEvent(event);
    if (leavesForAnotherControl(event)) edit_.userExit();
  }

 private:
  Edit& edit_;
};

class SpinEditWidget : public QSpinBox {
 public:
  SpinEditWidget(SpinEdit& spin, QWidget* parent) : QSpinBox(parent), spin_(spin) {
    // Setting the range can move the value and so change the text; it happens before the
    // connection exists, so the control does not take it for typing.
    setRange(spin.minValue(), spin.maxValue());
    setKeyboardTracking(true);
    // Every keystroke and every arrow step is a change of the text.
    connect(this, &QSpinBox::textChanged, this, [this](const QString& text) {
      if (!syncing_) spin_.userSetText(fromQt(text));
    });
  }
  void showValue() {
    // textChanged is also raised by setValue(), unlike QLineEdit's textEdited, so the flag marks
    // changes that come from the control itself.
    syncing_ = true;
    setValue(spin_.value());
    syncing_ = false;
  }

 protected:
  void focusOutEvent(QFocusEvent* event) override {
    QSpinBox::focusOutEvent(event);
    if (leavesForAnotherControl(event)) spin_.userExit();
  }

 private:
  SpinEdit& spin_;
  bool syncing_ = false;
};

class ComboWidget : public QComboBox {
 public:
  ComboWidget(ComboBox& combo, QWidget* parent) : QComboBox(parent), combo_(combo) {
    // This creates the line edit, so it must come before the lines that use lineEdit().
    setEditable(true);
    // Without this, Return would add the typed text to the widget's list, which would then differ
    // from the control's items.
    setInsertPolicy(QComboBox::NoInsert);
    // Double clicks in the text land on the inner line edit, not on the combo box, so they have to
    // be caught by a filter.
    lineEdit()->installEventFilter(this);
    connect(lineEdit(), &QLineEdit::textEdited, this,
            [this](const QString& text) { combo_.userSetText(fromQt(text)); });
    // activated is raised only by the user's choice, also when the current item is chosen again;
    // filling the list does not raise it.
    connect(this, &QComboBox::activated, this,
            [this](int index) { combo_.userSelect(index); });
  }
  void showItems() {
    // Clearing and filling change the current index, and the first item added to an empty list
    // becomes the current one. The signals are held back meanwhile, and the control's own text is
    // put back at the end.
    QSignalBlocker block(this);
    clear();
    for (const std::string& item : combo_.items()) addItem(toQt(item));
    setEditText(toQt(combo_.text()));
  }
  void showText() {
    // Setting an equal text would still move the caret, which matters when the user's own typing
    // leads back here.
    if (currentText() == toQt(combo_.text())) return;
    QSignalBlocker block(this);
    setEditText(toQt(combo_.text()));
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonDblClick) {
      combo_.userDblClick();
      // Swallowed, so the line edit does not select the word under the mouse as well.
      return true;
    }
    return QComboBox::eventFilter(watched, event);
  }

 private:
  ComboBox& combo_;
};

// The parent owns the new widget. The connections capture the control by reference, so it must
// outlive the widget's signals; they end with the widget, which is their context object. Kinds
// without a widget give nullptr.
QWidget* makeWidget(Control& control, QWidget* parent) {
  switch (control.kind()) {
    case Kind::SpeedButton:
      return new SpeedButtonWidget(static_cast<SpeedButton&>(control), parent);
    case Kind::BitButton: {
      auto* button = new QPushButton(parent);
      // Return presses the focused button, as on Windows; elsewhere the form
      // presses its default button.
      button->setAutoDefault(true);
      QObject::connect(button, &QPushButton::clicked, button,
                       [&control] { control.userClick(); });
      return button;
    }
    case Kind::CheckBox: {
      auto* box = new CheckBoxWidget(parent);
      // Qt has already toggled the box when clicked arrives. The control decides the real state in
      // userClick(), and the box is then set to match it, whatever Qt had made of the click.
      QObject::connect(box, &QCheckBox::clicked, box, [&control, box] {
        control.userClick();
        QSignalBlocker block(box);
        box->setChecked(static_cast<CheckBox&>(control).checked());
      });
      return box;
    }
    case Kind::GroupBox:
      return new QGroupBox(parent);
    case Kind::Panel:
      return new PanelWidget(static_cast<Panel&>(control), parent);
    case Kind::Bevel:
      return new BevelWidget(static_cast<Bevel&>(control), parent);
    case Kind::Label: {
      auto* label = new Clickable<QLabel>(control, parent);
      // Keeps a caption that happens to look like markup from being rendered as rich text.
      label->setTextFormat(Qt::PlainText);
      return label;
    }
    case Kind::Edit:
      return new EditWidget(static_cast<Edit&>(control), parent);
    case Kind::SpinEdit:
      return new SpinEditWidget(static_cast<SpinEdit&>(control), parent);
    case Kind::ComboBox:
      return new ComboWidget(static_cast<ComboBox&>(control), parent);
    case Kind::TrackBar: {
      auto& track = static_cast<TrackBar&>(control);
      auto* slider = new QSlider(Qt::Horizontal, parent);
      slider->setTickPosition(QSlider::TicksAbove);
      // valueChanged is raised by changes from code too, so applyRange() and applyPosition() block
      // the slider's signals while they set it.
      QObject::connect(slider, &QSlider::valueChanged, slider,
                       [&track](int value) { track.userSetPosition(value); });
      return slider;
    }
    case Kind::ProgressBar: {
      auto* bar = new QProgressBar(parent);
      bar->setTextVisible(false);
      return bar;
    }
    case Kind::Image:
      return new Clickable<QLabel>(control, parent);
    case Kind::Memo: {
      auto* memo = new QPlainTextEdit(parent);
      memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
      return memo;
    }
    default:
      return nullptr;
  }
}

void applyAccessibleName(QWidget* widget, Control& control) {
  widget->setAccessibleName(toQt(accessibleName(control)));
  widget->setAccessibleDescription(toQt(accessibleDescription(control)));
}

void applyCaption(QWidget* widget, Control& control) {
  QString caption = toQt(control.caption());
  applyAccessibleName(widget, control);
  switch (control.kind()) {
    case Kind::SpeedButton:
      widget->update();
      break;
    case Kind::BitButton:
      static_cast<QPushButton*>(widget)->setText(caption);
      break;
    case Kind::CheckBox:
      static_cast<QCheckBox*>(widget)->setText(caption);
      break;
    case Kind::GroupBox:
      static_cast<QGroupBox*>(widget)->setTitle(caption);
      break;
    case Kind::Label:
      // Buttons, check boxes and group boxes read "&" as a shortcut mark themselves, but a QLabel
      // without a buddy would show it.
      static_cast<QLabel*>(widget)->setText(withoutAccelerators(control.caption()));
      break;
    case Kind::Edit:
      // The comparison spares the caret and selection while the user types, since setText() resets
      // both even for an equal text.
      if (static_cast<QLineEdit*>(widget)->text() != caption)
        static_cast<QLineEdit*>(widget)->setText(caption);
      break;
    case Kind::SpinEdit:
      static_cast<SpinEditWidget*>(widget)->showValue();
      break;
    case Kind::ComboBox:
      static_cast<ComboWidget*>(widget)->showText();
      break;
    case Kind::Memo: {
      auto* memo = static_cast<QPlainTextEdit*>(widget);
      // setPlainText() also drops the undo history and moves the caret to the start, so it is
      // called only for a real difference.
      if (memo->toPlainText() != caption) memo->setPlainText(caption);
      break;
    }
    default:
      break;
  }
}

void applyPicture(QWidget* widget, Control& control) {
  if (control.kind() == Kind::SpeedButton) {
    widget->update();
  } else if (control.kind() == Kind::Image) {
    auto& image = static_cast<Image&>(control);
    auto* label = static_cast<QLabel*>(widget);
    const Picture* picture = image.picture();
    // An image without a picture gets an empty pixmap, which clears what was shown before.
    label->setPixmap(picture ? scaled(toQt(*picture)) : QPixmap());
    label->setAlignment(image.center() ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
  } else if (control.kind() == Kind::BitButton) {
    auto& button = static_cast<BitButton&>(control);
    auto* push = static_cast<QPushButton*>(widget);
    // A picture named by the layout wins over the style's standard icon for OK and Cancel. A
    // button with neither keeps the icon it has.
    const Picture* picture = findPicture(button.row().options.picture);
    // The icon's pixmap grows with the window (the room for it is the
    // style's, grown alike).
    if (picture && !picture->empty())
      push->setIcon(QIcon(scaled(toQt(*picture))));
    else if (button.buttonKind() == ButtonKind::OK)
      push->setIcon(push->style()->standardIcon(QStyle::SP_DialogOkButton));
    else if (button.buttonKind() == ButtonKind::Cancel)
      push->setIcon(push->style()->standardIcon(QStyle::SP_DialogCancelButton));
  }
}

void applyFont(QWidget* widget, Control& control) {
  widget->setFont(toQt(control.font()));
  QPalette palette = widget->palette();
  QColor colour = toQt(control.font().color);
  // An invalid colour leaves the widget's present palette alone. Three roles are set because
  // labels draw with WindowText, fields with Text and push buttons with ButtonText.
  if (colour.isValid()) {
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    palette.setColor(QPalette::ButtonText, colour);
  }
  // The memo's background is handled here too, which is why Property::Color leads to this
  // function.
  if (control.kind() == Kind::Memo) {
    QColor background = toQt(static_cast<Memo&>(control).color());
    if (background.isValid()) palette.setColor(QPalette::Base, background);
  }
  widget->setPalette(palette);
  widget->update();
}

void applyRange(QWidget* widget, Control& control) {
  if (control.kind() == Kind::TrackBar) {
    auto& track = static_cast<TrackBar&>(control);
    auto* slider = static_cast<QSlider*>(widget);
    // A narrower range can move the value: a slider at 50 given a maximum of 30 jumps to 30, and
    // without the block that would reach the control as the user's move.
    QSignalBlocker block(slider);
    slider->setRange(track.minValue(), track.maxValue());
    slider->setTickInterval(track.frequency());
    // A frequency of 0 or less would make a useless page step, so 1 is the smallest used.
    slider->setPageStep(track.frequency() > 0 ? track.frequency() : 1);
  } else if (control.kind() == Kind::ProgressBar) {
    auto& progress = static_cast<ProgressBar&>(control);
    static_cast<QProgressBar*>(widget)->setRange(progress.minValue(),
                                                 progress.maxValue());
  } else if (control.kind() == Kind::SpinEdit) {
    auto& spin = static_cast<SpinEdit&>(control);
    static_cast<QSpinBox*>(widget)->setRange(spin.minValue(), spin.maxValue());
  }
}

void applyPosition(QWidget* widget, Control& control) {
  if (control.kind() == Kind::TrackBar) {
    auto* slider = static_cast<QSlider*>(widget);
    QSignalBlocker block(slider);
    slider->setValue(static_cast<TrackBar&>(control).position());
  } else if (control.kind() == Kind::ProgressBar) {
    static_cast<QProgressBar*>(widget)->setValue(
        static_cast<ProgressBar&>(control).position());
  } else if (control.kind() == Kind::SpinEdit) {
    static_cast<SpinEditWidget*>(widget)->showValue();
  }
}

}  // namespace

// The widget must be the one createControlWidget() made for this control, because the branches
// cast by kind. Values are read from the control at the time of the call, so the caller passes
// only which property changed. A property that does not apply to the kind is ignored.
void applyProperty(QWidget* widget, Control& control, Property property) {
  // A memo's read-only flag changes without a notice of its own.
  if (control.kind() == Kind::Memo)
    static_cast<QPlainTextEdit*>(widget)->setReadOnly(
        static_cast<Memo&>(control).readOnly());
  switch (property) {
    case Property::Caption:
    case Property::Lines:
      applyCaption(widget, control);
      break;
    case Property::Enabled:
      widget->setEnabled(control.enabled());
      break;
    case Property::Visible:
      widget->setVisible(control.visible());
      break;
    case Property::Bounds:
      widget->setGeometry(scaled(control.bounds()));
      break;
    case Property::Font:
    case Property::Color:
      applyFont(widget, control);
      break;
    case Property::Checked:
      if (control.kind() == Kind::CheckBox) {
        auto* box = static_cast<QCheckBox*>(widget);
        QSignalBlocker block(box);
        box->setChecked(static_cast<CheckBox&>(control).checked());
      }
      break;
    case Property::Items:
      if (control.kind() == Kind::ComboBox)
        static_cast<ComboWidget*>(widget)->showItems();
      break;
    case Property::Position:
      applyPosition(widget, control);
      break;
    case Property::Range:
      applyRange(widget, control);
      break;
    case Property::Hint: {
      applyAccessibleName(widget, control);
      // Either the control or its form can turn hints on. With both off the tool tip is set to an
      // empty string, which removes an earlier one.
      bool shown = control.showHint() || control.owner().showHint();
      widget->setToolTip(shown ? toQt(control.hint()) : QString());
      break;
    }
    case Property::Picture:
      applyPicture(widget, control);
      break;
    case Property::Lit:
      if (control.kind() == Kind::SpeedButton)
        static_cast<SpeedButtonWidget*>(widget)->showLit();
      break;
    case Property::Cursor:
      // Unsetting lets the widget take its parent's cursor again; setting an arrow would override
      // it.
      if (control.cursor() == Cursor::Default)
        widget->unsetCursor();
      else
        widget->setCursor(toQt(control.cursor()));
      break;
  }
}

// Returns nullptr for a kind that has no widget, so callers must check before using the result.
QWidget* createControlWidget(Control& control, QWidget* parent) {
  QWidget* widget = makeWidget(control, parent);
  if (!widget) return nullptr;
  widget->setObjectName(toQt(control.name()));
  // A right click anywhere, fields included, opens the form's own menu.
  widget->setContextMenuPolicy(Qt::NoContextMenu);
  // Takes the widget out of the Tab order, while a click can still give it the focus.
  if (!control.row().options.tabStop) widget->setFocusPolicy(Qt::ClickFocus);
  if (control.kind() == Kind::Label) {
    auto& label = static_cast<Label&>(control);
    auto* qlabel = static_cast<QLabel*>(widget);
    // Word wrap and alignment are set only here; applyProperty() does not touch them for labels.
    qlabel->setWordWrap(label.wordWrap());
    Qt::Alignment horizontal = label.alignment() == Alignment::Center  ? Qt::AlignHCenter
                               : label.alignment() == Alignment::Right ? Qt::AlignRight
                                                                       : Qt::AlignLeft;
    qlabel->setAlignment(horizontal |
                         (label.centerVertically() ? Qt::AlignVCenter : Qt::AlignTop));
  }
  // Range comes before Caption and Position, since a value set first would be clamped to the
  // widget's default range: 150 in a range of 0 to 200 would end at 99 on a new slider. Visible
  // comes last, so the widget appears with its content and place already set.
  for (Property property :
       {Property::Range, Property::Font, Property::Picture, Property::Caption,
        Property::Items, Property::Checked, Property::Position, Property::Hint,
        Property::Cursor, Property::Enabled, Property::Bounds, Property::Visible})
    applyProperty(widget, control, property);
  return widget;
}

}  // namespace forms::qt
