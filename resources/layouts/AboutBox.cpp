// SPDX-License-Identifier: GPL-3.0-or-later
// The credits box. The texts described only by their kind are ours.
#include "resources/layouts/Layouts.h"

namespace layouts {

using namespace forms;

namespace {

// Describes the credits box as constant data; nothing here runs. Each row gives a control's name,
// kind, parent, left, top, width, height, text and options, and AboutBox hands the table on
// together with the window's own settings. Positions count from the parent: Image1 at 24, 16
// inside Panel2 at 16, 168 lands at 40, 184 in the window. Panel2 holds five overlapping views of
// which only Image2 starts visible, and both timers start disabled, so the code that uses the form
// has to switch views and start the timers. Rows keep pointers to the fonts, which therefore sit
// at namespace scope above the table.
constexpr FontSpec kProductFont{"Comic Sans MS", 16, true, clGreen};
// The version label sets no word wrap, and its box, 136 wide from 112, ends at 248 of the panel's
// 273. A longer text or a larger size has to be checked against that room.
constexpr FontSpec kVersionFont{"Comic Sans MS", 11, true, clBlack};
// The label with this font runs from 71 to 89 (71 + 18), exactly where the Comments label begins.
// A taller font means moving both rows.
constexpr FontSpec kCopyrightFont{"Comic Sans MS", 12, false, clBlack};
// This label wraps inside a box 32 high that ends at 121 (89 + 32) of the panel's 129, so only 8
// are left below it for a larger font or a longer text.
constexpr FontSpec kCommentsFont{"Comic Sans MS", 11, true, clGray};
// Has the same face and size as the form's default font in AboutBox; only the flag and the colour
// differ, which is why the button names a font of its own.
constexpr FontSpec kOkFont{"MS Sans Serif", 11, true, clBlack};
// Its label leaves a margin of 8 on every side of Panel2: 8 + 257 = 265 of 273 across and 8 + 145
// = 153 of 161 down. The text wraps inside that box.
constexpr FontSpec kAphorismFont{"Comic Sans MS", 19, false, clBlack};
// The largest font of the box, for a short text that wraps and is centred both ways in 249 by 129.
// A longer text has to be checked against that area.
constexpr FontSpec kDedicationFont{"Comic Sans MS", 27, true, clNavy};
// The credits text carries its own line breaks, so a new size has to be checked against the memo's
// width of 273, which is all of Panel2. The longest line by count is the separator's row of 33
// hyphens.
constexpr FontSpec kMemoFont{"Comic Sans MS", 13, true, clBlack};

constexpr std::string_view kWebAddress = "https://quirvenc.cat";

// Label1, and signed by the maker on the credits page.
constexpr std::string_view kAphorism =
    "Un sol bot\u00f3 pot obrir tantes portes com un teclat sencer.";

// The credits page: 58 lines in six sections; between two sections an empty
// line, 33 hyphens, 31 hyphens and an empty line.
#define CREDITS_SEPARATOR               \
  "\n"                                  \
  "\n---------------------------------" \
  "\n-------------------------------"   \
  "\n\n"
constexpr std::string_view kCreditsPage =
    // a motto, signed and dated
    "Que les m\u00e0quines s'adaptin\n"
    "a les persones, i no pas\n"
    "les persones a les m\u00e0quines.\n"
    "Per aix\u00f2 hi ha Quirvenc.\n"
    "   Mart\u00ed Venc\u00e9\n"
    "   10 de setembre de 2006" CREDITS_SEPARATOR
    // a quotation in English
    "\"A good machine listens\n"
    "to whatever the person\n"
    "can give it: a finger,\n"
    "a breath, a blink.\n"
    "Then it does the rest.\"\n"
    "   Ellen Marsh,\n"
    "   The Patient Machine" CREDITS_SEPARATOR
    // a quotation in Catalan
    "\u00abUna eina que no et deixa\n"
    "fer res no \u00e9s una eina,\n"
    "\u00e9s una paret. Les bones\n"
    "eines s\u00f3n portes.\u00bb\n"
    "   Pere Arbo\u00e7,\n"
    "   Quaderns del taller" CREDITS_SEPARATOR
    // the wider project's aims
    "Quirvenc forma part de\n"
    "Jocs per a Tothom, un\n"
    "projecte de programes\n"
    "lliures i gratu\u00efts perqu\u00e8\n"
    "els infants i els adults\n"
    "amb discapacitat motriu\n"
    "puguin jugar, aprendre i\n"
    "comunicar-se amb l'ordinador\n"
    "fent servir el que puguin\n"
    "moure: un polsador, la veu\n"
    "o un sol dit. Ning\u00fa no\n"
    "s'hauria de quedar fora del joc." CREDITS_SEPARATOR
    // the aphorism, signed by the maker
    "Un sol bot\u00f3 pot obrir\n"
    "tantes portes com un\n"
    "teclat sencer.\n"
    "   Mart\u00ed Venc\u00e9" CREDITS_SEPARATOR
    // a saying in Spanish
    "\u00abQuien juega con ganas,\n"
    "ya ha ganado.\u00bb\n"
    "   An\u00f3nimo";
#undef CREDITS_SEPARATOR

// clang-format off
constexpr Row kRows[] = {
    {"Image3",         Kind::Image,     "",       70,  2,   172, 338, "",                                                                                    {.hidden = true, .picture = "fotografia", .hint = "Qui s'amaga darrere del programa?", .showHint = true, .center = true}},
    {"Panel1",         Kind::Panel,     "",       16,  16,  273, 129, "",                                                                                    {.bevelInner = BevelCut::Lowered}},
    {"Bevel2",         Kind::Bevel,     "Panel1", 16,  16,  40,  41,  "",                                                                                    {.bevelOuter = BevelCut::Raised}},
    {"ImageOrella",    Kind::Image,     "Panel1", 20,  20,  33,  33,  "",                                                                                    {.hidden = true, .picture = "icona-ratoli"}},
    {"ImageOrdinador", Kind::Image,     "Panel1", 20,  20,  33,  33,  "",                                                                                    {.picture = "icona-cara"}},
    {"ProductName",    Kind::Label,     "Panel1", 72,  1,   185, 59,  "Quirvenc",                                                                            {.font = &kProductFont, .hint = kWebAddress, .showHint = true, .cursor = Cursor::HandPoint, .alignment = Alignment::Center, .centerVertically = true, .wordWrap = true}},
    {"Version",        Kind::Label,     "Panel1", 112, 54,  136, 16,  "Versi\u00f3 26 - 10/09/2006",                                                         {.font = &kVersionFont}},
    {"Copyright",      Kind::Label,     "Panel1", 16,  71,  241, 18,  "\u00a9 2006 Mart\u00ed Venc\u00e9 - quirvenc.cat",                                    {.font = &kCopyrightFont, .hint = kWebAddress, .showHint = true, .cursor = Cursor::HandPoint}},
    {"Comments",       Kind::Label,     "Panel1", 5,   89,  263, 32,  "Fet per Mart\u00ed Venc\u00e9 amb l'escola d'educaci\u00f3 especial L'Olivera Blava", {.font = &kCommentsFont, .wordWrap = true}},
    {"OKButton",       Kind::BitButton, "",       111, 344, 77,  27,  "D'acord",                                                                             {.picture = "ok", .font = &kOkFont, .cursor = Cursor::HandPoint, .buttonKind = ButtonKind::OK, .modalResult = ModalResult::OK, .isDefault = true}},
    {"Panel2",         Kind::Panel,     "",       16,  168, 273, 161, "",                                                                                    {.bevelOuter = BevelCut::Lowered}},
    {"Image1",         Kind::Image,     "Panel2", 24,  16,  226, 131, "",                                                                                    {.hidden = true, .picture = "logo-autor", .cursor = Cursor::HandPoint}},
    {"Image2",         Kind::Image,     "Panel2", 24,  16,  226, 131, "",                                                                                    {.picture = "logo-projecte", .cursor = Cursor::HandPoint, .center = true}},
    {"Label1",         Kind::Label,     "Panel2", 8,   8,   257, 145, kAphorism,                                                                             {.hidden = true, .font = &kAphorismFont, .cursor = Cursor::HandPoint, .wordWrap = true}},
    {"Label2",         Kind::Label,     "Panel2", 16,  16,  249, 129, "Per a l'Arnau",                                                                       {.hidden = true, .font = &kDedicationFont, .cursor = Cursor::HandPoint, .alignment = Alignment::Center, .centerVertically = true, .wordWrap = true}},
    {"Memo1",          Kind::Memo,      "Panel2", 0,   0,   273, 161, kCreditsPage,                                                                          {.hidden = true, .font = &kMemoFont, .color = clSilver, .readOnly = true}},
    {"Timer1",         Kind::Timer,     "",       0,   0,   0,   0,   "",                                                                                    {.disabled = true, .interval = 9200}},
    {"Timer2",         Kind::Timer,     "",       0,   0,   0,   0,   "",                                                                                    {.disabled = true, .interval = 500}},
};
// clang-format on

}  // namespace

// Designated initialisers must keep the order in which FormLayout declares its members, and a
// field left out takes its default. The height of 377 leaves 6 below the OK button, which ends at
// 371 (344 + 27). Image3 belongs to the window itself and, from 70, 2 to 242, 340, lies across
// both panels, so it has to stay hidden while they are to be seen.
const FormLayout AboutBox{
    .name = "AboutBox",
    .caption = "Parlant de...",
    .clientWidth = 305,
    .clientHeight = 377,
    .border = Border::Dialog,
    .placement = Placement::ScreenCenterFirstShow,
    .font = {"MS Sans Serif", 11, false, clWindowText},
    .showHint = true,
    .rows = kRows,
};

}  // namespace layouts
