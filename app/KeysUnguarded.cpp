// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/KeysUnguarded.h"

namespace quirvenc {

// Chooses between two string literals by an exact, case-sensitive match on the code, so the
// returned view stays valid for the whole run and needs no freeing.
std::string_view KeysUnguardedText(std::string_view language) {
  if (language == "es")
    return "No se ha podido iniciar el guardi\u00e1n de las teclas: si Quirvenc se "
           "cierra de golpe, una tecla que mantenga pulsada puede quedarse pulsada. "
           "Quirvenc sigue funcionando.";
  return "No s'ha pogut engegar el guardi\u00e0 de les tecles: si Quirvenc es tanca "
         "de cop, una tecla que mantingui premuda pot quedar premuda. Quirvenc "
         "continua funcionant.";
}

}  // namespace quirvenc
