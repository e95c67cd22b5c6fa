// SPDX-License-Identifier: GPL-3.0-or-later
#include "LayoutPoint.h"

#include <stdexcept>

#include "forms/Layout.h"
#include "forms/SizeScale.h"
#include "resources/layouts/Layouts.h"
#include "resources/layouts/ScanPoint.h"

namespace e2e {
namespace {

// Turns a control's name into client coordinates: its row is found in the form's layout, the
// offsets of its ancestors are added, and the edges are scaled before the centre is taken. Names
// are matched exactly and the first match wins; a lookup without a match gives null.
const forms::Row* rowOf(const forms::FormLayout& layout, std::string_view name) {
  for (const forms::Row& row : layout.rows)
    if (row.name == name) return &row;
  return nullptr;
}

}  // namespace

ClientRect controlRectInClient(const forms::FormLayout& layout,
                               const std::string& control) {
  const forms::Row* row = rowOf(layout, control);
  if (!row)
    throw std::invalid_argument("no control " + control + " in " +
                                std::string(layout.name));
  ClientRect rect{row->left, row->top, row->left + row->width, row->top + row->height};
  // Climbs until a parent name matches no row. A control at left 10, in a group at 20, in a panel
  // at 100, ends up at 130.
  for (const forms::Row* parent = rowOf(layout, row->parent); parent;
       parent = rowOf(layout, parent->parent)) {
    rect.left += parent->left;
    rect.right += parent->left;
    rect.top += parent->top;
    rect.bottom += parent->top;
  }
  return rect;
}

ClientPoint controlCentreInClient(const forms::FormLayout& layout,
                                  const std::string& control, int percent) {
  const ClientRect rect = controlRectInClient(layout, control);
  // The edges are scaled first and the size taken from their difference, so the centre lies
  // between the scaled edges whatever the rounding.
  const int left = forms::scaledBy(rect.left, percent),
            top = forms::scaledBy(rect.top, percent);
  const int width = forms::scaledBy(rect.right, percent) - left,
            height = forms::scaledBy(rect.bottom, percent) - top;
  return ClientPoint{left + width / 2, top + height / 2};
}

ClientPoint scanPointInClient(int item) {
  const layouts::ScanPoint point = layouts::scanPoint(item);
  return {point.x, point.y};
}

const forms::FormLayout* layoutNamed(const std::string& form) {
  for (const forms::FormLayout* layout :
       {&layouts::FormPrincipal, &layouts::FormQuinesTeclesControlanElJoc,
        &layouts::FormNivellEntradaDAudio, &layouts::AboutBox, &layouts::FormOpcions})
    if (layout->name == form) return layout;
  return nullptr;
}

}  // namespace e2e
