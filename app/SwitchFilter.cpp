// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SwitchFilter.h"

void SwitchFilter::setTimes(std::uint32_t acceptanceMs, std::uint32_t releaseMs) {
  acceptance_ = acceptanceMs;
  release_ = releaseMs;
  // A press waiting under the old time would otherwise never be decided.
  for (State& state : states_) state.waiting = false;
}

SwitchFilter::Press SwitchFilter::press(Commutador source, std::uint32_t t) {
  State& state = of(source);
  if (state.down) return Press::Ignore;  // auto-repeat, or a second report
  state.down = true;
  state.since = t;
  if (release_ != 0 && lastSelection_ && t - *lastSelection_ < release_)
    return Press::Ignore;
  if (acceptance_ == 0) return accept(state, t) ? Press::Select : Press::Ignore;
  state.waiting = true;
  return Press::Wait;
}

bool SwitchFilter::release(Commutador source, std::uint32_t t) {
  State& state = of(source);
  const bool lastedLongEnough = state.waiting && t - state.since >= acceptance_;
  state.down = false;
  state.waiting = false;
  // A release that comes before the deadline was looked at still shows the
  // press lasted long enough.
  return lastedLongEnough && accept(state, state.since + acceptance_);
}

bool SwitchFilter::due(Commutador source, std::uint32_t t) {
  State& state = of(source);
  if (!state.waiting || t - state.since < acceptance_) return false;
  state.waiting = false;
  return accept(state, state.since + acceptance_);
}

std::optional<std::uint32_t> SwitchFilter::nextDue() const {
  std::optional<std::uint32_t> first;
  for (const State& state : states_) {
    if (!state.waiting) continue;
    const std::uint32_t at = state.since + acceptance_;
    if (!first || std::int32_t(at - *first) < 0) first = at;
  }
  return first;
}

void SwitchFilter::forget(Commutador source) {
  of(source) = State{};
}

bool SwitchFilter::accept(State& state, std::uint32_t t) {
  state.waiting = false;
  // Two presses that reach their acceptance time together are one hit.
  if (release_ != 0 && lastSelection_ && t - *lastSelection_ < release_) return false;
  lastSelection_ = t;
  return true;
}
