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
using desktop::keyguard::encodeFloated;
using desktop::keyguard::encodeGivenBack;
using desktop::keyguard::FloatedDevice;
using desktop::keyguard::HeldKeys;
using desktop::keyguard::Keeper;
using desktop::keyguard::Link;
using desktop::keyguard::Message;

Message down(std::uint8_t key) {
  return encode(key, true);
}
Message up(std::uint8_t key) {
  return encode(key, false);
}

std::vector<unsigned char> streamOf(const std::vector<Message>& messages) {
  std::vector<unsigned char> bytes;
  for (const Message& message : messages)
    bytes.insert(bytes.end(), message.begin(), message.end());
  return bytes;
}

struct StreamCase {
  std::string name;
  std::vector<Message> messages;
  std::vector<std::uint8_t> down;
  std::vector<FloatedDevice> floated;
};

const StreamCase kStreams[] = {
    {"nothing", {}, {}, {}},
    {"a press", {down(113)}, {113}, {}},
    {"a press then its release", {down(113), up(113)}, {}, {}},
    {"two keys, one let go", {down(113), down(50), up(113)}, {50}, {}},
    {"a release of a key never pressed", {up(9)}, {}, {}},
    {"a key pressed twice, released once", {down(113), down(113), up(113)}, {}, {}},
    {"the lowest and highest codes", {down(0), down(255)}, {0, 255}, {}},
    {"a device floated", {encodeFloated(12, 3)}, {}, {{12, 3}}},
    {"a device floated then given back",
     {encodeFloated(12, 3), encodeGivenBack(12)},
     {},
     {}},
    {"a device given back never floated", {encodeGivenBack(12)}, {}, {}},
    {"a device floated again from another master",
     {encodeFloated(12, 3), encodeFloated(12, 2)},
     {},
     {{12, 2}}},
    // Ids beyond a byte keep both of theirs; keys and devices apart.
    {"keys and devices mixed",
     {encodeFloated(12, 3), down(12), encodeFloated(0x1234, 0x0302), encodeGivenBack(12),
      down(3)},
     {3, 12},
     {{0x1234, 0x0302}}},
    // A later kind an older guardian does not know costs only itself.
    {"an unknown kind between keys",
     {down(113), {9, 50, 0, 0, 0}, down(50)},
     {50, 113},
     {}},
};

TEST(KeyGuardMessages, TheGuardianKnowsWhatIsHeldHoweverTheStreamIsCut) {
  for (const StreamCase& stream : kStreams) {
    const std::vector<unsigned char> bytes = streamOf(stream.messages);
    // Pieces of every size, a message split across two of them.
    for (std::size_t piece = 1; piece <= bytes.size() + 1; ++piece) {
      SCOPED_TRACE(stream.name + ", pieces of " + std::to_string(piece));
      HeldKeys held;
      for (std::size_t at = 0; at < bytes.size(); at += piece)
        held.take(bytes.data() + at, std::min(piece, bytes.size() - at));
      EXPECT_EQ(held.down(), stream.down);
      EXPECT_EQ(held.any(), !stream.down.empty());
      EXPECT_EQ(held.floated(), stream.floated);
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
    keeper.floated(12, 3);
    keeper.floated(14, 2);
    keeper.givenBack(14);
    FakeGuardian& first = guardians.current();

    loss.lose(guardians, keeper);

    ASSERT_EQ(guardians.started.size(), 2u) << "no new guardian";
    // The old one is ended without a release of its own; the new one
    // holds what is held now, the lost event included.
    EXPECT_TRUE(first.discarded);
    EXPECT_FALSE(first.closed);
    std::vector<std::uint8_t> expected = loss.heldAfter;
    EXPECT_EQ(guardians.current().held.down(), expected);
    EXPECT_EQ(guardians.current().held.floated(), (std::vector<FloatedDevice>{{12, 3}}));
    EXPECT_TRUE(keeper.guarded());
    EXPECT_EQ(guardians.lossesReported, 0);
    // And it hears of what comes next.
    keeper.released(113);
    keeper.givenBack(12);
    expected.erase(std::find(expected.begin(), expected.end(), 113));
    EXPECT_EQ(guardians.current().held.down(), expected);
    EXPECT_TRUE(guardians.current().held.floated().empty());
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

// With no guardian running, what takes something from the desktop brings a
// new one; what gives back waits for the next taking.
TEST(KeyGuardKeeper, WithoutAGuardianATakingBringsOneAndAGivingBackDoesNot) {
  struct Case {
    const char* name;
    void (*tell)(Keeper& keeper);
    bool bringsOne;
    std::vector<std::uint8_t> down;
    std::vector<FloatedDevice> floated;
  };
  const Case cases[] = {
      {"a press", [](Keeper& k) { k.pressed(38); }, true, {38, 113}, {{12, 3}}},
      {"a device floated",
       [](Keeper& k) { k.floated(14, 2); },
       true,
       {113},
       {{12, 3}, {14, 2}}},
      {"a release", [](Keeper& k) { k.released(113); }, false, {}, {{12, 3}}},
      {"a device given back", [](Keeper& k) { k.givenBack(12); }, false, {113}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Guardians guardians;
    Keeper keeper(guardians.starter(), guardians.reporter());
    keeper.pressed(113);
    keeper.floated(12, 3);
    guardians.canStart = false;
    keeper.guardianEnded();
    ASSERT_FALSE(keeper.guarded());
    guardians.canStart = true;

    c.tell(keeper);
    EXPECT_EQ(keeper.guarded(), c.bringsOne);
    // Whenever one comes, it knows what is held by then.
    keeper.guardianEnded();
    ASSERT_TRUE(keeper.guarded());
    EXPECT_EQ(guardians.current().held.down(), c.down);
    EXPECT_EQ(guardians.current().held.floated(), c.floated);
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
