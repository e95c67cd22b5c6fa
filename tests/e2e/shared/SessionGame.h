// SPDX-License-Identifier: GPL-3.0-or-later
// What a build's GameSession passes straight on to its session (the Linux
// build's QuirvencSession, the Windows build's WineSession): the calls both
// sessions answer alike.
#pragma once

#include <utility>

#include "shared/GameSession.h"

namespace e2e {

template <class Session>
class SessionGame : public GameSession {
 public:
  template <class... Arguments>
  explicit SessionGame(Arguments&&... arguments)
      : session_(std::forward<Arguments>(arguments)...) {}

  Driver& driver() override { return session_.driver(); }
  KeyLog& log() override { return session_.log(); }
  Process& quirvenc() override { return session_.quirvenc(); }
  std::optional<ScreenPoint> scanPoint(int item) override {
    return session_.scanPoint(item);
  }
  bool waitForItem(int item, std::chrono::milliseconds timeout) override {
    return session_.waitForItem(item, timeout);
  }
  std::string describePointer() override { return session_.describePointer(); }
  std::string folder() override { return session_.folder(); }

 protected:
  Session session_;
};

}  // namespace e2e
