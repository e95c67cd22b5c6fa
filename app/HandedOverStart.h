// SPDX-License-Identifier: GPL-3.0-or-later
// A later start of Quirvenc on the same display hands its arguments to the
// one already running and ends. Each build's entry receives them (a socket
// on Linux, WM_COPYDATA on Windows) and passes them here; they are taken on
// the window thread through a message posted to the main window.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/Quirvenc.h"
#include "forms/Types.h"

namespace quirvenc {

// What the running Quirvenc tells the later start, one byte on the wire.
enum class HandOverAnswer : char {
  Taken = '1',       // the game was launched, or the main window came forward
  Waiting = '2',     // a dialog is open; it is taken once that closes
  NotStarted = '0',  // the game could not be launched (or Quirvenc is closing)
};
// Called once per request, on the window thread.
using AnswerHandOver = std::function<void(HandOverAnswer)>;

// Queues the arguments (the later start's own path excluded). When they
// name a game it is launched as "Carregar joc..." launches one (CarregaJoc
// with that program); otherwise the main window comes to the front. While
// a dialog or message box is open, that window comes to the front and the
// request waits until it closes. `answer` hears how it went: after the
// launch was tried, or at once when the request must wait.
void TakeHandedOverStart(std::vector<std::string> arguments, const CommandLineRule& rule,
                         AnswerHandOver answer = nullptr);

// The main window's handler of WM_HANDED_OVER_START, registered once when
// the window is made: takes the next queued request when the window is free.
void TakeNextHandedOverStart(const forms::Message& message);

// Drops what is still queued; RunQuirvenc calls it before the windows go.
void ForgetHandedOverStarts();

// The argument list as it travels between the two starts: the count, then
// each argument's length and bytes (32-bit little-endian numbers), so that
// every argument arrives whole, blanks and quotes included.
std::string EncodeArguments(const std::vector<std::string>& arguments);
// Nothing when the text is not exactly one such list.
std::optional<std::vector<std::string>> DecodeArguments(const std::string& message);

}  // namespace quirvenc
