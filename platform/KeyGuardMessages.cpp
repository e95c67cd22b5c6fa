// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/KeyGuardMessages.h"

namespace desktop::keyguard {

namespace {

// Splits by shifts, so the bytes are the same on any host: 0x0102 goes out as 02 01.
Message make(Kind kind, std::uint16_t first, std::uint16_t second) {
  return {static_cast<unsigned char>(kind), static_cast<unsigned char>(first & 0xff),
          static_cast<unsigned char>(first >> 8),
          static_cast<unsigned char>(second & 0xff),
          static_cast<unsigned char>(second >> 8)};
}

// Reverses `make`: bytes 02 01 read as 0x0102. `at` must be 1 or 3, where the two numbers start.
std::uint16_t numberAt(const Message& message, std::size_t at) {
  return static_cast<std::uint16_t>(message[at] | message[at + 1] << 8);
}

}  // namespace

Message encode(std::uint8_t key, bool down) {
  return make(down ? Kind::KeyDown : Kind::KeyUp, key, 0);
}

Message encodeFloated(std::uint16_t device, std::uint16_t master) {
  return make(Kind::DeviceFloated, device, master);
}

Message encodeGivenBack(std::uint16_t device) {
  return make(Kind::DeviceGivenBack, device, 0);
}

// `pending_` and `filled_` outlive the call: 7 bytes apply one message and leave 2 waiting for the
// next piece. Nothing marks a message's start, so a lost byte would shift all that follow.
void HeldKeys::take(const unsigned char* bytes, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    pending_[filled_++] = bytes[i];
    if (filled_ == kMessageSize) {
      apply(pending_);
      filled_ = 0;
    }
  }
}

void HeldKeys::apply(const Message& message) {
  const std::uint16_t first = numberAt(message, 1);
  switch (static_cast<Kind>(message[0])) {
    case Kind::KeyUp:
    // The number has 16 bits but only 256 keys exist; `bitset::set` throws beyond its size, so
    // larger codes are dropped.
    case Kind::KeyDown:
      if (first < down_.size())
        down_.set(first, message[0] == std::uint8_t(Kind::KeyDown));
      break;
    case Kind::DeviceFloated:
      floated_[first] = numberAt(message, 3);
      break;
    case Kind::DeviceGivenBack:
      // Erasing a device that is not in the map does nothing.
      floated_.erase(first);
      break;
  }
}

std::vector<std::uint8_t> HeldKeys::down() const {
  std::vector<std::uint8_t> keys;
  // The index is wider than a key code because a `uint8_t` could never reach 256 and end the loop.
  for (std::size_t key = 0; key < down_.size(); ++key)
    if (down_[key]) keys.push_back(static_cast<std::uint8_t>(key));
  return keys;
}

std::vector<FloatedDevice> HeldKeys::floated() const {
  std::vector<FloatedDevice> devices;
  for (const auto& [device, master] : floated_) devices.push_back({device, master});
  return devices;
}

}  // namespace desktop::keyguard
