// SPDX-License-Identifier: GPL-3.0-or-later
// The demo game's rules, the same in every build: a player moved by the
// arrow keys, an action on Space, Shift or Return, a window titled "Pause"
// on Escape (Escape there closes it), and an exit that asks for Return after
// Alt+F4 or a request to close the game's window; Escape while that
// question is up withdraws it. Every key and every change goes to the key
// log. The windows of each build show the state and carry out the outcome
// of each event; they hold no rule of their own.
#pragma once

#include "demo-game/core/KeyLog.h"

namespace demogame {

// The play area and the player, in the window's pixels.
struct Field {
  int width = 400;
  int height = 300;
  int player = 20;  // the player's side
  int step = 10;    // one arrow key's move
};

// Which of the game's windows received a key or a close request.
enum class Where { Playfield, PauseWindow };

// What an event changed, for the windows to show.
enum class Outcome {
  Nothing,
  Moved,
  Acted,
  PauseOpened,
  PauseRaised,  // Escape in the playfield while the pause window is open
  PauseClosed,
  ExitAsked,
  ExitCancelled,
  Exit,  // the game ends now
};

class Game {
 public:
  // The player starts in the middle of `field`.
  Game(KeyLog& log, Field field);

  // A key pressed in `where`; `altHeld` when Alt is down with it, `repeat`
  // for the keyboard's auto-repeat of a key already down (neither logged
  // nor acted on: the log lists presses).
  Outcome keyDown(const GameKey& key, Where where, bool altHeld, bool repeat = false);
  void keyUp(const GameKey& key);
  // The window manager's (or the system's) request to close a window.
  Outcome closeRequested(Where where);
  // The game as a whole gained or lost the keyboard; logged on a change.
  void focusChanged(bool in);
  // The playfield's new size (a full-screen window, a window manager's).
  void resize(int width, int height);

  const Field& field() const { return field_; }
  int playerX() const { return x_; }
  int playerY() const { return y_; }
  int actions() const { return actions_; }
  bool pauseOpen() const { return pauseOpen_; }
  bool exitAsked() const { return exitAsked_; }
  bool over() const { return over_; }

 private:
  Outcome playfieldKey(Key key, bool altHeld);
  Outcome move(int dx, int dy);
  Outcome openPause();
  Outcome closePause();
  Outcome askExit();

  KeyLog& log_;
  Field field_;
  int x_;
  int y_;
  int actions_ = 0;
  bool focused_ = false;
  bool pauseOpen_ = false;
  bool exitAsked_ = false;
  bool over_ = false;
};

}  // namespace demogame
