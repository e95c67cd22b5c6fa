// SPDX-License-Identifier: GPL-3.0-or-later
#include "entry/linux/WaylandNotice.h"

#include <QMessageBox>
#include <cstdlib>
#include <string>

#include "forms/qt/QtBackend.h"

namespace quirvenc::linux_entry {
namespace {

// Its own caption, so that it is never taken for the main window.
constexpr const char* kCaption = "Quirvenc - Wayland";

// Any language other than "es" gets the Catalan text, so an unknown or empty code still yields a
// notice. The caller decodes the result with QString::fromUtf8, so both texts must be UTF-8 in the
// program.
const char* noticeText(const std::string& language) {
  if (language == "es")
    return "Esta sesi\u00f3n es de Wayland: Quirvenc funciona a trav\u00e9s de XWayland "
           "y solo puede enviar teclas a los juegos que se ejecutan en \u00e9l (juegos "
           "X11). Los juegos nativos de Wayland no reciben las teclas.\n\n"
           "El puntero que ve no sigue el barrido: un clic del rat\u00f3n solo "
           "selecciona mientras el puntero real est\u00e1 sobre una ventana X11. Use "
           "como conmutador una tecla o un dispositivo (men\u00fa Opciones...), que no "
           "necesitan el puntero.";
  return "Aquesta sessi\u00f3 \u00e9s de Wayland: Quirvenc funciona a trav\u00e9s "
         "d'XWayland i nom\u00e9s pot enviar tecles als jocs que s'hi executen (jocs "
         "X11). Els jocs nadius de Wayland no reben les tecles.\n\n"
         "El punter que veieu no segueix l'escaneig: un clic del ratol\u00ed nom\u00e9s "
         "selecciona mentre el punter real \u00e9s damunt d'una finestra X11. Feu servir "
         "com a commutador una tecla o un dispositiu (men\u00fa Opcions...), que no "
         "necessiten el punter.";
}

// Not modal: the start goes on (splash, game, key dialog) while it is open.
void showNotice(const std::string& language) {
  // On the heap and without a parent, because show() returns at once and the box must outlive this
  // function.
  auto* box = new QMessageBox(QMessageBox::Information, QString::fromUtf8(kCaption),
                              QString::fromUtf8(noticeText(language)), QMessageBox::Ok);
  // Nobody keeps the pointer, so the box frees itself when the user closes it.
  box->setAttribute(Qt::WA_DeleteOnClose);
  // Set before show(): changing a window flag on a visible widget hides it.
  box->setWindowFlag(Qt::WindowStaysOnTopHint);
  box->setModal(false);
  box->show();
}

}  // namespace

bool underWayland() {
  const char* display = std::getenv("WAYLAND_DISPLAY");
  // A variable that is set but empty counts as no Wayland session; the null test must come before
  // the dereference.
  return display && *display;
}

void armWaylandNotice(forms::qt::QtBackend& backend) {
  if (!underWayland()) return;
  // The handler carries its own `shown` flag, hence `mutable`, and refers to nothing local here,
  // so it can run long after this function has returned.
  backend.onLanguageChanged = [shown = false](const std::string& language) mutable {
    if (shown) return;
    // With "es" first and another language later, only the Spanish notice appears; the second call
    // ends at the test above.
    shown = true;
    showNotice(language);
  };
}

}  // namespace quirvenc::linux_entry
