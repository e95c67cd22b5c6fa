// SPDX-License-Identifier: GPL-3.0-or-later
// What Quirvenc tells its key guardian, one format for every build: each key
// event is two bytes, the key's code (an X keycode or a Windows virtual-key
// code) then 1 for down or 0 for up. The guardian keeps the set of keys down
// from that stream and releases them when Quirvenc's process ends.
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace desktop::keyguard {

inline constexpr std::size_t kMessageSize = 2;
using Message = std::array<unsigned char, kMessageSize>;

Message encode(std::uint8_t key, bool down);

// The guardian's side: the keys down after every message read so far. The
// stream may arrive in pieces of any size, a message split across two.
class HeldKeys {
 public:
  void take(const unsigned char* bytes, std::size_t count);
  bool any() const { return down_.any(); }
  bool isDown(std::uint8_t key) const { return down_[key]; }
  // Every key down, lowest code first.
  std::vector<std::uint8_t> down() const;

 private:
  std::bitset<256> down_;
  Message pending_{};
  std::size_t filled_ = 0;
};

}  // namespace desktop::keyguard
