// SPDX-License-Identifier: GPL-3.0-or-later
// The options dialog: which switches select (the mouse on the scan buttons,
// a key, a whole device, a gamepad button), the switch filter's times, the
// scan's options and the windows' size.
#include "resources/layouts/Layouts.h"

namespace layouts {

using namespace forms;

namespace {

// clang-format off
constexpr Row kRows[] = {
    {"GroupBoxCommutador",      Kind::GroupBox,  "",                   8,   8,   345, 153, "&Commutador"},
    {"CheckBoxRatoli",          Kind::CheckBox,  "GroupBoxCommutador", 12,  20,  320, 17,  "Clic del &ratol\u00ed sobre els botons", {.checked = true}},
    {"LabelTecla",              Kind::Label,     "GroupBoxCommutador", 12,  48,  80,  17,  "&Tecla:"},
    {"EditTecla",               Kind::Edit,      "GroupBoxCommutador", 96,  46,  130, 21,  ""},
    {"ButtonTriaTecla",         Kind::BitButton, "GroupBoxCommutador", 232, 44,  100, 25,  "Tria la tecla"},
    {"LabelDispositiu",         Kind::Label,     "GroupBoxCommutador", 12,  78,  80,  17,  "&Dispositiu:"},
    {"EditDispositiu",          Kind::Edit,      "GroupBoxCommutador", 96,  76,  130, 21,  ""},
    {"ButtonTriaDispositiu",    Kind::BitButton, "GroupBoxCommutador", 232, 74,  100, 25,  "Tria el dispositiu"},
    {"LabelBoto",               Kind::Label,     "GroupBoxCommutador", 12,  108, 80,  17,  "&Bot\u00f3:"},
    {"EditBoto",                Kind::Edit,      "GroupBoxCommutador", 96,  106, 130, 21,  ""},
    {"ButtonTriaBoto",          Kind::BitButton, "GroupBoxCommutador", 232, 104, 100, 25,  "Tria el bot\u00f3"},
    {"LabelPremeu",             Kind::Label,     "GroupBoxCommutador", 12,  132, 320, 17,  ""},
    {"LabelAcceptacio",         Kind::Label,     "",                   20,  174, 230, 17,  "Temps d'a&cceptaci\u00f3 (ms):"},
    {"SpinEditAcceptacio",      Kind::SpinEdit,  "",                   260, 172, 81,  22,  "",                                       {.hint = "Quant ha de durar una pulsaci\u00f3 perqu\u00e8 compti (0: no es filtra)", .showHint = true, .min = 0, .max = 10000, .position = 0}},
    {"LabelAlliberament",       Kind::Label,     "",                   20,  200, 230, 17,  "Temps d'a&lliberament (ms):"},
    {"SpinEditAlliberament",    Kind::SpinEdit,  "",                   260, 198, 81,  22,  "",                                       {.hint = "Temps despr\u00e9s d'una selecci\u00f3 en qu\u00e8 no es compta cap pulsaci\u00f3 (0: no es filtra)", .showHint = true, .min = 0, .max = 10000, .position = 0}},
    {"LabelPrimerElement",      Kind::Label,     "",                   20,  226, 230, 17,  "Temps de m\u00e9s al &primer element (ms):"},
    {"SpinEditPrimerElement",   Kind::SpinEdit,  "",                   260, 224, 81,  22,  "",                                       {.hint = "Temps afegit al primer element despr\u00e9s d'engegar l'escaneig o d'una selecci\u00f3 (0: cap)", .showHint = true, .min = 0, .max = 10000, .position = 0}},
    {"LabelVoltes",             Kind::Label,     "",                   20,  252, 230, 17,  "&Voltes sense selecci\u00f3 abans d'aturar-se:"},
    {"SpinEditVoltes",          Kind::SpinEdit,  "",                   260, 250, 81,  22,  "",                                       {.hint = "Voltes senceres sense cap selecci\u00f3 despr\u00e9s de les quals l'escaneig s'atura (0: mai)", .showHint = true, .min = 0, .max = 99, .position = 0}},
    {"LabelRessaltat",          Kind::Label,     "",                   20,  280, 110, 17,  "&Ressaltat:"},
    {"ComboBoxRessaltat",       Kind::ComboBox,  "",                   140, 278, 201, 21,  ""},
    {"CheckBoxRecordaJocs",     Kind::CheckBox,  "",                   20,  306, 320, 17,  "Recorda cada &joc"},
    {"CheckBoxSenseDialeg",     Kind::CheckBox,  "",                   20,  328, 320, 17,  "Un joc recordat comen\u00e7a &sense el di\u00e0leg de tecles"},
    {"CheckBoxSoPerPas",        Kind::CheckBox,  "",                   20,  350, 150, 17,  "S&o a cada pas"},
    {"CheckBoxVeuPerPas",       Kind::CheckBox,  "",                   180, 350, 165, 17,  "Ve&u a cada pas"},
    {"LabelMida",               Kind::Label,     "",                   20,  376, 230, 17,  "&Mida de les finestres (en reiniciar):"},
    {"ComboBoxMida",            Kind::ComboBox,  "",                   260, 374, 81,  21,  ""},
    {"BitBtnOK",                Kind::BitButton, "",                   48,  404, 89,  33,  "D'&acord",                               {.buttonKind = ButtonKind::OK, .modalResult = ModalResult::OK, .isDefault = true}},
    {"BitBtnCancel",            Kind::BitButton, "",                   224, 404, 89,  33,  "&Cancel.lar",                            {.buttonKind = ButtonKind::Cancel, .modalResult = ModalResult::Cancel, .isCancel = true}},
};
// clang-format on

}  // namespace

// Describes the options dialog as constant data: the rows place the controls and this record adds
// the window's settings. Children of the group box count from its corner, so the check box at 12,
// 20 inside the box at 8, 8 lands at 20, 28, in line with the labels below that start at 20. The
// edit fields start empty and the combo rows list no choices, so the code that uses the form
// supplies both. In the spin fields 0 switches the feature off, so each minimum must stay 0. OK
// and Cancel carry the modal results that tell the caller how the dialog ended.
const FormLayout FormOpcions{
    .name = "FormOpcions",
    .caption = "Opcions",
    .clientWidth = 361,
    .clientHeight = 447,
    .border = Border::Dialog,
    .placement = Placement::ScreenCenterFirstShow,
    .font = {"MS Sans Serif", 11, false, clWindowText},
    .rows = kRows,
};

}  // namespace layouts
