// SPDX-License-Identifier: GPL-3.0-or-later
#include "demo-game/core/Game.h"

#include <algorithm>

namespace demogame {

// Works out the start position from the field: with the default 400 by 300 and a player of 20, the
// corner is at (190, 140). The log is held by reference, so it must outlive the game.
Game::Game(KeyLog& log, Field field)
    : log_(log),
      field_(field),
      x_((field.width - field.player) / 2),
      y_((field.height - field.player) / 2) {}

// Auto-repeats leave before the log, so it shows one "down" per press. Logging comes before the
// `over_` test, so a press after the exit is still recorded though it changes nothing.
Outcome Game::keyDown(const GameKey& key, Where where, bool altHeld, bool repeat) {
  if (repeat) return Outcome::Nothing;
  log_.key(true, key);
  if (over_) return Outcome::Nothing;
  if (where == Where::PauseWindow)
    return key.key == Key::Escape ? closePause() : Outcome::Nothing;
  return playfieldKey(key.key, altHeld);
}

Outcome Game::playfieldKey(Key key, bool altHeld) {
  // Comes before the pending question, so Alt+F4 is still recognised while it is up; askExit()
  // then answers Nothing.
  if (key == Key::F4 && altHeld) return askExit();
  if (exitAsked_) {
    // The question waits for its answer: Return ends the game, Escape
    // withdraws the question; other keys do nothing meanwhile.
    if (key == Key::Return) {
      log_.event(LogEvent::Exit);
      over_ = true;
      return Outcome::Exit;
    }
    if (key == Key::Escape) {
      exitAsked_ = false;
      return Outcome::ExitCancelled;
    }
    return Outcome::Nothing;
  }
  switch (key) {
    case Key::Left:
      return move(-field_.step, 0);
    case Key::Right:
      return move(field_.step, 0);
    case Key::Up:
      return move(0, -field_.step);
    case Key::Down:
      return move(0, field_.step);
    case Key::Space:
    case Key::Shift:
    case Key::Return:
      ++actions_;
      return Outcome::Acted;
    case Key::Escape:
      return openPause();
    default:
      return Outcome::Nothing;
  }
}

void Game::keyUp(const GameKey& key) {
  log_.key(false, key);
}

Outcome Game::closeRequested(Where where) {
  if (over_) return Outcome::Nothing;
  return where == Where::PauseWindow ? closePause() : askExit();
}

void Game::focusChanged(bool in) {
  if (in == focused_) return;
  focused_ = in;
  log_.event(in ? LogEvent::GainedFocus : LogEvent::LostFocus);
}

// Leaves the player where it was; the next move() brings it within the new limits.
void Game::resize(int width, int height) {
  field_.width = width;
  field_.height = height;
}

// With a width of 400 and a player of 20, x stops at 380: a further Right gives min(380, 390) =
// 380. The outcome is Moved even when the position stays the same.
Outcome Game::move(int dx, int dy) {
  // Inside the field; a field narrower than the player keeps it at 0.
  x_ = std::max(0, std::min(field_.width - field_.player, x_ + dx));
  y_ = std::max(0, std::min(field_.height - field_.player, y_ + dy));
  return Outcome::Moved;
}

Outcome Game::openPause() {
  // Nothing is logged here because the state has not changed.
  if (pauseOpen_) return Outcome::PauseRaised;
  pauseOpen_ = true;
  log_.event(LogEvent::PauseOpen);
  return Outcome::PauseOpened;
}

Outcome Game::closePause() {
  if (!pauseOpen_) return Outcome::Nothing;
  pauseOpen_ = false;
  log_.event(LogEvent::PauseClose);
  return Outcome::PauseClosed;
}

Outcome Game::askExit() {
  // A repeated request neither logs a second line nor asks for a redraw.
  if (exitAsked_) return Outcome::Nothing;
  exitAsked_ = true;
  log_.event(LogEvent::ExitAsked);
  return Outcome::ExitAsked;
}

}  // namespace demogame
