// SPDX-License-Identifier: GPL-3.0-or-later
// Which device a physical key or mouse-button event came from, for a whole
// device as the switch on Windows. Two reports describe each event: the
// low-level hook's, which alone can keep the event from every other
// program but does not name the device, and Raw Input's, which names the
// device but cannot keep anything from anyone. The two are paired here.
//
// The order in which they arrive is not documented. The low-level hook is
// called, by a message sent to the hooking thread, before the event is
// posted to any thread's queue; the raw input comes as a posted WM_INPUT,
// and a thread takes sent messages before posted ones, so the hook usually
// comes first even when the system made the raw input earlier. Both orders
// are handled:
//  - raw input first (kept until its hook event comes): the hook's verdict
//    is certain, the device's events swallowed and everyone else's passed;
//  - hook first: the hook decides at once (it must return within the
//    system's time-out, and the raw input cannot come while it waits) by
//    the keys and buttons the chosen device has sent before: one of those
//    is swallowed and reported, anything else passes. When the raw input
//    then names another device, the swallowed event is given back (sent
//    again, so the game gets it late but gets it); when it names the chosen
//    device for an event that passed, the switch is reported all the same
//    and the code is learned, so that its next press is swallowed.
// Whether the system makes raw input at all for an event a low-level hook
// has swallowed is not documented either; if it makes none, a key the
// device has sent is taken from every keyboard (as a key switch is), and
// a guess is never corrected. Mouse buttons are therefore never swallowed
// on a guess, only when their raw input came first: the helper's mouse
// must keep its clicks, even if a mouse-type switch's click then reaches
// the window under the pointer too.
// A release follows its press: swallowed when the press was, passed when
// the press was, so that no program sees half a key.
#pragma once

#include <cstdint>
#include <deque>
#include <set>

namespace desktop {

class SwitchDeviceEvents {
 public:
  // A key's virtual key, or kMouseButton + a mouse button's number.
  struct Event {
    std::uint16_t code = 0;
    bool down = false;
    bool operator==(const Event&) const = default;
  };
  static constexpr std::uint16_t kMouseButton = 0x100;

  struct HookVerdict {
    bool swallow = false;
    bool report = false;  // a press or release of the switch
  };
  struct RawVerdict {
    bool report = false;    // the switch's, and not reported by the hook
    bool giveBack = false;  // swallowed, but another device's: send it again
  };

  // The codes a device sends are learned as it is used; the one heard when
  // the device was chosen can be given at once.
  void knowCode(std::uint16_t code) { switchCodes_.insert(code); }
  HookVerdict hooked(Event event);
  RawVerdict raw(Event event, bool fromSwitch);
  void clear();

 private:
  struct Raw {
    Event event;
    bool fromSwitch;
  };
  struct Hooked {
    Event event;
    bool swallowed;
  };
  // Reports that found no partner are kept this many at most: some raw
  // input has no hook event (a key another hook swallowed before ours).
  static constexpr std::size_t kUnpaired = 32;

  HookVerdict decide(Event event, bool swallow, bool report);

  std::deque<Raw> raws_;      // raw input whose hook event has not come
  std::deque<Hooked> hooks_;  // hook events whose raw input has not come
  std::set<std::uint16_t> switchCodes_;
  std::set<std::uint16_t> swallowedDown_;  // pressed, press swallowed
};

}  // namespace desktop
