// The two language switches and the start-up reading of the settings file.
//
// Catalan is what the window resources carry; Spanish exists only as the
// texts below. Both switches walk the same table, row by row, so a row can
// never be set in one language and forgotten in the other.
#include "app/Language.h"

#include <stdexcept>
#include <string>
#include <string_view>

#include "app/UnitQuirvenc.h"
#include "keys/UnitQuinesTeclesControlenElJoc.h"
#include "platform/DesktopServices.h"

namespace {

constexpr const char* kFitxer = "Quirvenc.ini";
constexpr const char* kSeccio = "Quirvenc";
constexpr const char* kClau = "Llengua";
constexpr const char* kValorCatala = "CATALA";
constexpr const char* kValorCastellano = "CASTELLANO";

enum class Llengua { Catala, Castellano };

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

enum class Window { Principal, Tecles };

struct TextRow {
  Window window;
  Target target;
  std::string_view component;  // for the component targets
  std::string_view catala;
  std::string_view castellano;
};

// In the order the switches set them.
constexpr TextRow kTexts[] = {
    {Window::Principal, Target::TextTitol, "", "Quirvenc", "Quirvenc"},
    {Window::Principal, Target::TextEspera, "", "Un moment si us plau",
     "Un momento por favor"},
    {Window::Principal, Target::TitleCaption, "", "", ""},
    {Window::Principal, Target::ComponentCaption, "LabelInformacio",
     "Clic bot\u00f3 dret per obrir el men\u00fa",
     "Clic bot\u00f3n derecho para abrir el men\u00fa"},
    {Window::Principal, Target::ComponentCaption, "PopupMenuActiu", "&Actiu", "&Activo"},
    {Window::Principal, Target::ComponentCaption, "MenuLlengua", "Llengua", "Lengua"},
    {Window::Principal, Target::ComponentCaption, "PopupMenuFuncionaAmbVeu",
     "Funciona amb &veu", "Funciona con &voz"},
    {Window::Principal, Target::ComponentCaption, "PopupMenuControlDelVolumDelMicrfon",
     "Control del &volum del micr\u00f2fon...",
     "Control del &volumen del micr\u00f3fono..."},
    {Window::Principal, Target::ComponentCaption, "MenuCarregarJoc", "&Carregar joc...",
     "&Cargar juego..."},
    {Window::Principal, Target::ComponentCaption, "MenuReassignarLesTecles",
     "Reassignar les tecles...", "Reasignar las teclas..."},
    {Window::Principal, Target::ComponentCaption, "MenuFinestraPetita",
     "&Finestra petita", "Ventana peque\u00f1a"},
    {Window::Principal, Target::ComponentCaption, "PopupMenuParlantDe", "&Parlant de...",
     "&Cr\u00e9ditos..."},
    {Window::Principal, Target::ComponentCaption, "PopupMenuSortir", "&Sortir", "&Salir"},
    {Window::Principal, Target::ComponentCaption, "SpeedButtonPara", "&Para", "&Parar"},
    {Window::Principal, Target::ComponentCaption, "SpeedButtonDispara", "&Acci\u00f3",
     "&Acci\u00f3n"},
    {Window::Principal, Target::ComponentCaption, "SpeedButtonEsquerra", "&Esquerra",
     "&Izquierda"},
    {Window::Principal, Target::ComponentCaption, "SpeedButtonDreta", "&Dreta",
     "&Derecha"},
    {Window::Principal, Target::ComponentCaption, "SpeedButtonPuja", "P&uja", "&Subir"},
    {Window::Principal, Target::ComponentCaption, "SpeedButtonBaixa", "&Baixa", "&Bajar"},
    {Window::Principal, Target::DialogTitle, "OpenDialogProgramaExtern",
     "Obrir - Programa extern", "Abrir - Programa externo"},
    {Window::Principal, Target::DialogFilter, "OpenDialogProgramaExtern",
     "Programes (*.exe)|*.exe|Tot tipus de fitxers (*.*)|*.*",
     "Programas (*.exe)|*.exe|Todo tipo de archivo (*.*)|*.*"},
    {Window::Tecles, Target::WindowCaption, "", "Quines tecles controlen el joc?",
     "\u00bfQu\u00e9 teclas controlan el juego?"},
    {Window::Tecles, Target::ComponentCaption, "GroupBox1", "&Tecla per l'acci\u00f3",
     "&Tecla para la acci\u00f3n"},
    {Window::Tecles, Target::ComponentCaption, "CheckBoxEspai", "Es&pai", "Es&pacio"},
    {Window::Tecles, Target::ComponentCaption, "GroupBox2", "Tecles de &moviment",
     "Teclas de &movimiento"},
    {Window::Tecles, Target::ComponentCaption, "CheckBoxEsquerra", "&Esquerra",
     "&Izquierda"},
    {Window::Tecles, Target::ComponentCaption, "CheckBoxDreta", "&Dreta", "&Derecha"},
    {Window::Tecles, Target::ComponentCaption, "CheckBoxPuja", "&Puja", "&Sube"},
    {Window::Tecles, Target::ComponentCaption, "CheckBoxBaixa", "&Baixa", "&Baja"},
    {Window::Tecles, Target::ComponentCaption, "CheckBoxBotoPara",
     "Bot\u00f3 para (&no s'a&llibera la tecla)",
     "Bot\u00f3n parar (&no se libera la tecla)"},
    {Window::Tecles, Target::ComponentCaption, "CheckBoxParaEscaneig", "Pausar escanei&g",
     "Pausar barrido"},
    {Window::Tecles, Target::ComponentCaption, "Label1",
     "Nom de la finestra a la qual s'enviaran les tecles. Doble clic per actualitzar",
     "Nombre de la ventana a la cual se enviaran las teclas. Doble clic para actualizar"},
    {Window::Tecles, Target::ComponentCaption, "BitBtn2", "D'&acord", "&Aceptar"},
    {Window::Tecles, Target::ComponentCaption, "BitBtn1", "&Cancel.lar", "&Cancelar"},
};
static_assert(std::size(kTexts) == 34);

forms::Form& windowOf(const TextRow& row) {
  if (row.window == Window::Principal) return *FormPrincipal;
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

// Check marks, then the texts in table order, then the settings file. The
// write's result is not looked at: a failed write leaves the language
// switched for this run only.
void canviaLlengua(TFormPrincipal& form, Llengua llengua) {
  const bool catala = llengua == Llengua::Catala;
  if (catala) {
    form.MenuCatala->setChecked(true);
    form.MenuCastellano->setChecked(false);
  } else {
    form.MenuCatala->setChecked(false);
    form.MenuCastellano->setChecked(true);
  }
  for (const TextRow& row : kTexts)
    setText(row, std::string(catala ? row.catala : row.castellano));
  desktop::Desktop().WritePrivateProfileStringA(
      kSeccio, kClau, catala ? kValorCatala : kValorCastellano, kFitxer);
}

}  // namespace

void TFormPrincipal::MenuCatalaClick(Sender) {
  canviaLlengua(*this, Llengua::Catala);
}

void TFormPrincipal::MenuCastellanoClick(Sender) {
  canviaLlengua(*this, Llengua::Castellano);
}

void LlegeixLlenguaDesada() {
  // A buffer of 50 characters: at most 49 are read.
  const std::string valor = desktop::Desktop().GetPrivateProfileStringA(
      kSeccio, kClau, kValorCatala, 50, kFitxer);
  // Exactly this text, case included; anything else keeps the resources'
  // Catalan and writes nothing.
  if (valor == kValorCastellano) FormPrincipal->MenuCastellanoClick(nullptr);
}
