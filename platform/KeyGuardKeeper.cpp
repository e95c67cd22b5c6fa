// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/KeyGuardKeeper.h"

#include <vector>

namespace desktop::keyguard {

Keeper::Keeper(Start start, std::function<void()> lost)
    : start_(std::move(start)), lost_(std::move(lost)) {
  bool failed;
  {
    std::lock_guard lock(mutex_);
    failed = !replaceLocked();
  }
  reportIfLost(failed);
}

Keeper::~Keeper() = default;

bool Keeper::guarded() const {
  std::lock_guard lock(mutex_);
  return link_ != nullptr;
}

void Keeper::tell(std::uint8_t key, bool down) {
  send(encode(key, down), down);
}

void Keeper::floated(std::uint16_t device, std::uint16_t master) {
  send(encodeFloated(device, master), true);
}

void Keeper::givenBack(std::uint16_t device) {
  send(encodeGivenBack(device), false);
}

void Keeper::send(const Message& message, bool takes) {
  bool failed = false;
  {
    std::lock_guard lock(mutex_);
    // Kept as the guardian keeps it, so that a new one is told the same.
    held_.take(message.data(), message.size());
    // Without a guardian what takes something tries for a new one (what
    // gives back needs none: nothing else is held, or the next taking
    // brings one).
    if (link_ ? !link_->send(message.data(), message.size()) : takes)
      failed = !replaceLocked();
  }
  reportIfLost(failed);
}

void Keeper::guardianEnded() {
  bool failed;
  {
    std::lock_guard lock(mutex_);
    failed = !replaceLocked();
  }
  reportIfLost(failed);
}

bool Keeper::replaceLocked() {
  if (link_) {
    link_->discard();
    link_.reset();
  }
  std::unique_ptr<Link> link = start_();
  if (!link) return false;
  std::vector<Message> held;
  for (std::uint8_t key : held_.down()) held.push_back(encode(key, true));
  for (const FloatedDevice& floated : held_.floated())
    held.push_back(encodeFloated(floated.device, floated.master));
  for (const Message& message : held) {
    if (!link->send(message.data(), message.size())) {
      link->discard();
      return false;
    }
  }
  link_ = std::move(link);
  return true;
}

void Keeper::reportIfLost(bool lost) {
  {
    std::lock_guard lock(mutex_);
    if (!lost || toldLost_) return;
    toldLost_ = true;
  }
  if (lost_) lost_();
}

}  // namespace desktop::keyguard
