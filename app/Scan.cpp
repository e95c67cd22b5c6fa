// SPDX-License-Identifier: GPL-3.0-or-later
// The scan cycle: a timer moves the highlight over the usable items and puts
// the pointer on the highlighted button; the pop-up menu suspends it and the
// item "Actiu" resumes it.
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "app/ScanOptions.h"
#include "app/UnitQuirvenc.h"
#include "keys/UnitQuinesTeclesControlenElJoc.h"
#include "resources/layouts/ScanPoint.h"

namespace {

// Item k (1..5) is usable when key table slot k - 1 holds a key; Para (0)
// never is. Only the five slots of the table are ever read.
bool isUsable(std::int32_t item) {
  return item >= 1 && item <= static_cast<std::int32_t>(TeclesJoc.size()) &&
         TeclesJoc[static_cast<std::size_t>(item - 1)] != 0;
}

// The smallest usable item in [from, last], or nothing.
std::int32_t firstUsableFrom(std::int32_t from, std::int32_t last, std::int32_t none) {
  for (std::int32_t item = std::max(from, 1); item <= last; ++item)
    if (isUsable(item)) return item;
  return none;
}

// How many steps one full loop takes: one per usable item, and one step
// when nothing is usable.
std::int32_t stepsPerLoop() {
  std::int32_t usable = 0;
  for (std::int32_t item = 1; item <= static_cast<std::int32_t>(TeclesJoc.size()); ++item)
    if (isUsable(item)) ++usable;
  return std::max(usable, 1);
}

// The frame a highlight draws; nothing for today's yellow caption. Six
// pixels at 100 %: a third of it the darker colour outside, then the fore
// colour; each pair is at least 7:1 where its colours meet and against the
// light grey of the window and the other buttons.
std::optional<forms::ButtonFrame> frameFor(Ressaltat ressaltat) {
  constexpr int kWidth = 6;
  switch (ressaltat) {
    case Ressaltat::MarcGrocNegre:
      return forms::ButtonFrame{kWidth, forms::clYellow, forms::clBlack, forms::clBlack};
    case Ressaltat::MarcNegreGroc:
      return forms::ButtonFrame{kWidth, forms::clBlack, forms::clYellow, forms::clBlack};
    case Ressaltat::MarcBlancBlau:
      return forms::ButtonFrame{kWidth, forms::clWhite, forms::clNavy, forms::clNavy};
    case Ressaltat::Color:
      break;
  }
  return std::nullopt;
}

// Tenths of a second to a timer interval. A text that reads as 0 or less
// gives 0 (a timer that never ticks), and a huge one the longest interval
// the timer queue orders correctly.
std::uint32_t stepIntervalMs(int tenths) {
  const std::int64_t ms = std::int64_t{tenths} * 100;
  return static_cast<std::uint32_t>(std::clamp<std::int64_t>(ms, 0, INT32_MAX));
}

}  // namespace

void TFormPrincipal::RestauraColorsBotons() {
  for (forms::SpeedButton* button :
       {SpeedButtonPara, SpeedButtonDispara, SpeedButtonEsquerra, SpeedButtonDreta,
        SpeedButtonPuja, SpeedButtonBaixa}) {
    button->setFontColor(forms::clWindowText);
    button->setFrame({});
    button->setLit(false);
  }
}

void TFormPrincipal::PasEscaneig() {
  // A key held for a game whose window has gone would repeat into whatever
  // window comes next. A key sent while no window had the game's title went
  // to the active window on purpose; there is no window to have gone.
  if (TeclaPremuda != 0 && FinestraJoc != 0 && !desktop::Desktop().IsWindow(FinestraJoc))
    ReleaseHeldKey();
  RestauraInterval();

  // While a movement key is held the player is using the game: no loop
  // counts. Otherwise, the step that would begin one loop too many pauses.
  const bool holding = EstatAccio >= 2 && EstatAccio <= 5;
  if (!holding && Escaneig.voltes > 0 &&
      ++passosSenseSeleccio_ > Escaneig.voltes * stepsPerLoop()) {
    SuspenEscaneig();
    pausatPerVoltes_ = true;
    return;
  }
  RestauraColorsBotons();

  // Advance to the next usable item, or back to the first item.
  ItemActual = firstUsableFrom(ItemActual + 1, DarrerItem, PrimerItem);

  if (EstatAccio >= 2 && EstatAccio <= 5) {
    // A movement key is held: the next selection must be able to release it.
    ItemActual = 0;
  } else {
    if (ItemActual == 0) ItemActual = 1;
    // With nothing usable the item lands past the last button: nothing is
    // highlighted and a selection does nothing.
    if (!isUsable(ItemActual))
      ItemActual = firstUsableFrom(ItemActual + 1, DarrerItem, DarrerItem + 1);
  }

  const std::array<forms::SpeedButton*, 6> buttons{
      SpeedButtonPara,  SpeedButtonDispara, SpeedButtonEsquerra,
      SpeedButtonDreta, SpeedButtonPuja,    SpeedButtonBaixa};
  if (ItemActual >= 0 && ItemActual < static_cast<std::int32_t>(buttons.size()))
    Ressalta(*buttons[static_cast<std::size_t>(ItemActual)]);

  const layouts::ScanPoint scanAt = layouts::scanPoint(ItemActual);
  desktop::Point pointer{scanAt.x, scanAt.y};
  desktop::DesktopServices& services = desktop::Desktop();
  services.ClientToScreen(handle(), pointer);
  services.SetCursorPos(pointer.x, pointer.y);
  SonaPas();
  CheckCovered();

  // The first item shown after a (re)start or a selection stays longer.
  const std::uint32_t interval = TimerEscaneig->interval();
  if (primerElement_ && Escaneig.tempsPrimerElement > 0) {
    intervalNormal_ = interval;
    pasAllargat_ = true;
    TimerEscaneig->setInterval(static_cast<std::uint32_t>(std::min<std::int64_t>(
        std::int64_t{interval} + Escaneig.tempsPrimerElement, INT32_MAX)));
  }
  primerElement_ = false;
}

void TFormPrincipal::RestauraInterval() {
  if (!pasAllargat_) return;
  pasAllargat_ = false;
  TimerEscaneig->setInterval(intervalNormal_);
}

void TFormPrincipal::Ressalta(forms::SpeedButton& button) {
  const std::optional<forms::ButtonFrame> frame = frameFor(Escaneig.ressaltat);
  if (frame)
    button.setFrame(*frame);
  else
    button.setFontColor(forms::clYellow);
  button.setLit(true);
}

void TFormPrincipal::TimerEscaneigTimer(Sender) {
  PasEscaneig();
}

void TFormPrincipal::SpinEditTempsTimerChange(Sender) {
  pasAllargat_ = false;  // the new length holds from now on
  TimerEscaneig->setInterval(stepIntervalMs(SpinEditTempsTimer->value()));
}

void TFormPrincipal::PopupMenu1Popup(Sender) {
  SuspenEscaneig();
}

void TFormPrincipal::SuspenEscaneig() {
  setCaption(TextTitol);
  AllibraTecla(TeclaPremuda);
  PopupMenuActiu->setChecked(false);
  TimerEscaneig->setEnabled(false);
  RestauraColorsBotons();
  // The first step after resumption wraps and starts at the lowest usable
  // item.
  ItemActual = DarrerItem;
}

void TFormPrincipal::PopupMenuActiuClick(Sender) {
  EstatAccio = 0;
  pausatPerVoltes_ = false;
  passosSenseSeleccio_ = 0;
  primerElement_ = true;
  RestauraInterval();
  PopupMenuActiu->setChecked(true);
  TimerEscaneig->setEnabled(true);
}

bool TFormPrincipal::ReprenDespresDeVoltes() {
  if (!pausatPerVoltes_) return false;
  PopupMenuActiuClick(PopupMenuActiu);
  return true;
}

void TFormPrincipal::ComptaSeleccio() {
  passosSenseSeleccio_ = 0;
  primerElement_ = true;
  RestauraInterval();
}
