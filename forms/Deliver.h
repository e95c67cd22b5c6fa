// SPDX-License-Identifier: GPL-3.0-or-later
// Running what the platform delivers: a click, a key, a tick, a message.
#pragma once

#include <exception>
#include <utility>

namespace forms {

// A failure that must reach whoever runs the loop instead of being shown
// (the headless backend's "nothing will ever close this" stop).
struct PassesEventLoop {};

// Shows a failure that escaped an event's handlers (Application.cpp).
void showEventFailure(const char* what);

// Runs one event's handlers. A failure inside them is shown in a message box
// and the loop goes on, as after any other event: it never unwinds through
// the platform's own callbacks, which cannot carry it, nor ends the program
// while a game's key may be down.
template <class Handlers>
void deliver(Handlers&& handlers) {
  try {
    std::forward<Handlers>(handlers)();
  } catch (const PassesEventLoop&) {
    throw;
  } catch (const std::exception& failure) {
    showEventFailure(failure.what());
  } catch (...) {
    showEventFailure("Error desconegut");
  }
}

}  // namespace forms
