// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/KeyGuardKeeper.h"

#include "platform/KeyGuardMessages.h"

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
  bool failed = false;
  {
    std::lock_guard lock(mutex_);
    held_.set(key, down);
    const Message message = encode(key, down);
    // Without a guardian a press tries for a new one (a release needs none:
    // nothing else is held, or the next press brings one).
    if (link_ ? !link_->send(message.data(), message.size()) : down)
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
  for (std::size_t key = 0; key < held_.size(); ++key) {
    if (!held_[key]) continue;
    const Message message = encode(static_cast<std::uint8_t>(key), true);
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
