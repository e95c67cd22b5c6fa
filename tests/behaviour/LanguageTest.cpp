// SPDX-License-Identifier: GPL-3.0-or-later
// The interface language: the two switches from the menu, the settings file
// they write, and the reading of that file at start-up.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/Language.h"
#include "app/Quirvenc.h"
#include "forms/Application.h"
#include "platform/IniText.h"
#include "resources/layouts/Layouts.h"
#include "tests/behaviour/GameSetup.h"

namespace {

// Which window a text belongs to, and which text of it.
enum class Window { Main, KeyDialog, Options };

// The defaulted comparison orders places by window first and component second, which is what lets
// a Place be the key of the std::map that switchedTexts fills.
struct Place {
  Window window;
  // A name with a dot picks one property of a dialog part: "OpenDialogProgramaExtern.title" and
  // "OpenDialogProgramaExtern.filter" are two texts of the same component.
  std::string component;  // "" the window's caption; fields and dialog parts by name
  auto operator<=>(const Place&) const = default;
};

// The 47 texts a switch sets, with their Spanish value.
const std::vector<std::pair<Place, std::string>> kSpanish = {
    {{Window::Main, "TextTitol"}, "Quirvenc"},
    {{Window::Main, "TextEspera"}, "Un momento por favor"},
    {{Window::Main, ""}, "Quirvenc"},
    {{Window::Main, "LabelInformacio"}, "Clic botón derecho para abrir el menú"},
    {{Window::Main, "PopupMenuActiu"}, "&Activo"},
    {{Window::Main, "MenuLlengua"}, "Lengua"},
    {{Window::Main, "PopupMenuFuncionaAmbVeu"}, "Funciona con &voz"},
    {{Window::Main, "PopupMenuControlDelVolumDelMicrfon"},
     "Control del &volumen del micrófono..."},
    {{Window::Main, "MenuCarregarJoc"}, "&Cargar juego..."},
    {{Window::Main, "MenuReassignarLesTecles"}, "Reasignar las teclas..."},
    {{Window::Main, "MenuFinestraPetita"}, "Ventana pequeña"},
    {{Window::Main, "MenuOpcions"}, "&Opciones..."},
    {{Window::Main, "PopupMenuParlantDe"}, "&Créditos..."},
    {{Window::Main, "PopupMenuSortir"}, "&Salir"},
    {{Window::Main, "SpeedButtonPara"}, "&Parar"},
    {{Window::Main, "SpeedButtonDispara"}, "&Acción"},
    {{Window::Main, "SpeedButtonEsquerra"}, "&Izquierda"},
    {{Window::Main, "SpeedButtonDreta"}, "&Derecha"},
    {{Window::Main, "SpeedButtonPuja"}, "&Subir"},
    {{Window::Main, "SpeedButtonBaixa"}, "&Bajar"},
    {{Window::Main, "OpenDialogProgramaExtern.title"}, "Abrir - Programa externo"},
    {{Window::Main, "OpenDialogProgramaExtern.filter"},
     "Programas (*.exe)|*.exe|Todo tipo de archivo (*.*)|*.*"},
    {{Window::KeyDialog, ""}, "¿Qué teclas controlan el juego?"},
    {{Window::KeyDialog, "GroupBox1"}, "&Tecla para la acción"},
    {{Window::KeyDialog, "CheckBoxEspai"}, "Es&pacio"},
    {{Window::KeyDialog, "GroupBox2"}, "Teclas de &movimiento"},
    {{Window::KeyDialog, "CheckBoxEsquerra"}, "&Izquierda"},
    {{Window::KeyDialog, "CheckBoxDreta"}, "&Derecha"},
    {{Window::KeyDialog, "CheckBoxPuja"}, "&Sube"},
    {{Window::KeyDialog, "CheckBoxBaixa"}, "&Baja"},
    {{Window::KeyDialog, "CheckBoxBotoPara"}, "Botón parar (&no se libera la tecla)"},
    {{Window::KeyDialog, "CheckBoxParaEscaneig"}, "Pausar barrido"},
    {{Window::KeyDialog, "Label1"},
     "Nombre de la ventana a la cual se enviaran las teclas. Doble clic para actualizar"},
    {{Window::KeyDialog, "BitBtn2"}, "&Aceptar"},
    {{Window::KeyDialog, "BitBtn1"}, "&Cancelar"},
    {{Window::Options, ""}, "Opciones"},
    {{Window::Options, "GroupBoxCommutador"}, "&Conmutador"},
    {{Window::Options, "CheckBoxRatoli"}, "Clic del &ratón sobre los botones"},
    {{Window::Options, "ButtonTriaTecla"}, "Elegir la tecla"},
    {{Window::Options, "LabelDispositiu"}, "&Dispositivo:"},
    {{Window::Options, "ButtonTriaDispositiu"}, "Elegir el dispositivo"},
    {{Window::Options, "LabelBoto"}, "&Botón:"},
    {{Window::Options, "ButtonTriaBoto"}, "Elegir el botón"},
    {{Window::Options, "LabelAcceptacio"}, "Tiempo de a&ceptación (ms):"},
    {{Window::Options, "LabelAlliberament"}, "Tiempo de &liberación (ms):"},
    {{Window::Options, "LabelPrimerElement"},
     "Tiempo de más en el &primer elemento (ms):"},
    {{Window::Options, "LabelVoltes"}, "&Vueltas sin selección antes de pararse:"},
    {{Window::Options, "LabelRessaltat"}, "&Resaltado:"},
    {{Window::Options, "CheckBoxRecordaJocs"}, "Recordar cada &juego"},
    {{Window::Options, "CheckBoxSenseDialeg"},
     "Un juego recordado empieza &sin el diálogo de teclas"},
    {{Window::Options, "LabelMida"}, "Ta&maño de las ventanas (al reiniciar):"},
    {{Window::Options, "CheckBoxSoPerPas"}, "S&onido en cada paso"},
    {{Window::Options, "CheckBoxVeuPerPas"}, "Vo&z en cada paso"},
    {{Window::Options, "BitBtnOK"}, "&Aceptar"},
    {{Window::Options, "BitBtnCancel"}, "&Cancelar"},
};

// Dereferences the global form pointers, so the windows must have been created before the call.
// Whatever is neither Main nor Options ends at the key dialog; a new Window value needs its own
// line here and in layoutOf.
forms::Form& formOf(Window window) {
  if (window == Window::Main) return *FormPrincipal;
  if (window == Window::Options) return *FormOpcions;
  return *FormQuinesTeclesControlanElJoc;
}

// Has to pair each window with the layout it is built from, in step with formOf, because the
// Catalan test compares the running text from one with the resource text from the other.
const forms::FormLayout& layoutOf(Window window) {
  if (window == Window::Main) return layouts::FormPrincipal;
  if (window == Window::Options) return layouts::FormOpcions;
  return layouts::FormQuinesTeclesControlanElJoc;
}

// The text at a place as the running windows show it now.
std::string textAt(const Place& place) {
  forms::Form& form = formOf(place.window);
  if (place.component.empty()) return form.caption();
  // These two titles are string members of the main window, not components, so they are read
  // directly and before the lookup by name. The window of the place is not consulted, so the names
  // must stay unique to the main window in the table.
  if (place.component == "TextTitol") return FormPrincipal->TextTitol;
  if (place.component == "TextEspera") return FormPrincipal->TextEspera;
  // The dotted names are keys of the table and not component names; they have to be caught before
  // form.find gets to see them.
  if (place.component == "OpenDialogProgramaExtern.title")
    return FormPrincipal->OpenDialogProgramaExtern->title();
  if (place.component == "OpenDialogProgramaExtern.filter")
    return FormPrincipal->OpenDialogProgramaExtern->filter();
  // Menu items and controls are separate branches of the component classes, each with its own
  // caption. The cast to MenuItem is tried first, and whatever fails it is fetched as a Control.
  forms::Component* component = form.find(place.component);
  if (auto* item = dynamic_cast<forms::MenuItem*>(component)) return item->caption();
  return form.get<forms::Control>(place.component)->caption();
}

// The text at a place as the window's resource (its layout) creates it.
std::string resourceTextAt(const Place& place) {
  const forms::FormLayout& layout = layoutOf(place.window);
  if (place.component.empty()) return std::string(layout.caption);
  std::string name = place.component;
  // The suffix has to be tested before the name is cut at the dot.
  // "OpenDialogProgramaExtern.filter" gives filter = true and then the row name
  // "OpenDialogProgramaExtern"; the ".title" form gives the same row name with filter = false, and
  // so returns the row's text.
  const bool filter = name.ends_with(".filter");
  if (auto dot = name.find('.'); dot != std::string::npos) name.resize(dot);
  for (const forms::Row& row : layout.rows)
    if (row.name == name) return std::string(filter ? row.options.filter : row.text);
  // ADD_FAILURE marks the test as failed but lets it run on, so a place without a row is reported
  // by name and the remaining places are still compared.
  ADD_FAILURE() << "no row " << name << " in layout " << layout.name;
  return {};
}

// Takes a snapshot of the running windows at the places the table lists. The Spanish values are
// ignored here; the table serves just as the list of places, so two snapshots can be compared
// whatever language is in force.
std::map<Place, std::string> switchedTexts() {
  std::map<Place, std::string> out;
  for (const auto& [place, spanish] : kSpanish) out[place] = textAt(place);
  return out;
}

// Every caption, text and hint of the four windows, by form and component.
std::map<std::string, std::string> everyText() {
  // Keys look like "FormPrincipal caption", "FormPrincipal MenuCatala" and "FormPrincipal
  // TextTimerParo hint". A component that is neither a control nor a menu item adds no entry, and
  // neither do the strings TextTitol and TextEspera.
  std::map<std::string, std::string> out;
  for (const auto& form : forms::app().forms()) {
    out[form->name() + " caption"] = form->caption();
    for (forms::Component* component : form->components()) {
      const std::string key = form->name() + " " + component->name();
      if (auto* control = dynamic_cast<forms::Control*>(component)) {
        out[key] = control->caption();
        out[key + " hint"] = control->hint();
      } else if (auto* item = dynamic_cast<forms::MenuItem*>(component)) {
        out[key] = item->caption();
      }
    }
  }
  return out;
}

// Looks in the fake desktop's files instead of asking the program. A missing file and a missing
// key give two different markers, so a failed check tells which of the two happened.
std::string settingsValue(testing_world::World& w) {
  auto file = w.desktop.files.find("Quirvenc.ini");
  if (file == w.desktop.files.end()) return "(no file)";
  return desktop::iniLookup(file->second, "Quirvenc", "Llengua").value_or("(no key)");
}

// googletest builds a new fixture for each test, so every test starts with its own world and newly
// created windows, and no language choice carries over from another test.
struct Language : ::testing::Test {
  testing_world::World w;
  Language() { w.createWindows(); }
};

TEST_F(Language, SpanishSwitchSetsEveryTextOfTheTable) {
  w.chooseMenu("MenuCastellano");

  for (const auto& [place, spanish] : kSpanish)
    EXPECT_EQ(textAt(place), spanish) << "at " << place.component;
  // The two menu marks act as a pair: choosing one language has to clear the mark of the other as
  // well as set its own.
  EXPECT_FALSE(FormPrincipal->MenuCatala->checked());
  EXPECT_TRUE(FormPrincipal->MenuCastellano->checked());
}

TEST_F(Language, CatalanSwitchRestoresTheResourceTexts) {
  // Before any switch the windows hold their resource texts.
  for (const auto& [place, spanish] : kSpanish)
    if (place.component != "TextTitol" && place.component != "TextEspera") {
      // The two titles are left out because they are not components with a layout row to compare
      // against; their Catalan values are checked literally further down.
      EXPECT_EQ(textAt(place), resourceTextAt(place)) << "at " << place.component;
    }
  // Taken before the first switch, so that the comparison after the round trip covers the two
  // titles as well as the component texts.
  const std::map<Place, std::string> atStart = switchedTexts();

  // Going through Spanish first matters: without it the windows would still hold their initial
  // texts, and the check would pass even if the Catalan switch set nothing.
  w.chooseMenu("MenuCastellano");
  w.chooseMenu("MenuCatala");

  EXPECT_EQ(switchedTexts(), atStart);
  EXPECT_EQ(FormPrincipal->TextTitol, "Quirvenc");
  EXPECT_EQ(FormPrincipal->TextEspera, "Un moment si us plau");
  EXPECT_TRUE(FormPrincipal->MenuCatala->checked());
  EXPECT_FALSE(FormPrincipal->MenuCastellano->checked());
}

// The platform's own texts (file dialog, message box buttons) follow every
// switch, a repeated one included.
TEST_F(Language, EachSwitchTellsTheFormLayerItsLanguage) {
  w.chooseMenu("MenuCastellano");
  w.chooseMenu("MenuCatala");
  w.chooseMenu("MenuCatala");
  // The whole list is compared, so order and count both matter. The third choice repeats the
  // language already in force and must still add a second "ca"; skipping a switch to the current
  // language would break this.
  EXPECT_EQ(w.backend.languages, (std::vector<std::string>{"es", "ca", "ca"}));
  EXPECT_EQ(forms::app().language(), "ca");
}

// Compares all captions and hints before and after a switch and demands that each difference
// belongs to the table. The check goes one way: a table text that reads the same in both languages
// need not show up as changed.
TEST_F(Language, SwitchTouchesNoTextOutsideTheTable) {
  const std::map<std::string, std::string> before = everyText();
  w.chooseMenu("MenuCastellano");
  const std::map<std::string, std::string> after = everyText();

  std::set<std::string> inTable;
  // Builds keys in the very format of everyText, with "caption" standing for the empty component.
  // Names that everyText does not produce, such as "FormPrincipal TextTitol", are harmless extra
  // members of the set.
  for (const auto& [place, spanish] : kSpanish)
    inTable.insert(formOf(place.window).name() + " " +
                   (place.component.empty() ? "caption" : place.component));
  std::set<std::string> changed;
  // before.at throws if a key turns up that was not there earlier, so the test also fails when a
  // switch adds a component.
  for (const auto& [key, text] : after)
    if (before.at(key) != text) changed.insert(key);

  for (const std::string& key : changed) EXPECT_TRUE(inTable.count(key)) << key;
  // The ones the table leaves alone, among them texts that would read wrong
  // if a switch touched them by mistake.
  for (const char* key :
       {"FormPrincipal MenuCatala", "FormPrincipal MenuCastellano",
        "FormPrincipal TextTimerParo hint", "FormPrincipal SpinEditTempsTimer hint",
        "FormQuinesTeclesControlanElJoc CheckBoxShift",
        "FormQuinesTeclesControlanElJoc CheckBoxReturn",
        "FormQuinesTeclesControlanElJoc ComboBoxTitolFinestra hint", "AboutBox caption",
        "AboutBox Memo1", "FormNivellEntradaDAudio caption"})
    EXPECT_EQ(after.at(key), before.at(key)) << key;
}

TEST_F(Language, CaptionComesFromTheNewTitleNotTheOldCaption) {
  // While a game starts, the caption shows the waiting title.
  FormPrincipal->setCaption(FormPrincipal->TextEspera);
  // Both possible wrong sources are spoiled: the caption holds the waiting title, and TextTitol
  // holds a stale string. The expected "Quirvenc" can then come neither from keeping the caption
  // nor from copying the old title before it is replaced.
  FormPrincipal->TextTitol = "(stale)";
  w.chooseMenu("MenuCastellano");
  EXPECT_EQ(FormPrincipal->caption(), "Quirvenc");
}

TEST_F(Language, EachSwitchWritesItsValueOnceAfterTheTexts) {
  // Pairs the menu item to choose with the value expected in the settings file. The values are
  // upper case, which the start-up reading depends on: it compares the case of the value.
  struct Case {
    const char* item;
    const char* value;
  };
  // Catalan stands twice in the list, so the last round shows that choosing the language already
  // in force writes its value again.
  for (const Case& c : {Case{"MenuCastellano", "CASTELLANO"},
                        Case{"MenuCatala", "CATALA"}, Case{"MenuCatala", "CATALA"}}) {
    // Clearing the log in each round makes the comparison below mean one write for this switch,
    // not a running total over the rounds.
    w.desktop.clearLog();
    w.chooseMenu(c.item);
    EXPECT_EQ(w.desktop.log({"WritePrivateProfileStringA"}),
              std::vector<std::string>{"WritePrivateProfileStringA [Quirvenc] Llengua=" +
                                       std::string(c.value) + " Quirvenc.ini"})
        << c.item;
    // The log shows that the call was made; this reads the stored file back to show that the value
    // landed under the section and key that the reading looks for.
    EXPECT_EQ(settingsValue(w), c.value);
  }
}

TEST_F(Language, FailedWriteStillSwitchesAndSaysNothing) {
  // Must be set before the switch. The world starts without a settings file, so after the refused
  // write the lookup still answers "(no file)", while the caption and the menu mark show that the
  // switch itself went through.
  w.desktop.failWrites = true;
  w.chooseMenu("MenuCastellano");
  EXPECT_EQ(FormPrincipal->SpeedButtonPara->caption(), "&Parar");
  EXPECT_TRUE(FormPrincipal->MenuCastellano->checked());
  EXPECT_EQ(settingsValue(w), "(no file)");
  EXPECT_TRUE(w.backend.messageBoxes.empty());
}

TEST_F(Language, SwitchKeepsTheGameAndLeavesTheScanPaused) {
  game_setup::setUpGame(w,
                        {.tick = {"CheckBoxEspai", "CheckBoxEsquerra", "CheckBoxDreta"}});
  // A precondition: if the scan were not running here, finding it stopped after the switch would
  // prove nothing.
  ASSERT_TRUE(FormPrincipal->TimerEscaneig->enabled());
  // Keys, title and button states are copied before the switch, because afterwards the globals and
  // the form are read again and compared with these copies.
  const auto keys = TeclesJoc;
  const std::string title = FormPrincipal->TitolJoc;
  std::vector<bool> enabled;
  for (auto* b : {FormPrincipal->SpeedButtonPara, FormPrincipal->SpeedButtonDispara,
                  FormPrincipal->SpeedButtonEsquerra, FormPrincipal->SpeedButtonDreta,
                  FormPrincipal->SpeedButtonPuja, FormPrincipal->SpeedButtonBaixa})
    enabled.push_back(b->enabled());

  w.chooseMenu("MenuCastellano");
  // Lets five seconds of the world's clock pass, so that a scan resuming by itself after a delay
  // would be noticed as well as one that was not stopped at all.
  w.backend.advance(5000);

  EXPECT_FALSE(FormPrincipal->TimerEscaneig->enabled());
  EXPECT_FALSE(FormPrincipal->PopupMenuActiu->checked());
  EXPECT_EQ(TeclesJoc, keys);
  EXPECT_EQ(FormPrincipal->TitolJoc, title);
  std::vector<bool> enabledAfter;
  for (auto* b : {FormPrincipal->SpeedButtonPara, FormPrincipal->SpeedButtonDispara,
                  FormPrincipal->SpeedButtonEsquerra, FormPrincipal->SpeedButtonDreta,
                  FormPrincipal->SpeedButtonPuja, FormPrincipal->SpeedButtonBaixa})
    enabledAfter.push_back(b->enabled());
  EXPECT_EQ(enabledAfter, enabled);

  // Actiu, and only Actiu, resumes it.
  w.chooseMenu("PopupMenuActiu");
  EXPECT_TRUE(FormPrincipal->TimerEscaneig->enabled());
}

// --- the start-up reading -----------------------------------------------------

struct SavedLanguageCase {
  // Becomes the suffix of the test's name, so it must be unique in the list and made of letters
  // and digits, as googletest demands.
  const char* name;
  std::optional<std::string> file;  // nullopt: no file
  bool spanish;
};

// Control bytes, a broken section line, an empty key and the value after a
// zero byte.
const char kGarbage[] = "\x01\xff[[=]\n=\n\0CASTELLANO\n";

class SavedLanguage : public ::testing::TestWithParam<SavedLanguageCase> {};

// Each case puts its file in place, creates the windows, runs the reading once and then looks at
// three things: the language in force, the calls made and the file afterwards. It builds its own
// world instead of using the Language fixture, whose constructor would create the windows before
// the file exists.
TEST_P(SavedLanguage, OnlyExactlyCastellanoSwitchesToSpanish) {
  testing_world::World w;
  if (GetParam().file) w.desktop.files["Quirvenc.ini"] = *GetParam().file;
  w.createWindows();
  // Window creation may log calls of its own; from here on the log holds just what the reading
  // does.
  w.desktop.clearLog();

  LlegeixLlenguaDesada();

  // Comparing the whole filtered log shows that a single call reads the setting, even when the
  // file is missing or malformed.
  EXPECT_EQ(w.desktop.log({"GetPrivateProfileStringA"}),
            std::vector<std::string>{
                "GetPrivateProfileStringA [Quirvenc] Llengua Quirvenc.ini"});
  EXPECT_EQ(FormPrincipal->MenuCastellano->checked(), GetParam().spanish);
  // Told once, before any window shows, whichever language it is.
  EXPECT_EQ(w.backend.languages,
            std::vector<std::string>{GetParam().spanish ? "es" : "ca"});
  // A component caption and a string member of the form are both checked, since a switch sets the
  // two by different routes.
  EXPECT_EQ(FormPrincipal->SpeedButtonDreta->caption(),
            GetParam().spanish ? "&Derecha" : "&Dreta");
  EXPECT_EQ(FormPrincipal->TextEspera,
            GetParam().spanish ? "Un momento por favor" : "Un moment si us plau");
  // Reading writes nothing, not even a file: what was there stays as it was.
  EXPECT_TRUE(w.desktop.log({"WritePrivateProfileStringA"}).empty());
  // Compares the whole content, so a rewrite that merely tidied line ends or case would be caught.
  // With no file at the start, none may have been created.
  if (GetParam().file)
    EXPECT_EQ(w.desktop.files.at("Quirvenc.ini"), *GetParam().file);
  else
    EXPECT_FALSE(w.desktop.files.count("Quirvenc.ini"));
}

// Section and key names match in any case, but the value must be exactly CASTELLANO: "castellano",
// one letter less and one letter more all stay Catalan. The overlong value is the right word
// followed by 60 more letters, 70 in all, so accepting a matching beginning would fail. The
// garbage is built with its length, sizeof minus the terminator, because a plain conversion from a
// C string would stop at the zero byte and lose the text behind it.
INSTANTIATE_TEST_SUITE_P(
    Files, SavedLanguage,
    ::testing::Values(
        SavedLanguageCase{"NoFile", std::nullopt, false},
        SavedLanguageCase{"Castellano", "[Quirvenc]\nLlengua=CASTELLANO\n", true},
        SavedLanguageCase{"NamesInOtherCase", "[QUIRVENC]\r\nllengua=CASTELLANO\r\n",
                          true},
        SavedLanguageCase{"Catala", "[Quirvenc]\nLlengua=CATALA\n", false},
        SavedLanguageCase{"LowerCase", "[Quirvenc]\nLlengua=castellano\n", false},
        SavedLanguageCase{"FirstLetterUpper", "[Quirvenc]\nLlengua=Castellano\n", false},
        SavedLanguageCase{"Longer", "[Quirvenc]\nLlengua=CASTELLANOS\n", false},
        SavedLanguageCase{"Shorter", "[Quirvenc]\nLlengua=CASTELLAN\n", false},
        SavedLanguageCase{"OtherSection", "[Altres]\nLlengua=CASTELLANO\n", false},
        SavedLanguageCase{"NoKey", "[Quirvenc]\nIdioma=CASTELLANO\n", false},
        SavedLanguageCase{"Empty", "", false},
        SavedLanguageCase{"Garbage", std::string(kGarbage, sizeof kGarbage - 1), false},
        SavedLanguageCase{"OverlongValue",
                          "[Quirvenc]\nLlengua=CASTELLANO" + std::string(60, 'O') + "\n",
                          false}),
    [](const auto& info) { return std::string(info.param.name); });

// Runs the real start-up from end to end. The checks during the run are callbacks on the world's
// clock that copy what they see into locals; the comparisons follow once RunQuirvenc has returned.
TEST(StartUp, SavedSpanishIsInForceBeforeAnyWindowIsShown) {
  testing_world::World w;
  w.desktop.files["Quirvenc.ini"] = "[Quirvenc]\nLlengua=CASTELLANO\n";
  // The callback times are absolute on the world's clock, so they are counted from the moment
  // before start-up begins.
  const std::uint32_t start = w.now();
  // During the splash: the main window is hidden and already Spanish.
  bool mainShownDuringSplash = true;
  std::string captionDuringSplash;
  // Has to be scheduled before RunQuirvenc, which takes over control until the program ends. The
  // flag starts as true and the caption as empty, so a callback that did not run would fail the
  // checks.
  w.backend.at(start + 1000, [&] {
    mainShownDuringSplash = FormPrincipal->visible();
    captionDuringSplash = FormPrincipal->SpeedButtonEsquerra->caption();
  });
  // Start-up asks for a game: the open dialog carries the Spanish title.
  w.backend.openDialogAnswers.push_back(std::nullopt);
  std::string dialogTitle;
  // Reads the title at the three-second mark and then closes the main window, which brings the run
  // to its end so that the checks below are reached.
  w.backend.at(start + 3000, [&] {
    dialogTitle = FormPrincipal->OpenDialogProgramaExtern->title();
    FormPrincipal->close();
  });

  quirvenc::RunQuirvenc({}, {});

  EXPECT_FALSE(mainShownDuringSplash);
  EXPECT_EQ(captionDuringSplash, "&Izquierda");
  EXPECT_EQ(dialogTitle, "Abrir - Programa externo");
  // The read filter names the section, so reads of other sections do not count, while the write
  // filter catches a write to any section. One read and no write is expected: starting in the
  // saved language must not save it again.
  const std::vector<std::string> settings = w.desktop.log(
      {"GetPrivateProfileStringA [Quirvenc]", "WritePrivateProfileStringA"});
  EXPECT_EQ(settings, (std::vector<std::string>{
                          "GetPrivateProfileStringA [Quirvenc] Llengua Quirvenc.ini"}));
}

}  // namespace
