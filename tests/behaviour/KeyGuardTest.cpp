// SPDX-License-Identifier: GPL-3.0-or-later
// Quirvenc's side of the key guardian and the messages both sides share:
// the guardian knows what is held however the stream is cut, and a
// guardian that is lost is replaced by one that is told what is held now.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/KeyGuardKeeper.h"
#include "platform/KeyGuardMessages.h"

namespace {

using desktop::keyguard::encode;
using desktop::keyguard::HeldKeys;
using desktop::keyguard::Keeper;
using desktop::keyguard::Link;

struct Event {
  std::uint8_t key;
  bool down;
};

std::vector<unsigned char> streamOf(const std::vector<Event>& events) {
  std::vector<unsigned char> bytes;
  for (const Event& event : events) {
    const auto message = encode(event.key, event.down);
    bytes.insert(bytes.end(), message.begin(), message.end());
  }
  return bytes;
}

struct StreamCase {
  std::string name;
  std::vector<Event> events;
  std::vector<std::uint8_t> down;
};

const StreamCase kStreams[] = {
    {"nothing", {}, {}},
    {"a press", {{113, true}}, {113}},
    {"a press then its release", {{113, true}, {113, false}}, {}},
    {"two keys, one let go", {{113, true}, {50, true}, {113, false}}, {50}},
    {"a release of a key never pressed", {{9, false}}, {}},
    {"a key pressed twice, released once", {{113, true}, {113, true}, {113, false}}, {}},
    {"the lowest and highest codes", {{0, true}, {255, true}}, {0, 255}},
};

TEST(KeyGuardMessages, TheGuardianKnowsWhatIsDownHoweverTheStreamIsCut) {
  for (const StreamCase& stream : kStreams) {
    const std::vector<unsigned char> bytes = streamOf(stream.events);
    // Pieces of every size, a message split across two of them.
    for (std::size_t piece = 1; piece <= bytes.size() + 1; ++piece) {
      SCOPED_TRACE(stream.name + ", pieces of " + std::to_string(piece));
      HeldKeys held;
      for (std::size_t at = 0; at < bytes.size(); at += piece)
        held.take(bytes.data() + at, std::min(piece, bytes.size() - at));
      EXPECT_EQ(held.down(), stream.down);
      EXPECT_EQ(held.any(), !stream.down.empty());
    }
  }
}

// A guardian as the keeper reaches it: what it was told, whether it still
// takes messages, and how it was let go.
struct FakeGuardian {
  HeldKeys held;
  std::size_t messages = 0;
  bool takes = true;
  bool closed = false;
  bool discarded = false;
};

class FakeLink : public Link {
 public:
  explicit FakeLink(std::shared_ptr<FakeGuardian> guardian)
      : guardian_(std::move(guardian)) {}
  ~FakeLink() override {
    if (!guardian_->discarded) guardian_->closed = true;
  }
  bool send(const unsigned char* bytes, std::size_t count) override {
    if (!guardian_->takes) return false;
    guardian_->held.take(bytes, count);
    guardian_->messages += count / desktop::keyguard::kMessageSize;
    return true;
  }
  void discard() override { guardian_->discarded = true; }

 private:
  std::shared_ptr<FakeGuardian> guardian_;
};

// Starts fake guardians while `canStart`, counting the losses reported.
struct Guardians {
  std::vector<std::shared_ptr<FakeGuardian>> started;
  bool canStart = true;
  bool newOnesTake = true;
  int lossesReported = 0;

  Keeper::Start starter() {
    return [this]() -> std::unique_ptr<Link> {
      if (!canStart) return nullptr;
      started.push_back(std::make_shared<FakeGuardian>());
      started.back()->takes = newOnesTake;
      return std::make_unique<FakeLink>(started.back());
    };
  }
  std::function<void()> reporter() {
    return [this] { ++lossesReported; };
  }
  FakeGuardian& current() { return *started.back(); }
};

// The ways a guardian is lost while the key 113 is held, and the keys held
// after it (the event that found the loss included).
struct LossCase {
  const char* name;
  void (*lose)(Guardians& guardians, Keeper& keeper);
  std::vector<std::uint8_t> heldAfter;
};

const LossCase kLosses[] = {
    // It stopped taking messages (gone, or its socket full): seen at the
    // next key event.
    {"a send that fails",
     [](Guardians& guardians, Keeper& keeper) {
       guardians.current().takes = false;
       keeper.pressed(38);
     },
     {38, 113}},
    // Its end seen by a watcher.
    {"its end", [](Guardians&, Keeper& keeper) { keeper.guardianEnded(); }, {113}},
};

TEST(KeyGuardKeeper, ALostGuardianIsReplacedByOneToldWhatIsHeldNow) {
  for (const LossCase& loss : kLosses) {
    SCOPED_TRACE(loss.name);
    Guardians guardians;
    Keeper keeper(guardians.starter(), guardians.reporter());
    ASSERT_EQ(guardians.started.size(), 1u);
    keeper.pressed(113);
    keeper.pressed(50);
    keeper.released(50);
    FakeGuardian& first = guardians.current();

    loss.lose(guardians, keeper);

    ASSERT_EQ(guardians.started.size(), 2u) << "no new guardian";
    // The old one is ended without a release of its own; the new one
    // holds what is held now, the lost event included.
    EXPECT_TRUE(first.discarded);
    EXPECT_FALSE(first.closed);
    std::vector<std::uint8_t> expected = loss.heldAfter;
    EXPECT_EQ(guardians.current().held.down(), expected);
    EXPECT_TRUE(keeper.guarded());
    EXPECT_EQ(guardians.lossesReported, 0);
    // And it hears of what comes next.
    keeper.released(113);
    expected.erase(std::find(expected.begin(), expected.end(), 113));
    EXPECT_EQ(guardians.current().held.down(), expected);
  }
}

TEST(KeyGuardKeeper, WithNoGuardianToBeHadTheLossIsReportedOnceAndKeysGoOn) {
  for (const LossCase& loss : kLosses) {
    SCOPED_TRACE(loss.name);
    Guardians guardians;
    Keeper keeper(guardians.starter(), guardians.reporter());
    keeper.pressed(113);
    guardians.canStart = false;

    loss.lose(guardians, keeper);
    EXPECT_FALSE(keeper.guarded());
    EXPECT_EQ(guardians.lossesReported, 1);
    // Later presses try again without a second report.
    keeper.pressed(50);
    keeper.released(50);
    keeper.guardianEnded();
    EXPECT_EQ(guardians.lossesReported, 1);
    EXPECT_EQ(guardians.started.size(), 1u);

    // Once a guardian can be had again, the next press brings one that
    // knows every key held.
    guardians.canStart = true;
    keeper.pressed(50);
    ASSERT_EQ(guardians.started.size(), 2u);
    std::vector<std::uint8_t> expected = loss.heldAfter;
    expected.insert(expected.end() - 1, 50);
    EXPECT_EQ(guardians.current().held.down(), expected);
    EXPECT_TRUE(keeper.guarded());
  }
}

TEST(KeyGuardKeeper, NoGuardianAtTheStartIsReportedOnce) {
  Guardians guardians;
  guardians.canStart = false;
  Keeper keeper(guardians.starter(), guardians.reporter());
  EXPECT_FALSE(keeper.guarded());
  EXPECT_EQ(guardians.lossesReported, 1);
  keeper.pressed(113);
  EXPECT_EQ(guardians.lossesReported, 1);
}

TEST(KeyGuardKeeper, ANewGuardianThatTakesNothingIsNotKept) {
  Guardians guardians;
  Keeper keeper(guardians.starter(), guardians.reporter());
  keeper.pressed(113);
  guardians.current().takes = false;
  guardians.newOnesTake = false;

  keeper.pressed(50);
  ASSERT_EQ(guardians.started.size(), 2u);
  EXPECT_TRUE(guardians.current().discarded) << "a guardian that knows nothing was kept";
  EXPECT_FALSE(keeper.guarded());
  EXPECT_EQ(guardians.lossesReported, 1);
}

TEST(KeyGuardKeeper, AtTheNormalEndTheGuardianIsClosedNotDiscarded) {
  Guardians guardians;
  {
    Keeper keeper(guardians.starter(), guardians.reporter());
    keeper.pressed(113);
    keeper.released(113);
  }
  ASSERT_EQ(guardians.started.size(), 1u);
  EXPECT_TRUE(guardians.started[0]->closed);
  EXPECT_FALSE(guardians.started[0]->discarded);
}

}  // namespace
