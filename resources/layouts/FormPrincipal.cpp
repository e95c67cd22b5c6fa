// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: six scan buttons in a row, the help line, the pause and
// step fields, its timers, the open dialog and the pop-up menu.
#include "resources/layouts/Layouts.h"

namespace layouts {

using namespace forms;

namespace {

// Describes the main window as constant data: visible controls, timers, the file dialog and the
// menu share one table, tied together by name. A menu item names its parent, so MenuLlengua is
// both an item of PopupMenu1 and the parent of the two language items, which makes a submenu. The
// scan buttons and the three timers start disabled, so the code that uses the form has to enable
// them. Names are plain strings that the compiler doesn't check against each other: renaming a
// parent means changing its children's rows too. The help label with this font ends at 216 (2 +
// 214), short of the pause field at 260.
constexpr FontSpec kInformationFont{"MS Sans Serif", 13, true, clBlue};

// Each button is 57 wide and the next starts 56 to the right: neighbours
// overlap by one pixel.
// clang-format off
constexpr Row kRows[] = {
    {"SpeedButtonPara",                    Kind::SpeedButton, "",            0,   0,  57,  57, "&Para",                                      {.disabled = true, .picture = "para"}},
    {"SpeedButtonDispara",                 Kind::SpeedButton, "",            56,  0,  57,  57, "&Acci\u00f3",                                {.disabled = true, .picture = "accio"}},
    {"SpeedButtonEsquerra",                Kind::SpeedButton, "",            112, 0,  57,  57, "&Esquerra",                                  {.disabled = true, .picture = "esquerra"}},
    {"SpeedButtonDreta",                   Kind::SpeedButton, "",            168, 0,  57,  57, "&Dreta",                                     {.disabled = true, .picture = "dreta"}},
    {"SpeedButtonPuja",                    Kind::SpeedButton, "",            224, 0,  57,  57, "P&uja",                                      {.disabled = true, .picture = "puja"}},
    {"SpeedButtonBaixa",                   Kind::SpeedButton, "",            280, 0,  57,  57, "&Baixa",                                     {.disabled = true, .picture = "baixa"}},
    {"LabelInformacio",                    Kind::Label,       "",            2,   64, 214, 16, "Clic bot\u00f3 dret per obrir el men\u00fa", {.font = &kInformationFont}},
    {"TextTimerParo",                      Kind::Edit,        "",            260, 61, 30,  21, "15",                                         {.hint = "D\u00e8cimes de segon que dura el paro de l'escaneig", .showHint = true, .tabStop = false, .tabOrder = 1}},
    {"SpinEditTempsTimer",                 Kind::SpinEdit,    "",            294, 61, 41,  22, "",                                           {.hint = "Decimes de segon que dura cada salt de l'escaneig", .showHint = true, .tabOrder = 0, .min = 1, .max = 64, .position = 12}},
    {"TimerEscaneig",                      Kind::Timer,       "",            0,   0,  0,   0,  "",                                           {.disabled = true, .interval = 800}},
    {"TimerParo",                          Kind::Timer,       "",            0,   0,  0,   0,  "",                                           {.disabled = true, .interval = 2000}},
    {"TimerAcceptacio",                    Kind::Timer,       "",            0,   0,  0,   0,  "",                                           {.disabled = true, .interval = 1}},
    {"OpenDialogProgramaExtern",           Kind::OpenDialog,  "",            0,   0,  0,   0,  "Obrir - Programa extern",                    {.filter = "Programes (*.exe)|*.exe|Tot tipus de fitxers (*.*)|*.*"}},
    {"PopupMenu1",                         Kind::PopupMenu,   ""},
    {"PopupMenuActiu",                     Kind::MenuItem,    "PopupMenu1",  0,   0,  0,   0,  "&Actiu",                                     {.disabled = true, .checked = true}},
    {"N6",                                 Kind::MenuItem,    "PopupMenu1",  0,   0,  0,   0,  "-"},
    {"MenuLlengua",                        Kind::MenuItem,    "PopupMenu1",  0,   0,  0,   0,  "Llengua"},
    {"MenuCatala",                         Kind::MenuItem,    "MenuLlengua", 0,   0,  0,   0,  "Catal\u00e0",                                {.checked = true}},
    {"MenuCastellano",                     Kind::MenuItem,    "MenuLlengua", 0,   0,  0,   0,  "Castellano"},
    {"N4",                                 Kind::MenuItem,    "PopupMenu1",  0,   0,  0,   0,  "-"},
    {"PopupMenuFuncionaAmbVeu",            Kind::MenuItem,    "PopupMenu1",  0,   0,  0,   0,  "Funciona amb &veu"},
    {"PopupMenuControlDelVolumDelMicrfon", Kind::MenuItem,    "PopupMenu1",  0,   0,  0,   0,  "Control del &volum del micr\u00f2fon..."},
    {"N2",                                 Kind::MenuItem,    "PopupMenu1",  0,   0,  0,   0,  "-"},
    {"MenuCarregarJoc",                    Kind::MenuItem,    "PopupMenu1",  0,   0,  0,   0,  "&Carregar joc..."},
    {"MenuReassignarLesTecles",            Kind::MenuItem,    "PopupMenu1",  0,   0,  0,   0,  "Reassignar les tecles..."},
    {"N1",                                 Kind::MenuItem,    "PopupMenu1",  0,   0,  0,   0,  "-"},
    {"MenuFinestraPetita",                 Kind::MenuItem,    "PopupMenu1",  0,   0,  0,   0,  "&Finestra petita"},
    {"MenuOpcions",                        Kind::MenuItem,    "PopupMenu1",  0,   0,  0,   0,  "&Opcions..."},
    {"N5",                                 Kind::MenuItem,    "PopupMenu1",  0,   0,  0,   0,  "-"},
    {"PopupMenuParlantDe",                 Kind::MenuItem,    "PopupMenu1",  0,   0,  0,   0,  "&Parlant de..."},
    {"N3",                                 Kind::MenuItem,    "PopupMenu1",  0,   0,  0,   0,  "-"},
    {"PopupMenuSortir",                    Kind::MenuItem,    "PopupMenu1",  0,   0,  0,   0,  "&Sortir"},
};
// clang-format on

}  // namespace

// The client area fits the rows closely: the sixth button ends at 337 (280 + 57) of 338, and the
// step field ends at 83 (61 + 22) of 84. Another button would need 56 more in width. The popupMenu
// field refers to the PopupMenu1 row by its text, so the two have to be renamed together. Tab
// order is set in the rows and not by their sequence: the step field comes first with 0, though
// its row follows that of the pause field, which has 1 and is no tab stop.
const FormLayout FormPrincipal{
    .name = "FormPrincipal",
    .caption = "Quirvenc",
    .clientWidth = 338,
    .clientHeight = 84,
    .left = 454,
    .top = 94,
    .border = Border::Dialog,
    .stayOnTop = true,
    .captionButtons = true,
    .placement = Placement::Designed,
    .font = {"MS Sans Serif", 11, false, clWindowText},
    .popupMenu = "PopupMenu1",
    .showHint = true,
    .rows = kRows,
};

}  // namespace layouts
