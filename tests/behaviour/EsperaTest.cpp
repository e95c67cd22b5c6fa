// SPDX-License-Identifier: GPL-3.0-or-later
// The timed wait: messages and timer ticks are handled while it waits, it
// lasts exactly its length on the virtual clock wherever the tick count
// stands, and an empty or negative wait returns at once.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <vector>

#include "tests/behaviour/World.h"

namespace {

constexpr std::uint32_t kTestMessage = 0x8001;

struct Waiting {
  // Ticks at which the test message was handled; declared first, so it
  // outlives the run's end, which still waits and handles messages.
  std::vector<std::uint32_t> handled;
  testing_world::World w;

  explicit Waiting(std::uint32_t startTick) : w(startTick) {
    w.createWindows();
    FormPrincipal->onMessage(
        kTestMessage, [this](const forms::Message&) { handled.push_back(w.now()); });
  }
  void post() { forms::app().postMessage(FormPrincipal->handle(), {kTestMessage, 0, 0}); }
};

class EsperaAcrossTheClock : public ::testing::TestWithParam<std::uint32_t> {};

// A spinning wait would never end here: the virtual clock moves only while
// the program sleeps for its next message.
TEST_P(EsperaAcrossTheClock, LastsItsLengthAndHandlesMessagesMeanwhile) {
  const std::uint32_t start = GetParam();
  Waiting run(start);
  run.w.backend.after(250, [&run] { run.post(); });
  run.w.backend.after(1999, [&run] { run.post(); });
  Espera(2000);
  EXPECT_EQ(run.w.now(), std::uint32_t(start + 2000));
  EXPECT_EQ(run.handled, (std::vector<std::uint32_t>{start + 250, start + 1999}));
}

INSTANTIATE_TEST_SUITE_P(
    StartTicks, EsperaAcrossTheClock,
    ::testing::Values(100000u,
                      0xFFFFFFFFu - 500,  // the tick count wraps during the wait
                      0xFFFFFFFFu,        // ... at once
                      0x7FFFFFFFu - 500,  // crosses 2^31 milliseconds
                      0x7FFFFFFFu, 0u));

TEST(Espera, HandlesAMessageAlreadyWaitingAndTimerTicks) {
  std::vector<std::uint32_t> ticks;  // outlives the run, whose end still waits
  Waiting run(5000);
  run.post();
  FormPrincipal->TimerEscaneig->setInterval(100);
  FormPrincipal->TimerEscaneig->OnTimer = [&] { ticks.push_back(run.w.now()); };
  FormPrincipal->TimerEscaneig->setEnabled(true);
  Espera(350);
  EXPECT_EQ(run.handled, std::vector<std::uint32_t>{5000});
  EXPECT_EQ(ticks, (std::vector<std::uint32_t>{5100, 5200, 5300}));
  EXPECT_EQ(run.w.now(), 5350u);
}

class EmptyWait : public ::testing::TestWithParam<std::int32_t> {};

TEST_P(EmptyWait, ReturnsAtOnceWithoutHandlingAnything) {
  Waiting run(0x7FFFFFF0u);
  run.post();
  run.w.backend.after(0, [&run] { run.post(); });
  Espera(GetParam());
  EXPECT_EQ(run.w.now(), 0x7FFFFFF0u);
  EXPECT_EQ(run.handled, std::vector<std::uint32_t>{});
}

INSTANTIATE_TEST_SUITE_P(Lengths, EmptyWait, ::testing::Values(0, -1, -1000, INT32_MIN));

TEST(Espera, LongestWaitEndsOnTime) {
  Waiting run(0xF0000000u);
  Espera(INT32_MAX);
  EXPECT_EQ(run.w.now(), std::uint32_t(0xF0000000u + 0x7FFFFFFFu));
}

}  // namespace

namespace {

// Counts the clock readings, and stops a wait that keeps reading it (a
// spinning wait would otherwise run for ever on the virtual clock).
struct ClockCountingDesktop : desktop::fake::FakeDesktop {
  using FakeDesktop::FakeDesktop;
  int readings = 0;
  std::uint32_t GetTickCount() override {
    if (++readings > 1000) throw std::runtime_error("the wait spins");
    return FakeDesktop::GetTickCount();
  }
};

TEST(Espera, SleepsUntilSomethingArrivesInsteadOfSpinning) {
  // Stays installed to the end of the run, whose last window still waits: a
  // spinning wait then stops with "the wait spins" instead of hanging.
  std::optional<ClockCountingDesktop> counting;
  testing_world::World w(100000);
  counting.emplace(w.ownWindows, [&w] { return w.now(); });
  w.createWindows();
  w.backend.after(700, [] {});  // one thing happens in the middle
  desktop::InstallDesktop(&*counting);
  Espera(2000);
  EXPECT_EQ(w.now(), 102000u);
  // The start, then one reading before each sleep: at once, after the wake-up
  // at 700 ms, and at the end.
  EXPECT_LE(counting->readings, 4);
}

}  // namespace
