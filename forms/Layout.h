// SPDX-License-Identifier: GPL-3.0-or-later
// Window layouts as data. A layout is a table of rows, one per component, in
// creation order; each backend realizes the same table. Rows mirror the
// window tables of the program's documentation: name, kind, parent, left, top,
// width, height, text, then the settings that differ from the defaults.
#pragma once

#include <span>
#include <string_view>

#include "forms/Types.h"

namespace forms {

enum class Kind {
  // visual controls
  SpeedButton,
  BitButton,
  CheckBox,
  GroupBox,
  Panel,
  Bevel,
  Label,
  Edit,
  SpinEdit,
  ComboBox,
  TrackBar,
  ProgressBar,
  Image,
  Memo,
  // components without a place in the window
  Timer,
  PopupMenu,
  MenuItem,
  OpenDialog,
};

enum class BevelCut { None, Lowered, Raised };
enum class Alignment { Left, Center, Right };
enum class ButtonKind { Custom, OK, Cancel };

struct FontSpec {
  std::string_view name = "MS Sans Serif";
  int height = 11;
  bool bold = false;
  Color color = clWindowText;
};

// Settings of one row. Fields are listed in the order designated initializers
// must follow.
struct Options {
  bool disabled = false;
  bool hidden = false;
  bool checked = false;
  std::string_view picture = {};   // name in the picture table (resources/)
  const FontSpec* font = nullptr;  // own font; otherwise the form's
  std::string_view hint = {};
  bool showHint = false;
  bool tabStop = true;
  int tabOrder = -1;  // -1: row order
  int min = 0;
  int max = 0;
  int position = 0;   // track bar and progress bar position, spin edit value
  int frequency = 0;  // track bar tick spacing
  int interval = 0;   // timer interval in ms
  Color color = clDefault;
  Cursor cursor = Cursor::Default;
  Alignment alignment = Alignment::Left;
  bool centerVertically = false;
  bool wordWrap = false;
  BevelCut bevelInner = BevelCut::None;
  BevelCut bevelOuter = BevelCut::None;  // also the style of a Bevel
  ButtonKind buttonKind = ButtonKind::Custom;
  ModalResult modalResult = ModalResult::None;
  bool isDefault = false;  // Return presses it
  bool isCancel = false;   // Escape presses it
  bool readOnly = false;
  bool center = false;           // image: picture centred in the control
  std::string_view filter = {};  // open dialog: "Description|pattern|..."
};

struct Row {
  std::string_view name;
  Kind kind;
  std::string_view parent;  // "" for the form itself; a menu or item for menu items
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  std::string_view text = {};  // caption, text, memo lines ("\n"), dialog title
  Options options = {};
};

enum class Border { Dialog, Sizeable };
enum class Placement { Designed, ScreenCenterFirstShow };

struct FormLayout {
  std::string_view name;
  std::string_view caption;
  int clientWidth = 0;
  int clientHeight = 0;
  int left = 0;
  int top = 0;
  Border border = Border::Dialog;
  bool stayOnTop = false;
  bool captionButtons = true;  // false: no close box either
  Placement placement = Placement::Designed;
  FontSpec font = {};
  std::string_view popupMenu = {};  // context menu component
  bool showHint = true;
  std::span<const Row> rows = {};
};

}  // namespace forms
