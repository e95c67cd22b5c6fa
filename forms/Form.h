// SPDX-License-Identifier: GPL-3.0-or-later
// A window built from its layout. Units derive from Form, look their controls
// up by name once, and bind their handlers; the backend realizes the window.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "forms/Component.h"
#include "forms/Controls.h"
#include "forms/Layout.h"
#include "forms/NonVisual.h"

namespace forms {

class FormPeer;

enum class FormProperty { Caption, Visible, Bounds, Enabled, Cursor };

class Form {
 public:
  explicit Form(const FormLayout& layout);
  virtual ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  const std::string& name() const { return name_; }
  const FormLayout& layout() const { return layout_; }

  // --- components, in creation (row) order ---
  const std::vector<Component*>& components() const { return order_; }
  Component* find(std::string_view name) const;
  template <class T>
  T* get(std::string_view name) const {
    auto* found = dynamic_cast<T*>(find(name));
    if (!found)
      throw std::logic_error("layout has no such component: " + std::string(name));
    return found;
  }
  // Controls whose parent is `parent` (nullptr: the form), in creation order.
  std::vector<Control*> children(const Control* parent) const;
  PopupMenu* popupMenu() const { return popupMenu_; }

  // --- window properties ---
  const std::string& caption() const { return caption_; }
  void setCaption(const std::string& caption);
  int clientWidth() const { return clientWidth_; }
  int clientHeight() const { return clientHeight_; }
  // Outer height, title bar and frame included, in layout pixels.
  int height() const;
  void setHeight(int outerHeight);
  // Outer rectangle on the screen, in screen pixels (the size scaled).
  Rect windowRect() const;
  // Moves the outer top-left corner, size kept.
  void moveTo(int left, int top);
  Point clientToScreen(Point client) const;
  Cursor cursor() const { return cursor_; }
  void setCursor(Cursor cursor);
  bool visible() const { return visible_; }
  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool stayOnTop() const { return layout_.stayOnTop; }
  bool showHint() const { return showHint_; }
  void setShowHint(bool showHint) { showHint_ = showHint; }
  Font font() const { return fontFrom(layout_.font); }
  WindowHandle handle() const;
  FormPeer* peer() const { return peer_.get(); }

  // --- showing and closing ---
  void show();
  void hide();
  // Runs a modal loop until the modal result is set and the close query
  // allows it; other forms are disabled meanwhile.
  ModalResult showModal();
  bool isModal() const { return modal_; }
  ModalResult modalResult() const { return modalResult_; }
  void setModalResult(ModalResult result) { modalResult_ = result; }
  // As the close box: close query, then OnClose; the main form's close ends
  // the program.
  void close();

  // --- events ---
  std::function<void()> OnCreate;
  std::function<void()> OnShow;
  std::function<void(CloseAction&)> OnClose;
  std::function<void(bool&)> OnCloseQuery;
  std::function<void()> OnDestroy;
  std::function<void()> OnClick;
  std::function<void(char&)> OnKeyPress;
  // One handler per message number, given once: a second one for the same
  // number throws std::logic_error (numbers of the application's own range
  // come from platform/ApplicationMessages.h).
  void onMessage(std::uint32_t msg, std::function<void(const Message&)> handler);

  // --- what backends and the application call ---
  void realize();     // creates the peer; Application calls it
  void created();     // runs OnCreate
  void destroying();  // runs OnDestroy once
  void dispatchMessage(const Message& message);
  void userRequestClose();
  void userClick();
  void userRightClick(Point screen);
  // A key typed on the window itself (not consumed by a control): Return
  // presses the default button, Escape the cancel button, characters go to
  // OnKeyPress.
  void userReturn();
  void userEscape();
  void userKeyPress(char key);
  // The peer moved the window (the user dragged it or the manager placed it).
  void peerMoved(int left, int top) {
    left_ = left;
    top_ = top;
  }
  int left() const { return left_; }
  int top() const { return top_; }
  bool shownBefore() const { return shownBefore_; }

  void componentChanged(Control& control, Property property);

 private:
  void build();
  void notify(FormProperty property);
  bool closeQuery();

  const FormLayout& layout_;
  std::string name_;
  std::vector<std::unique_ptr<Component>> owned_;
  std::vector<Component*> order_;
  std::map<std::string, Component*, std::less<>> byName_;
  PopupMenu* popupMenu_ = nullptr;
  std::map<std::uint32_t, std::function<void(const Message&)>> messageHandlers_;
  std::unique_ptr<FormPeer> peer_;

  std::string caption_;
  int clientWidth_;
  int clientHeight_;
  int left_;
  int top_;
  Cursor cursor_ = Cursor::Default;
  bool visible_ = false;
  bool enabled_ = true;
  bool showHint_;
  bool modal_ = false;
  bool shownBefore_ = false;
  bool destroyed_ = false;
  ModalResult modalResult_ = ModalResult::None;
};

}  // namespace forms
