// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Notices.h"

#include <string_view>

#include "forms/Application.h"

namespace {

// Turns a Notice into text by searching a compile-time table that pairs each value with its
// Catalan and Spanish wording. The language is read from the application on each call, so nothing
// here needs refreshing when it changes. The views point into string literals, and the caller
// receives its own copy.
struct NoticeText {
  Notice notice;
  std::string_view catalan;
  std::string_view spanish;
};

// The menu names are Windows' own in each language, so the user finds them
// as written.
constexpr NoticeText kNotices[] = {
    {Notice::ElevatedGame,
     "El joc s'executa com a administrador i Quirvenc no hi pot enviar tecles. "
     "Tanqueu el joc i obriu-lo normalment, sense \u00abExecuta com a "
     "administrador\u00bb.",
     "El juego se ejecuta como administrador y Quirvenc no puede enviarle teclas. "
     "Cierre el juego y \u00e1bralo normalmente, sin \u00abEjecutar como "
     "administrador\u00bb."},
    {Notice::GameNotInFront, "El joc no ha passat al davant: torneu-ho a provar",
     "El juego no ha pasado delante: vuelva a probar"},
    {Notice::MicrophoneRefused,
     "El Windows no deixa que els programes facin servir el micr\u00f2fon. Obriu "
     "Configuraci\u00f3 > Privadesa i seguretat > Micr\u00f2fon i activeu "
     "\u00abPermet que les aplicacions d'escriptori accedeixin al micr\u00f2fon\u00bb. "
     "Voleu obrir aquesta configuraci\u00f3 ara?",
     "Windows no deja que los programas usen el micr\u00f3fono. Abra "
     "Configuraci\u00f3n > Privacidad y seguridad > Micr\u00f3fono y active "
     "\u00abPermitir que las aplicaciones de escritorio accedan al micr\u00f3fono\u00bb. "
     "\u00bfQuiere abrir esta configuraci\u00f3n ahora?"},
};

}  // namespace

std::string TextOf(Notice notice) {
  // Spanish needs exactly "es"; any other language code gets the Catalan text.
  const bool spanish = forms::app().language() == "es";
  for (const NoticeText& row : kNotices)
    if (row.notice == notice) return std::string(spanish ? row.spanish : row.catalan);
  // Reached only when no row matches: the compiler does not tie kNotices to the enum, so a new
  // Notice needs its row too.
  return {};
}
