// SPDX-License-Identifier: GPL-3.0-or-later
// Quirvenc's side of the key guardian, the same in every build: it keeps the
// set of keys it holds down and of devices it holds floated, tells the
// running guardian of each change, and when the guardian is gone (a write
// that fails, its end of the link closed, its process ended) starts another
// and tells it what is held now.
// When no guardian can be had it says so once, through `lost`, and goes on:
// the keys themselves never wait for a guardian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/KeyGuardMessages.h"

namespace desktop::keyguard {

// One running guardian, as Quirvenc reaches it.
class Link {
 public:
  // Closes Quirvenc's end: the guardian releases what it was told is down,
  // then leaves (Quirvenc's normal end, with nothing held).
  virtual ~Link() = default;
  // Sends without waiting; false when the bytes did not all go (the guardian
  // is gone, or has stopped reading).
  virtual bool send(const unsigned char* bytes, std::size_t count) = 0;
  // Ends a guardian that is being replaced, without any release from it:
  // the new guardian holds the keys now.
  virtual void discard() = 0;
};

class Keeper {
 public:
  // Starts a guardian; null when none could be started.
  using Start = std::function<std::unique_ptr<Link>()>;
  // Starts the first guardian at once.
  Keeper(Start start, std::function<void()> lost);
  ~Keeper();
  Keeper(const Keeper&) = delete;
  Keeper& operator=(const Keeper&) = delete;

  // Safe from any thread. Tell it of a press before the key goes down and of
  // a release after it has gone up, so a death in between leaves at worst a
  // needless release.
  void pressed(std::uint8_t key) { tell(key, true); }
  void released(std::uint8_t key) { tell(key, false); }
  // Likewise: before `device` is floated away from `master`, and after it
  // has been attached again (or unplugged).
  void floated(std::uint16_t device, std::uint16_t master);
  void givenBack(std::uint16_t device);
  // The guardian was seen to end: another one takes over.
  void guardianEnded();
  // A guardian runs (as far as Quirvenc knows).
  bool guarded() const;

 private:
  void tell(std::uint8_t key, bool down);
  // Records and sends `message`; a failed send (or, for what takes
  // something, no guardian at all) brings a new guardian.
  void send(const Message& message, bool takes);
  // With the lock held: a new guardian, told of every key held; on failure
  // the loss is reported (once) after the lock is let go.
  bool replaceLocked();
  void reportIfLost(bool lost);

  Start start_;
  std::function<void()> lost_;
  mutable std::mutex mutex_;
  HeldKeys held_;  // what the guardian is told is held
  std::unique_ptr<Link> link_;
  bool toldLost_ = false;
};

}  // namespace desktop::keyguard
