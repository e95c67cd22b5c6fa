// SPDX-License-Identifier: GPL-3.0-or-later
// What Quirvenc tells its key guardian, one format for every build. Each
// message is five bytes: what happened, then two numbers of 16 bits (low
// byte first):
//   key up / key down   the key's code (an X keycode or a Windows
//                       virtual-key code), 0
//   device floated      the input device taken from the desktop, the
//                       master device it was attached to
//   device given back   that device, 0
// The guardian keeps the keys down and the devices floated from that stream,
// and when Quirvenc's process ends it releases the keys and attaches the
// devices to their masters again.
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace desktop::keyguard {

inline constexpr std::size_t kMessageSize = 5;
using Message = std::array<unsigned char, kMessageSize>;

enum class Kind : unsigned char {
  KeyUp = 0,
  KeyDown = 1,
  DeviceFloated = 2,
  DeviceGivenBack = 3
};

Message encode(std::uint8_t key, bool down);
Message encodeFloated(std::uint16_t device, std::uint16_t master);
Message encodeGivenBack(std::uint16_t device);

struct FloatedDevice {
  std::uint16_t device;
  std::uint16_t master;
  bool operator==(const FloatedDevice&) const = default;
};

// The guardian's side: what Quirvenc holds (keys down, devices floated)
// after every message read so far. The stream may arrive in pieces of any
// size, a message split across two; a message of an unknown kind is passed
// over.
class HeldKeys {
 public:
  void take(const unsigned char* bytes, std::size_t count);
  bool any() const { return down_.any(); }
  bool isDown(std::uint8_t key) const { return down_[key]; }
  // Every key down, lowest code first.
  std::vector<std::uint8_t> down() const;
  // Every device floated, lowest id first.
  std::vector<FloatedDevice> floated() const;

 private:
  void apply(const Message& message);

  std::bitset<256> down_;
  std::map<std::uint16_t, std::uint16_t> floated_;  // device -> its master
  Message pending_{};
  std::size_t filled_ = 0;
};

}  // namespace desktop::keyguard
