// SPDX-License-Identifier: GPL-3.0-or-later
#include "LayoutPoint.h"

#include <stdexcept>

#include "forms/Layout.h"
#include "resources/layouts/Layouts.h"

namespace e2e {
namespace {

const forms::Row* rowOf(const forms::FormLayout& layout, std::string_view name) {
  for (const forms::Row& row : layout.rows)
    if (row.name == name) return &row;
  return nullptr;
}

}  // namespace

ClientPoint controlCentreInClient(const forms::FormLayout& layout,
                                  const std::string& control) {
  const forms::Row* row = rowOf(layout, control);
  if (!row)
    throw std::invalid_argument("no control " + control + " in " +
                                std::string(layout.name));
  ClientPoint centre{row->left + row->width / 2, row->top + row->height / 2};
  for (const forms::Row* parent = rowOf(layout, row->parent); parent;
       parent = rowOf(layout, parent->parent)) {
    centre.x += parent->left;
    centre.y += parent->top;
  }
  return centre;
}

const forms::FormLayout* layoutNamed(const std::string& form) {
  for (const forms::FormLayout* layout :
       {&layouts::FormPrincipal, &layouts::FormQuinesTeclesControlanElJoc,
        &layouts::FormNivellEntradaDAudio, &layouts::AboutBox})
    if (layout->name == form) return layout;
  return nullptr;
}

}  // namespace e2e
