// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SwitchDeviceEvents.h"

#include <algorithm>

namespace desktop {

namespace {

template <typename Queue>
void keepRecent(Queue& queue, std::size_t most) {
  while (queue.size() > most) queue.pop_front();
}

}  // namespace

SwitchDeviceEvents::HookVerdict SwitchDeviceEvents::decide(Event event, bool swallow,
                                                           bool report) {
  if (event.down && swallow) swallowedDown_.insert(event.code);
  if (!event.down) swallowedDown_.erase(event.code);
  return {swallow, report};
}

SwitchDeviceEvents::HookVerdict SwitchDeviceEvents::hooked(Event event) {
  const bool pressSwallowed = swallowedDown_.count(event.code) != 0;
  auto raw = std::find_if(raws_.begin(), raws_.end(),
                          [&](const Raw& r) { return r.event == event; });
  if (raw != raws_.end()) {
    const bool fromSwitch = raw->fromSwitch;
    raws_.erase(raws_.begin(), raw + 1);
    // A release goes where its press went, whoever the raw input says.
    const bool swallow = event.down ? fromSwitch : pressSwallowed;
    return decide(event, swallow, fromSwitch);
  }
  // A mouse button is never taken on a guess: the helper's own mouse
  // clicks with the same button as a mouse-type switch.
  const bool guess = event.code < kMouseButton && switchCodes_.count(event.code) != 0;
  const bool swallow = event.down ? guess : pressSwallowed;
  hooks_.push_back(Hooked{event, swallow});
  keepRecent(hooks_, kUnpaired);
  return decide(event, swallow, swallow);
}

SwitchDeviceEvents::RawVerdict SwitchDeviceEvents::raw(Event event, bool fromSwitch) {
  if (fromSwitch) switchCodes_.insert(event.code);
  auto hooked = std::find_if(hooks_.begin(), hooks_.end(),
                             [&](const Hooked& h) { return h.event == event; });
  if (hooked == hooks_.end()) {
    raws_.push_back(Raw{event, fromSwitch});
    keepRecent(raws_, kUnpaired);
    return {};
  }
  const bool swallowed = hooked->swallowed;
  hooks_.erase(hooks_.begin(), hooked + 1);
  if (swallowed && !fromSwitch) {
    // Another keyboard's key, taken for the switch's: its release, still
    // to come, must reach the game as the press now does.
    if (event.down) swallowedDown_.erase(event.code);
    return {false, true};
  }
  return {fromSwitch && !swallowed, false};
}

void SwitchDeviceEvents::clear() {
  raws_.clear();
  hooks_.clear();
  switchCodes_.clear();
  swallowedDown_.clear();
}

}  // namespace desktop
