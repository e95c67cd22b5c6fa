// SPDX-License-Identifier: GPL-3.0-or-later
// The two language switches and the start-up reading of the settings file.
//
// Catalan is what the window resources carry; Spanish exists only as the
// texts below. Both switches walk the same table, row by row, so a row can
// never be set in one language and forgotten in the other.
#include "app/Language.h"

#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>

#include "app/UnitOpcions.h"
#include "app/UnitQuirvenc.h"
#include "forms/Application.h"
#include "keys/UnitQuinesTeclesControlenElJoc.h"
#include "platform/DesktopServices.h"

namespace {

constexpr const char* kSettingsFile = "Quirvenc.ini";
constexpr const char* kSection = "Quirvenc";
constexpr const char* kKey = "Llengua";
constexpr const char* kCatalanValue = "CATALA";
constexpr const char* kSpanishValue = "CASTELLANO";
// The languages' codes for the form layer.
constexpr const char* kCatalanCode = "ca";
constexpr const char* kSpanishCode = "es";

enum class Language { Catalan, Spanish };

// What a row sets.
enum class Target {
  TextTitol,         // the main window's field
  TextEspera,        // the main window's field
  TitleCaption,      // a window's caption, set from the new TextTitol
  WindowCaption,     // a window's caption
  ComponentCaption,  // a control's or menu item's caption
  DialogTitle,       // the open dialog's title
  DialogFilter,      // the open dialog's filter
};

enum class Window { Main, KeyDialog, Options };

struct TextRow {
  Window window;
  Target target;
  std::string_view component;  // for the component targets
  std::string_view catalan;
  std::string_view spanish;
};

// In the order the switches set them.
constexpr TextRow kTexts[] = {
    {Window::Main, Target::TextTitol, "", "Quirvenc", "Quirvenc"},
    {Window::Main, Target::TextEspera, "", "Un moment si us plau",
     "Un momento por favor"},
    {Window::Main, Target::TitleCaption, "", "", ""},
    {Window::Main, Target::ComponentCaption, "LabelInformacio",
     "Clic bot\u00f3 dret per obrir el men\u00fa",
     "Clic bot\u00f3n derecho para abrir el men\u00fa"},
    {Window::Main, Target::ComponentCaption, "PopupMenuActiu", "&Actiu", "&Activo"},
    {Window::Main, Target::ComponentCaption, "MenuLlengua", "Llengua", "Lengua"},
    {Window::Main, Target::ComponentCaption, "PopupMenuFuncionaAmbVeu",
     "Funciona amb &veu", "Funciona con &voz"},
    {Window::Main, Target::ComponentCaption, "PopupMenuControlDelVolumDelMicrfon",
     "Control del &volum del micr\u00f2fon...",
     "Control del &volumen del micr\u00f3fono..."},
    {Window::Main, Target::ComponentCaption, "MenuCarregarJoc", "&Carregar joc...",
     "&Cargar juego..."},
    {Window::Main, Target::ComponentCaption, "MenuReassignarLesTecles",
     "Reassignar les tecles...", "Reasignar las teclas..."},
    {Window::Main, Target::ComponentCaption, "MenuFinestraPetita", "&Finestra petita",
     "Ventana peque\u00f1a"},
    {Window::Main, Target::ComponentCaption, "MenuOpcions", "&Opcions...",
     "&Opciones..."},
    {Window::Main, Target::ComponentCaption, "PopupMenuParlantDe", "&Parlant de...",
     "&Cr\u00e9ditos..."},
    {Window::Main, Target::ComponentCaption, "PopupMenuSortir", "&Sortir", "&Salir"},
    {Window::Main, Target::ComponentCaption, "SpeedButtonPara", "&Para", "&Parar"},
    {Window::Main, Target::ComponentCaption, "SpeedButtonDispara", "&Acci\u00f3",
     "&Acci\u00f3n"},
    {Window::Main, Target::ComponentCaption, "SpeedButtonEsquerra", "&Esquerra",
     "&Izquierda"},
    {Window::Main, Target::ComponentCaption, "SpeedButtonDreta", "&Dreta", "&Derecha"},
    {Window::Main, Target::ComponentCaption, "SpeedButtonPuja", "P&uja", "&Subir"},
    {Window::Main, Target::ComponentCaption, "SpeedButtonBaixa", "&Baixa", "&Bajar"},
    {Window::Main, Target::DialogTitle, "OpenDialogProgramaExtern",
     "Obrir - Programa extern", "Abrir - Programa externo"},
    {Window::Main, Target::DialogFilter, "OpenDialogProgramaExtern",
     "Programes (*.exe)|*.exe|Tot tipus de fitxers (*.*)|*.*",
     "Programas (*.exe)|*.exe|Todo tipo de archivo (*.*)|*.*"},
    {Window::KeyDialog, Target::WindowCaption, "", "Quines tecles controlen el joc?",
     "\u00bfQu\u00e9 teclas controlan el juego?"},
    {Window::KeyDialog, Target::ComponentCaption, "GroupBox1", "&Tecla per l'acci\u00f3",
     "&Tecla para la acci\u00f3n"},
    {Window::KeyDialog, Target::ComponentCaption, "CheckBoxEspai", "Es&pai", "Es&pacio"},
    {Window::KeyDialog, Target::ComponentCaption, "GroupBox2", "Tecles de &moviment",
     "Teclas de &movimiento"},
    {Window::KeyDialog, Target::ComponentCaption, "CheckBoxEsquerra", "&Esquerra",
     "&Izquierda"},
    {Window::KeyDialog, Target::ComponentCaption, "CheckBoxDreta", "&Dreta", "&Derecha"},
    {Window::KeyDialog, Target::ComponentCaption, "CheckBoxPuja", "&Puja", "&Sube"},
    {Window::KeyDialog, Target::ComponentCaption, "CheckBoxBaixa", "&Baixa", "&Baja"},
    {Window::KeyDialog, Target::ComponentCaption, "CheckBoxBotoPara",
     "Bot\u00f3 para (&no s'a&llibera la tecla)",
     "Bot\u00f3n parar (&no se libera la tecla)"},
    {Window::KeyDialog, Target::ComponentCaption, "CheckBoxParaEscaneig",
     "Pausar escanei&g", "Pausar barrido"},
    {Window::KeyDialog, Target::ComponentCaption, "Label1",
     "Nom de la finestra a la qual s'enviaran les tecles. Doble clic per actualitzar",
     "Nombre de la ventana a la cual se enviaran las teclas. Doble clic para actualizar"},
    {Window::KeyDialog, Target::ComponentCaption, "BitBtn2", "D'&acord", "&Aceptar"},
    {Window::KeyDialog, Target::ComponentCaption, "BitBtn1", "&Cancel.lar", "&Cancelar"},
    {Window::Options, Target::WindowCaption, "", "Opcions", "Opciones"},
    {Window::Options, Target::ComponentCaption, "GroupBoxCommutador", "&Commutador",
     "&Conmutador"},
    {Window::Options, Target::ComponentCaption, "CheckBoxRatoli",
     "Clic del &ratol\u00ed sobre els botons", "Clic del &rat\u00f3n sobre los botones"},
    {Window::Options, Target::ComponentCaption, "ButtonTriaTecla", "Tria la tecla",
     "Elegir la tecla"},
    {Window::Options, Target::ComponentCaption, "LabelDispositiu",
     "&Dispositiu:", "&Dispositivo:"},
    {Window::Options, Target::ComponentCaption, "ButtonTriaDispositiu",
     "Tria el dispositiu", "Elegir el dispositivo"},
    {Window::Options, Target::ComponentCaption, "LabelBoto",
     "&Bot\u00f3:", "&Bot\u00f3n:"},
    {Window::Options, Target::ComponentCaption, "ButtonTriaBoto", "Tria el bot\u00f3",
     "Elegir el bot\u00f3n"},
    {Window::Options, Target::ComponentCaption, "LabelAcceptacio",
     "Temps d'a&cceptaci\u00f3 (ms):", "Tiempo de a&ceptaci\u00f3n (ms):"},
    {Window::Options, Target::ComponentCaption, "LabelAlliberament",
     "Temps d'a&lliberament (ms):", "Tiempo de &liberaci\u00f3n (ms):"},
    {Window::Options, Target::ComponentCaption, "LabelPrimerElement",
     "Temps de m\u00e9s al &primer element (ms):",
     "Tiempo de m\u00e1s en el &primer elemento (ms):"},
    {Window::Options, Target::ComponentCaption, "LabelVoltes",
     "&Voltes sense selecci\u00f3 abans d'aturar-se:",
     "&Vueltas sin selecci\u00f3n antes de pararse:"},
    {Window::Options, Target::ComponentCaption, "LabelRessaltat",
     "&Ressaltat:", "&Resaltado:"},
    {Window::Options, Target::ComponentCaption, "CheckBoxRecordaJocs",
     "Recorda cada &joc", "Recordar cada &juego"},
    {Window::Options, Target::ComponentCaption, "CheckBoxSenseDialeg",
     "Un joc recordat comen\u00e7a &sense el di\u00e0leg de tecles",
     "Un juego recordado empieza &sin el di\u00e1logo de teclas"},
    {Window::Options, Target::ComponentCaption, "LabelMida",
     "&Mida de les finestres (en reiniciar):",
     "Ta&ma\u00f1o de las ventanas (al reiniciar):"},
    {Window::Options, Target::ComponentCaption, "CheckBoxSoPerPas", "S&o a cada pas",
     "S&onido en cada paso"},
    {Window::Options, Target::ComponentCaption, "CheckBoxVeuPerPas", "Ve&u a cada pas",
     "Vo&z en cada paso"},
    {Window::Options, Target::ComponentCaption, "BitBtnOK", "D'&acord", "&Aceptar"},
    {Window::Options, Target::ComponentCaption, "BitBtnCancel", "&Cancel.lar",
     "&Cancelar"},
};
static_assert(std::size(kTexts) == 55);

forms::Form& windowOf(const TextRow& row) {
  if (row.window == Window::Main) return *FormPrincipal;
  if (row.window == Window::Options) return *FormOpcions;
  return *FormQuinesTeclesControlanElJoc;
}

forms::Component& componentOf(const TextRow& row) {
  forms::Component* found = windowOf(row).find(row.component);
  if (!found)
    throw std::logic_error("language table names a missing component: " +
                           std::string(row.component));
  return *found;
}

void setCaptionOf(forms::Component& component, const std::string& text) {
  if (auto* control = dynamic_cast<forms::Control*>(&component))
    control->setCaption(text);
  else if (auto* item = dynamic_cast<forms::MenuItem*>(&component))
    item->setCaption(text);
  else
    throw std::logic_error("language table: no caption on " + component.name());
}

forms::OpenDialog& dialogOf(const TextRow& row) {
  auto* dialog = dynamic_cast<forms::OpenDialog*>(&componentOf(row));
  if (!dialog)
    throw std::logic_error("language table: not an open dialog: " +
                           std::string(row.component));
  return *dialog;
}

void setText(const TextRow& row, const std::string& text) {
  switch (row.target) {
    case Target::TextTitol:
      FormPrincipal->TextTitol = text;
      break;
    case Target::TextEspera:
      FormPrincipal->TextEspera = text;
      break;
    case Target::TitleCaption:
      windowOf(row).setCaption(FormPrincipal->TextTitol);
      break;
    case Target::WindowCaption:
      windowOf(row).setCaption(text);
      break;
    case Target::ComponentCaption:
      setCaptionOf(componentOf(row), text);
      break;
    case Target::DialogTitle:
      dialogOf(row).setTitle(text);
      break;
    case Target::DialogFilter:
      dialogOf(row).setFilter(text);
      break;
  }
}

// Check marks, then the texts in table order, then the platform's own texts
// (its dialogs' buttons).
void applyLanguage(TFormPrincipal& form, Language language) {
  const bool catalan = language == Language::Catalan;
  if (catalan) {
    form.MenuCatala->setChecked(true);
    form.MenuCastellano->setChecked(false);
  } else {
    form.MenuCatala->setChecked(false);
    form.MenuCastellano->setChecked(true);
  }
  for (const TextRow& row : kTexts)
    setText(row, std::string(catalan ? row.catalan : row.spanish));
  forms::app().setLanguage(catalan ? kCatalanCode : kSpanishCode);
}

// The menu's switch: the texts change and the choice is kept for the next
// start. The write's result is not looked at: a failed write leaves the
// language switched for this run only. Both windows the table names must still be there
// (a menu command that arrives while the program closes finds the key dialog gone).
void switchLanguage(TFormPrincipal& form, Language language) {
  if (!FormPrincipal || !FormQuinesTeclesControlanElJoc || !FormOpcions) return;
  applyLanguage(form, language);
  desktop::Desktop().WritePrivateProfileStringA(
      kSection, kKey, language == Language::Catalan ? kCatalanValue : kSpanishValue,
      kSettingsFile);
}

}  // namespace

void TFormPrincipal::MenuCatalaClick(Sender) {
  switchLanguage(*this, Language::Catalan);
}

void TFormPrincipal::MenuCastellanoClick(Sender) {
  switchLanguage(*this, Language::Spanish);
}

void LlegeixLlenguaDesada() {
  // A buffer of 50 characters: at most 49 are read.
  const std::string value = desktop::Desktop().GetPrivateProfileStringA(
      kSection, kKey, kCatalanValue, 50, kSettingsFile);
  // Exactly this text, case included; anything else keeps the resources'
  // Catalan. The file is only read here: what it holds is kept as it is.
  if (value == kSpanishValue)
    applyLanguage(*FormPrincipal, Language::Spanish);
  else
    forms::app().setLanguage(kCatalanCode);
}
