// SPDX-License-Identifier: GPL-3.0-or-later
// The switch filter: which presses of the switches are selections. Every
// switch (the mouse on the scan buttons, the sound, a key, a device, a
// gamepad button) reports its presses and releases with their times, and the
// one filter decides for all of them:
// - a press of a switch that is already down is a repeat and never counts;
// - with an acceptance time, a press counts once it has lasted that long
//   (a tremor's brief touches do not select);
// - with a release time, a press that comes within that time of the last
//   selection is ignored, whichever switch made it (a double hit selects
//   once).
// Times are GetTickCount milliseconds and may wrap.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

enum class Commutador : std::uint8_t { Ratoli, So, Tecla, Dispositiu, Boto };
inline constexpr std::size_t kCommutadors = 5;

class SwitchFilter {
 public:
  enum class Press { Select, Wait, Ignore };

  void setTimes(std::uint32_t acceptanceMs, std::uint32_t releaseMs);
  // Whether either time is set; with neither, every first press selects.
  bool filters() const { return acceptance_ != 0 || release_ != 0; }

  // A press at `t`: a selection now, a wait for the acceptance time, or
  // nothing.
  Press press(Commutador source, std::uint32_t t);
  // A release at `t`: true when it ends a waiting press that had lasted the
  // acceptance time (its deadline passed before anyone looked).
  bool release(Commutador source, std::uint32_t t);
  // True when the waiting press of `source` has lasted the acceptance time
  // at `t` and is held still: it is a selection now.
  bool due(Commutador source, std::uint32_t t);
  // When the first waiting press reaches its acceptance time; nothing when
  // none waits.
  std::optional<std::uint32_t> nextDue() const;
  // The switch has gone (capture closed, device unplugged): it is up.
  void forget(Commutador source);

 private:
  struct State {
    bool down = false;
    bool waiting = false;
    std::uint32_t since = 0;
  };
  bool accept(State& state, std::uint32_t t);
  State& of(Commutador source) { return states_[static_cast<std::size_t>(source)]; }

  std::uint32_t acceptance_ = 0;
  std::uint32_t release_ = 0;
  std::array<State, kCommutadors> states_{};
  std::optional<std::uint32_t> lastSelection_;
};
