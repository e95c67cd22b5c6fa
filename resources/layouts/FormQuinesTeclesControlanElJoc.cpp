// SPDX-License-Identifier: GPL-3.0-or-later
// The key assignment dialog: action key, movement keys, the two options and
// the target window's title.
#include "resources/layouts/Layouts.h"

namespace layouts {

using namespace forms;

namespace {

// clang-format off
constexpr Row kRows[] = {
    {"GroupBox1",             Kind::GroupBox,  "",          8,   16,  137, 121, "&Tecla per l'acci\u00f3"},
    {"CheckBoxShift",         Kind::CheckBox,  "GroupBox1", 16,  48,  81,  17,  "&Shift"},
    {"CheckBoxEspai",         Kind::CheckBox,  "GroupBox1", 16,  72,  81,  17,  "Es&pai"},
    {"CheckBoxReturn",        Kind::CheckBox,  "GroupBox1", 16,  96,  81,  17,  "&Return"},
    {"GroupBox2",             Kind::GroupBox,  "",          184, 16,  137, 121, "Tecles de &moviment"},
    {"CheckBoxEsquerra",      Kind::CheckBox,  "GroupBox2", 16,  24,  97,  17,  "&Esquerra"},
    {"CheckBoxDreta",         Kind::CheckBox,  "GroupBox2", 16,  48,  97,  17,  "&Dreta"},
    {"CheckBoxPuja",          Kind::CheckBox,  "GroupBox2", 16,  72,  97,  17,  "&Puja"},
    {"CheckBoxBaixa",         Kind::CheckBox,  "GroupBox2", 16,  96,  97,  17,  "&Baixa"},
    {"Panel1",                Kind::Panel,     "",          8,   152, 313, 121, "",                                                                               {.bevelInner = BevelCut::Raised, .bevelOuter = BevelCut::Lowered}},
    {"Label1",                Kind::Label,     "Panel1",    8,   48,  233, 25,  "Nom de la finestra a la qual s'enviaran les tecles. Doble clic per actualitzar", {.wordWrap = true}},
    {"ComboBoxTitolFinestra", Kind::ComboBox,  "Panel1",    8,   84,  297, 21,  "",                                                                               {.hint = "Nom de la finestra a la qual s'enviaran les tecles. Doble clic per " "actualitzar", .showHint = true}},
    {"CheckBoxBotoPara",      Kind::CheckBox,  "Panel1",    16,  16,  177, 17,  "Bot\u00f3 para (&no s'a&llibera la tecla)",                                      {.checked = true}},
    {"CheckBoxParaEscaneig",  Kind::CheckBox,  "Panel1",    192, 16,  97,  17,  "Pausar escanei&g"},
    {"BitBtn2",               Kind::BitButton, "",          29,  288, 89,  33,  "D'&acord",                                                                       {.buttonKind = ButtonKind::OK, .modalResult = ModalResult::OK, .isDefault = true}},
    {"BitBtn1",               Kind::BitButton, "",          213, 288, 89,  33,  "&Cancel.lar",                                                                    {.buttonKind = ButtonKind::Cancel, .modalResult = ModalResult::Cancel, .isCancel = true}},
};
// clang-format on

}  // namespace

// The extern declaration in Layouts.h gives this const object external linkage; without that
// include it would be private to this file and other units could not link to it. The designated
// initialisers must stay in the order FormLayout declares its members. The client size has to
// enclose kRows: the second group box and the panel both end at 321 (184 + 137, 8 + 313), 10 short
// of the width 331, and the buttons end at 288 + 33 = 321, 13 short of the height 334. Both
// buttons stand 29 from their side (331 - 213 - 89 = 29), so a new width means moving BitBtn1 too.
// Positions of rows naming a parent count from that parent, which is listed before them.
const FormLayout FormQuinesTeclesControlanElJoc{
    .name = "FormQuinesTeclesControlanElJoc",
    .caption = "Quines tecles controlen el joc?",
    .clientWidth = 331,
    .clientHeight = 334,
    .border = Border::Dialog,
    .placement = Placement::ScreenCenterFirstShow,
    .font = {"MS Sans Serif", 11, false, clWindowText},
    .rows = kRows,
};

}  // namespace layouts
