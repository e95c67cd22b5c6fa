// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/Form.h"

#include "forms/Application.h"
#include "forms/Backend.h"
#include "forms/Deliver.h"

namespace forms {

namespace {

// Builds a window from its layout rows and runs its life from creation to closing. Components are
// made in row order, each row's parent before it, and are then owned by the form. Setters update
// the model and notify the peer, which exists only after realize(); until then changes stay in the
// model and geometry is worked out with a frame of zero. A modal form runs its own loop, which
// ends through modalResult_, the close query and OnClose, while close() on such a form merely sets
// that result.
std::unique_ptr<Component> makeComponent(Form& form, const Row& row, Component* parent) {
  auto* parentControl = dynamic_cast<Control*>(parent);
  switch (row.kind) {
    case Kind::SpeedButton:
      return std::make_unique<SpeedButton>(form, row, parentControl);
    case Kind::BitButton:
      return std::make_unique<BitButton>(form, row, parentControl);
    case Kind::CheckBox:
      return std::make_unique<CheckBox>(form, row, parentControl);
    case Kind::GroupBox:
      return std::make_unique<GroupBox>(form, row, parentControl);
    case Kind::Panel:
      return std::make_unique<Panel>(form, row, parentControl);
    case Kind::Bevel:
      return std::make_unique<Bevel>(form, row, parentControl);
    case Kind::Label:
      return std::make_unique<Label>(form, row, parentControl);
    case Kind::Edit:
      return std::make_unique<Edit>(form, row, parentControl);
    case Kind::SpinEdit:
      return std::make_unique<SpinEdit>(form, row, parentControl);
    case Kind::ComboBox:
      return std::make_unique<ComboBox>(form, row, parentControl);
    case Kind::TrackBar:
      return std::make_unique<TrackBar>(form, row, parentControl);
    case Kind::ProgressBar:
      return std::make_unique<ProgressBar>(form, row, parentControl);
    case Kind::Image:
      return std::make_unique<Image>(form, row, parentControl);
    case Kind::Memo:
      return std::make_unique<Memo>(form, row, parentControl);
    case Kind::Timer:
      return std::make_unique<Timer>(form, row);
    case Kind::PopupMenu:
      return std::make_unique<PopupMenu>(form, row);
    case Kind::MenuItem:
      // The cast gives null when the parent is a PopupMenu; build() then attaches the item to that
      // menu.
      return std::make_unique<MenuItem>(form, row, dynamic_cast<MenuItem*>(parent));
    case Kind::OpenDialog:
      return std::make_unique<OpenDialog>(form, row);
  }
  throw std::logic_error("unknown component kind in " + std::string(row.name));
}

}  // namespace

// The layout is kept by reference and its rows are read through it later, so both must outlive the
// form. No peer is made here; realize() does that.
Form::Form(const FormLayout& layout)
    : layout_(layout),
      name_(layout.name),
      caption_(layout.caption),
      clientWidth_(layout.clientWidth),
      clientHeight_(layout.clientHeight),
      left_(layout.left),
      top_(layout.top),
      showHint_(layout.showHint) {
  build();
}

Form::~Form() {
  // OnDestroy ran already (Application::destroyForms): the derived form is
  // gone by now.
  destroyed_ = true;
  // The peer goes first, while the components it reads still exist. With it gone, a change
  // reported while the components are being destroyed goes nowhere.
  peer_.reset();
  owned_.clear();
}

void Form::build() {
  for (const Row& row : layout_.rows) {
    Component* parent = nullptr;
    if (!row.parent.empty()) {
      // Only rows already built can be found, so a parent must stand above its children in the
      // table.
      parent = find(row.parent);
      if (!parent)
        throw std::logic_error("parent not yet created: " + std::string(row.parent));
    }
    auto component = makeComponent(*this, row, parent);
    Component* raw = component.get();
    if (auto* item = dynamic_cast<MenuItem*>(raw)) {
      if (auto* menu = dynamic_cast<PopupMenu*>(parent))
        menu->addChild(item);
      else if (auto* parentItem = dynamic_cast<MenuItem*>(parent))
        parentItem->addChild(item);
    }
    // Names must be unique because find() can return only one component for each.
    if (!byName_.emplace(raw->name(), raw).second)
      throw std::logic_error("duplicate component name: " + raw->name());
    order_.push_back(raw);
    owned_.push_back(std::move(component));
  }
  // Looked up after the loop, so the menu's row may stand anywhere in the table. get() throws if
  // the name is missing or belongs to another kind of component.
  if (!layout_.popupMenu.empty()) popupMenu_ = get<PopupMenu>(layout_.popupMenu);
}

Component* Form::find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

std::vector<Control*> Form::children(const Control* parent) const {
  std::vector<Control*> out;
  for (Component* c : order_)
    if (auto* control = dynamic_cast<Control*>(c); control && control->parent() == parent)
      out.push_back(control);
  return out;
}

void Form::realize() {
  peer_ = app().backend().createPeer(*this);
}

void Form::created() {
  if (OnCreate) OnCreate();
}

void Form::destroying() {
  if (destroyed_) return;
  // Set before the handler runs, so a nested call from OnDestroy does not run it again.
  destroyed_ = true;
  if (OnDestroy) OnDestroy();
}

void Form::notify(FormProperty property) {
  if (peer_) peer_->formChanged(property);
}

void Form::componentChanged(Control& control, Property property) {
  if (peer_) peer_->controlChanged(control, property);
}

WindowHandle Form::handle() const {
  return peer_ ? peer_->handle() : 0;
}

void Form::setCaption(const std::string& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  notify(FormProperty::Caption);
}

int Form::height() const {
  FrameExtents frame = peer_ ? peer_->frameExtents() : FrameExtents{};
  return clientHeight_ + frame.top + frame.bottom;
}

// The frame is taken off to get the client height: with 25 pixels on top and 5 below, an outer
// height of 300 leaves 270. A height smaller than the frame gives a client height of 0.
void Form::setHeight(int outerHeight) {
  FrameExtents frame = peer_ ? peer_->frameExtents() : FrameExtents{};
  int client = outerHeight - frame.top - frame.bottom;
  if (client < 0) client = 0;
  if (client == clientHeight_) return;
  clientHeight_ = client;
  notify(FormProperty::Bounds);
}

Rect Form::windowRect() const {
  if (peer_) return peer_->outerRect();
  FrameExtents frame;
  return Rect{left_, top_, left_ + frame.left + clientWidth_ + frame.right,
              top_ + frame.top + clientHeight_ + frame.bottom};
}

void Form::moveTo(int left, int top) {
  if (left == left_ && top == top_) return;
  left_ = left;
  top_ = top;
  notify(FormProperty::Bounds);
}

Point Form::clientToScreen(Point client) const {
  if (peer_) return peer_->clientToScreen(client);
  return Point{left_ + client.x, top_ + client.y};
}

void Form::setCursor(Cursor cursor) {
  if (cursor == cursor_) return;
  cursor_ = cursor;
  notify(FormProperty::Cursor);
}

void Form::setEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  notify(FormProperty::Enabled);
}

void Form::show() {
  // Centring happens on the first show only, so later ones keep the place the window was moved to.
  // A 400 by 300 window on a 1920 by 1080 screen at the origin goes to 760, 390; an empty screen
  // rectangle leaves the designed position.
  if (!shownBefore_ && layout_.placement == Placement::ScreenCenterFirstShow) {
    const Rect screen = app().backend().screenRect();
    const Rect r = windowRect();
    if (screen.width() > 0 && screen.height() > 0)
      moveTo(screen.left + (screen.width() - r.width()) / 2,
             screen.top + (screen.height() - r.height()) / 2);
  }
  shownBefore_ = true;
  if (visible_) {
    notify(FormProperty::Visible);  // shown again: the peer brings it to the front
    return;
  }
  // OnShow runs before the peer is told, so what the handler sets up is in the model when the
  // window appears. visible() is still false during the handler.
  if (OnShow) OnShow();
  visible_ = true;
  notify(FormProperty::Visible);
}

void Form::hide() {
  if (!visible_) return;
  visible_ = false;
  notify(FormProperty::Visible);
}

bool Form::closeQuery() {
  bool canClose = true;
  if (OnCloseQuery) OnCloseQuery(canClose);
  return canClose;
}

ModalResult Form::showModal() {
  Application& application = app();
  application.enterModal(*this);
  modal_ = true;
  // Cleared before show(), so a result left from an earlier run cannot end this one, while a
  // result set by OnShow ends the loop before it waits.
  modalResult_ = ModalResult::None;
  show();
  application.backend().modalShown(*this);
  ModalResult result = ModalResult::None;
  while (true) {
    // Ending the program counts as Cancel, so the close query and OnClose still run.
    if (application.terminated() && modalResult_ == ModalResult::None)
      modalResult_ = ModalResult::Cancel;
    if (modalResult_ != ModalResult::None) {
      if (closeQuery()) {
        CloseAction action = CloseAction::Hide;
        if (OnClose) OnClose(action);
        if (action != CloseAction::None) {
          result = modalResult_;
          break;
        }
      }
      // The close was refused, so the result is cleared and the loop waits for a new one. When the
      // program is ending, a refusal cannot hold the loop, and the caller gets None.
      modalResult_ = ModalResult::None;
      if (application.terminated()) break;
    }
    application.waitAndProcess(kWaitForever);
  }
  hide();
  modal_ = false;
  application.leaveModal(*this);
  return result;
}

void Form::close() {
  // Only the result is set here; showModal runs the close query and OnClose when it sees it, so
  // they do not run twice for one close.
  if (modal_) {
    modalResult_ = ModalResult::Cancel;
    return;
  }
  if (!closeQuery()) return;
  bool isMain = app().mainForm() == this;
  CloseAction action = isMain ? CloseAction::Free : CloseAction::Hide;
  // The handler may replace the action. None keeps the window open; with any other value the main
  // form ends the program and other forms are hidden.
  if (OnClose) OnClose(action);
  if (action == CloseAction::None) return;
  if (isMain)
    app().terminate();
  else
    hide();
}

void Form::onMessage(std::uint32_t msg, std::function<void(const Message&)> handler) {
  // A second handler would silently take the first one's messages.
  if (!messageHandlers_.emplace(msg, std::move(handler)).second)
    throw std::logic_error("message " + std::to_string(msg) +
                           " already has a handler on " + name());
}

// Messages without a handler are ignored. The handler runs without deliver(), so its exceptions
// reach the caller.
void Form::dispatchMessage(const Message& message) {
  auto it = messageHandlers_.find(message.msg);
  if (it != messageHandlers_.end() && it->second) it->second(message);
}

void Form::userClick() {
  if (OnClick && enabled_) deliver([this] { OnClick(); });
}

void Form::userRightClick(Point screen) {
  if (popupMenu_ && enabled_) deliver([&] { popupMenu_->popup(screen); });
}

// The first default button in creation order takes the key. If it is disabled or hidden,
// userClick() does nothing and no later button is tried.
void Form::userReturn() {
  for (Component* c : order_)
    if (auto* button = dynamic_cast<BitButton*>(c); button && button->isDefault()) {
      button->userClick();
      return;
    }
}

void Form::userEscape() {
  for (Component* c : order_)
    if (auto* button = dynamic_cast<BitButton*>(c); button && button->isCancel()) {
      button->userClick();
      return;
    }
}

void Form::userKeyPress(char key) {
  if (OnKeyPress) deliver([&] { OnKeyPress(key); });
}

// If the close query or OnClose throws on a form that is not modal, the failure is shown and the
// window stays open, since close() is left before it hides or terminates.
void Form::userRequestClose() {
  deliver([this] { close(); });
}

}  // namespace forms
