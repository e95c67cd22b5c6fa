// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt realization of one form: a top-level window and one widget per
// control, kept in step with the form's model.
#pragma once

#include <map>
#include <memory>

#include "forms/Backend.h"
#include "forms/Form.h"
#include "forms/qt/FocusKeeper.h"
#include "forms/qt/FormWindow.h"

namespace forms::qt {

class QtFormPeer : public FormPeer {
 public:
  explicit QtFormPeer(Form& form);
  ~QtFormPeer() override;

  WindowHandle handle() const override;
  void formChanged(FormProperty property) override;
  void controlChanged(Control& control, Property property) override;
  FrameExtents frameExtents() const override;
  Point clientToScreen(Point client) const override;
  Rect outerRect() const override;

  FormWindow* window() const { return window_.get(); }
  QWidget* widgetOf(const Control& control) const;

 private:
  void buildControls();
  void orderTabs();
  void placeWindow();

  Form& form_;
  std::unique_ptr<FormWindow> window_;
  std::map<const Control*, QWidget*> widgets_;
  std::unique_ptr<FocusKeeper> focusKeeper_;
};

}  // namespace forms::qt
