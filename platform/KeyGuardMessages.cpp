// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/KeyGuardMessages.h"

namespace desktop::keyguard {

Message encode(std::uint8_t key, bool down) {
  return {key, static_cast<unsigned char>(down ? 1 : 0)};
}

void HeldKeys::take(const unsigned char* bytes, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    pending_[filled_++] = bytes[i];
    if (filled_ == kMessageSize) {
      down_.set(pending_[0], pending_[1] != 0);
      filled_ = 0;
    }
  }
}

std::vector<std::uint8_t> HeldKeys::down() const {
  std::vector<std::uint8_t> keys;
  for (std::size_t key = 0; key < down_.size(); ++key)
    if (down_[key]) keys.push_back(static_cast<std::uint8_t>(key));
  return keys;
}

}  // namespace desktop::keyguard
