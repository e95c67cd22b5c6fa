// SPDX-License-Identifier: GPL-3.0-or-later
// The input level dialog: level bar, threshold track bar and two buttons.
#include "resources/layouts/Layouts.h"

namespace layouts {

using namespace forms;

namespace {

// clang-format off
constexpr Row kRows[] = {
    {"ProgressBarVolum", Kind::ProgressBar, "", 13,  8,  212, 17, "",                      {.min = 0, .max = 128}},
    {"TrackBar1",        Kind::TrackBar,    "", 1,   32, 236, 33, "",                      {.hint = "Valor minim del senyal que provoca efecte", .showHint = true, .min = 0, .max = 128, .frequency = 10}},
    {"BitBtn1",          Kind::BitButton,   "", 9,   72, 97,  25, "&Tancar",               {.picture = "tancar", .isDefault = true}},
    {"BitBtn2",          Kind::BitButton,   "", 128, 72, 97,  25, "Nivell &Micr\u00f2fon", {.picture = "microfon"}},
};
// clang-format on

}  // namespace

// Describes the input level dialog as constant data, a table of four controls and the window
// settings that carry it. The level bar and the threshold track bar share the range 0 to 128, so
// that a level and a threshold can be compared on one scale; change both ranges together. Neither
// button row sets a modal result, so what a click does is left to the code that uses the form. The
// buttons end at 97 (72 + 25) of the 103 high client area.
const FormLayout FormNivellEntradaDAudio{
    .name = "FormNivellEntradaDAudio",
    .caption = "Nivell d'entrada d'audio",
    .clientWidth = 238,
    .clientHeight = 103,
    .border = Border::Dialog,
    .captionButtons = false,
    .placement = Placement::Designed,
    .font = {"MS Sans Serif", 11, false, clWindowText},
    .showHint = true,
    .rows = kRows,
};

}  // namespace layouts
