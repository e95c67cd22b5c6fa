// SPDX-License-Identifier: GPL-3.0-or-later
// The capture module on its own: format, the two alternating buffers, the
// peak level, the hold-off, the open/close states and the buffers' end.
// Notifications go to a window that is none of ours, so each test calls
// ValorMaxim itself, once per delivered buffer, as the main window would.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "tests/behaviour/SoundBuffers.h"
#include "tests/behaviour/World.h"

namespace {

using sound_buffers::withPeak;
using Samples = std::vector<std::uint8_t>;

// A value easy to spot in the call log, where it is expected both as the target of waveInOpen and
// as the owner of the warning box.
constexpr desktop::WindowHandle kListener = 0x7777;

// Builds the log line expected for a call that takes a header. The address is part of it, so the
// log tells the two headers apart; the header is therefore taken by reference, as a copy would
// have another address.
std::string headerCall(const char* call, const desktop::WAVEHDR& header) {
  return std::string(call) + " " +
         desktop::fake::hex(reinterpret_cast<std::uintptr_t>(&header)) + " " +
         std::to_string(sizeof(desktop::WAVEHDR));
}

struct PeakDetector : ::testing::Test {
  // Declared as a member, so it is built before the constructor body prepares the format.
  testing_world::World w;

  // The starting length of 1024 bytes is what later tests compare with after a refused change.
  PeakDetector() { PreparaFormat(1024); }

  // A fatal failure here returns from this helper but not from the test that called it.
  void open() { ASSERT_EQ(ObreCaptura(kListener), 0); }
  // The device fills the next buffer; its notification is handled.
  std::int32_t deliver(const Samples& samples) {
    // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that returns
    // a value.
    EXPECT_TRUE(w.desktop.deliverBuffer(samples));
    return ValorMaxim();
  }
};

TEST_F(PeakDetector, PreparesThePcmFormatAndBothHeaders) {
  EXPECT_EQ(FormatOna.wFormatTag, 1);
  EXPECT_EQ(FormatOna.nChannels, 1);
  EXPECT_EQ(FormatOna.nSamplesPerSec, 11025u);
  // 11025 samples of 1 channel and 8 bits: 11025 * 1 * 8 / 8 = 11025 bytes a second, and 1 * 8 / 8
  // = 1 byte for a block.
  EXPECT_EQ(FormatOna.nAvgBytesPerSec, 11025u);
  EXPECT_EQ(FormatOna.nBlockAlign, 1);
  EXPECT_EQ(FormatOna.wBitsPerSample, 8);
  EXPECT_EQ(FormatOna.cbSize, 0);
  // The headers point straight at the module's buffers, so the device writes where ValorMaxim
  // reads.
  EXPECT_EQ(Capcalera1.lpData, reinterpret_cast<char*>(Buffer1));
  EXPECT_EQ(Capcalera2.lpData, reinterpret_cast<char*>(Buffer2));
  EXPECT_EQ(Capcalera1.dwBufferLength, 1024u);
  EXPECT_EQ(Capcalera2.dwBufferLength, 1024u);

  open();
  // The order matters: a header must be prepared before it is queued, and both are queued before
  // the start, so the device has somewhere to write from the first sample.
  EXPECT_EQ(
      w.desktop.log({"waveIn"}),
      (std::vector<std::string>{
          "waveInOpen 0 0x7777 0x10000", headerCall("waveInPrepareHeader", Capcalera1),
          headerCall("waveInAddBuffer", Capcalera1),
          headerCall("waveInPrepareHeader", Capcalera2),
          headerCall("waveInAddBuffer", Capcalera2), "waveInStart"}));
  // The format as the device received it, not the global it was built in.
  EXPECT_EQ(w.desktop.lastFormat.nAvgBytesPerSec, 11025u);
  EXPECT_EQ(w.desktop.lastFormat.wBitsPerSample, 8);
}

struct FormatCase {
  // The inputs; the two fields below are the results expected from them.
  std::int32_t bits, channels, rate;
  std::uint32_t averageBytes;
  std::uint16_t blockAlign;
};

// GoogleTest uses this to describe the parameter in its output instead of dumping its bytes.
void PrintTo(const FormatCase& c, std::ostream* os) {
  *os << c.bits << " bits, " << c.channels << " channels, " << c.rate << " Hz";
}

// PeakDetector already derives from Test, so the parameter comes through WithParamInterface;
// TestWithParam would bring in a second Test base.
class FormatRounding : public PeakDetector,
                       public ::testing::WithParamInterface<FormatCase> {};

// Halves go to the even neighbour: 0.5 -> 0, 1.5 -> 2, 2.5 -> 2, 7.5 -> 8.
TEST_P(FormatRounding, RoundsHalvesToEven) {
  const FormatCase& c = GetParam();
  // PreparaFormat takes these three from globals, so they are set before it is called again.
  BitsPerMostra = c.bits;
  Canals = c.channels;
  MostresPerSegon = c.rate;
  ASSERT_TRUE(PreparaFormat(1024));
  EXPECT_EQ(FormatOna.nAvgBytesPerSec, c.averageBytes);
  EXPECT_EQ(FormatOna.nBlockAlign, c.blockAlign);
}

// 12 bits at 11025 Hz gives 16537.5 bytes a second, rounded to 16538, and a block of 1.5, rounded
// to 2. The average thus comes from the unrounded product: 2 * 11025 would be 22050. Likewise 4
// bits give 5512.5, rounded to 5512, and 0.5, rounded to 0.
INSTANTIATE_TEST_SUITE_P(Formats, FormatRounding,
                         ::testing::Values(FormatCase{8, 1, 11025, 11025, 1},
                                           FormatCase{4, 1, 11025, 5512, 0},
                                           FormatCase{12, 1, 11025, 16538, 2},
                                           FormatCase{4, 5, 1, 2, 2},
                                           FormatCase{20, 1, 3, 8, 2}));

TEST_F(PeakDetector, FormatArithmeticErrorChangesNothing) {
  // 2147483647 samples of 1000 one-byte channels are about 2.1 million million bytes, while the
  // 32-bit field ends at 4294967295.
  MostresPerSegon = std::numeric_limits<std::int32_t>::max();
  Canals = 1000;  // more bytes a second than the field holds
  EXPECT_FALSE(PreparaFormat(2048));
  EXPECT_EQ(LongitudBuffer, 1024);
  // Still the old rate although the global has changed: the arithmetic has to succeed before any
  // field is stored.
  EXPECT_EQ(FormatOna.nSamplesPerSec, 11025u);
  EXPECT_EQ(Capcalera1.dwBufferLength, 1024u);
}

// Mended: a length the 8193-byte buffers cannot hold is refused.
class BufferLengthRefused : public PeakDetector,
                            public ::testing::WithParamInterface<std::int32_t> {};

TEST_P(BufferLengthRefused, KeepsTheEarlierLength) {
  // A value set just to be recognised: a refused length must leave the threshold alone as well.
  Llindar = 77;
  EXPECT_FALSE(PreparaFormat(GetParam()));
  EXPECT_EQ(LongitudBuffer, 1024);
  EXPECT_EQ(Capcalera1.dwBufferLength, 1024u);
  EXPECT_EQ(Capcalera2.dwBufferLength, 1024u);
  EXPECT_EQ(Llindar, 77);

  // The device is still handed 1024 bytes: a loud sample beyond them is
  // neither written nor read.
  open();
  // Sample 5000 lies inside the 8193 bytes allocated but beyond the 1024 in use. Had the refused
  // length been taken up in part, the level could come out as 127 instead of 0.
  Samples samples(9000, 128);
  samples[5000] = 255;
  EXPECT_EQ(deliver(samples), 0);
}

// 8194 is the first length too long; zero and the negative values cover the other end, down to the
// smallest integer.
INSTANTIATE_TEST_SUITE_P(Lengths, BufferLengthRefused,
                         ::testing::Values(8194, 100000,
                                           std::numeric_limits<std::int32_t>::max(), 0,
                                           -1, -1024,
                                           std::numeric_limits<std::int32_t>::min()));

TEST_F(PeakDetector, TakesTheWholeBufferAtItsLargestLength) {
  // The limit is inclusive: 8193 is accepted, and the loud byte at index 8192 gives 255 - 128 =
  // 127.
  ASSERT_TRUE(PreparaFormat(8193));
  open();
  Samples samples(8193, 128);
  samples.back() = 255;  // the very last byte counts
  EXPECT_EQ(deliver(samples), 127);
}

TEST_F(PeakDetector, RefusesToChangeTheFormatWhileCapturing) {
  open();
  // While capture is open the device holds both headers, so their lengths must not change under
  // it. The refusal also leaves the open handle in place.
  EXPECT_FALSE(PreparaFormat(512));
  EXPECT_EQ(DispositiuEntrada, desktop::HWAVEIN(0x5001));
  EXPECT_EQ(Capcalera1.dwBufferLength, 1024u);
}

struct PeakCase {
  const char* name;
  Samples samples;
  // The largest sample minus 128, the silence value, or 0 when no sample rises above it.
  std::int32_t level;
};

// Prints the name alone, not the 1024 samples.
void PrintTo(const PeakCase& c, std::ostream* os) {
  *os << c.name;
}

class PeakLevel : public PeakDetector, public ::testing::WithParamInterface<PeakCase> {};

TEST_P(PeakLevel, IsTheLargestSwingAboveSilence) {
  open();
  EXPECT_EQ(deliver(GetParam().samples), GetParam().level);
}

// Runs through 0 to 127 again and again. Sample 0 swings 128 away from silence, yet the expected
// level is 0: downward swings do not count.
Samples allBelowSilence() {
  Samples samples(1024);
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = std::uint8_t(i % 128);
  return samples;
}

// Silence with a single different byte, so the level can come from that byte alone: 200 gives 200
// - 128 = 72.
Samples peakAt(std::size_t index, std::uint8_t value) {
  Samples samples(1024, 128);
  samples[index] = value;
  return samples;
}

// The first and last byte cases catch a scan that starts one late or ends one early.
INSTANTIATE_TEST_SUITE_P(Buffers, PeakLevel,
                         ::testing::Values(PeakCase{"AllSilence", Samples(1024, 128), 0},
                                           PeakCase{"AllBelowSilence", allBelowSilence(),
                                                    0},
                                           PeakCase{"OneAt255", peakAt(512, 255), 127},
                                           PeakCase{"OneAt129", peakAt(512, 129), 1},
                                           PeakCase{"FirstByte", peakAt(0, 200), 72},
                                           PeakCase{"LastByte", peakAt(1023, 200), 72}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PeakDetector, HoldOffRunsDownOnlyOnQuietBuffers) {
  open();
  // With the counter at 2, the levels 100, 30, 0 and 100 leave it at 2, 1, 0 and 0. The buffer
  // that brings it to 0 still yields 0; the level comes through from the next one on.
  ComptadorRepos = 2;
  EXPECT_EQ(deliver(withPeak(100)), 0);  // loud: held off, counter kept
  EXPECT_EQ(ComptadorRepos, 2);
  EXPECT_EQ(deliver(withPeak(30)), 0);  // equal to the threshold is quiet
  EXPECT_EQ(ComptadorRepos, 1);
  EXPECT_EQ(deliver(withPeak(0)), 0);
  EXPECT_EQ(ComptadorRepos, 0);
  EXPECT_EQ(deliver(withPeak(100)), 100);
  EXPECT_EQ(ComptadorRepos, 0);
}

TEST_F(PeakDetector, BuffersAlternateAfterAnOpen) {
  open();
  // BufferActual names the buffer read last, so 2 after an open makes Buffer1 the first to be
  // read.
  EXPECT_EQ(BufferActual, 2);
  // All different, so a read of the wrong buffer would show an earlier level.
  const std::vector<std::int32_t> levels{10, 20, 30, 40, 50};
  for (std::size_t i = 0; i < levels.size(); ++i) {
    w.desktop.clearLog();
    // Each level read back is the one just delivered: the right buffer is read.
    EXPECT_EQ(deliver(withPeak(levels[i])), levels[i]);
    const bool first = i % 2 == 0;
    EXPECT_EQ(BufferActual, first ? 1 : 2);
    // The buffer just read goes back to the device, and no other call is made; that keeps both
    // queued for the next round.
    EXPECT_EQ(w.desktop.log({"waveIn"}),
              std::vector<std::string>{
                  headerCall("waveInAddBuffer", first ? Capcalera1 : Capcalera2)});
    EXPECT_EQ(w.desktop.queuedBuffers(), 2u);
  }
}

TEST_F(PeakDetector, OpenWhileCapturingDoesNothing) {
  open();
  w.desktop.clearLog();
  // Returns 0 as a successful open does, so a caller cannot tell that capture was already running.
  EXPECT_EQ(ObreCaptura(kListener), 0);
  EXPECT_TRUE(w.desktop.log({"waveIn", "MessageBoxA"}).empty());
  EXPECT_EQ(w.desktop.queuedBuffers(), 2u);
}

TEST_F(PeakDetector, CloseWithoutOpenEndsStoppedAndShowsNothing) {
  TancaCaptura();
  EXPECT_TRUE(Aturat);
  EXPECT_EQ(DispositiuEntrada, 0u);
  // Both calls are made even though no handle is open, and no warning may come of it.
  EXPECT_EQ(w.desktop.log({"waveIn", "MessageBoxA"}),
            (std::vector<std::string>{"waveInReset", "waveInClose"}));
  EXPECT_TRUE(w.backend.messageBoxes.empty());
  // A later open still works.
  open();
  EXPECT_FALSE(Aturat);
  EXPECT_EQ(deliver(withPeak(12)), 12);
}

TEST_F(PeakDetector, AfterCloseNotificationsYieldZeroAndQueueNothing) {
  open();
  w.desktop.deliverBuffer(withPeak(90));  // full before the close, handled after it
  TancaCaptura();
  EXPECT_EQ(w.desktop.log({"waveIn"}).back(), "waveInClose");
  w.desktop.clearLog();
  // More calls than there are buffers, so neither buffer can be read or queued again by a late
  // notification.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ValorMaxim(), 0);
  EXPECT_TRUE(w.desktop.log({"waveIn"}).empty());
}

class FailedOpen : public PeakDetector,
                   public ::testing::WithParamInterface<desktop::MMRESULT> {};

TEST_P(FailedOpen, WarnsOnceReturnsTheCodeAndTouchesNothing) {
  // A successful open fills the buffers with zeros, so a nonzero pattern is needed to show that a
  // failed one leaves them alone.
  std::fill(Buffer1, Buffer1 + MidaBuffer, 0xA5);
  w.desktop.waveOpenResult = GetParam();
  EXPECT_EQ(ObreCaptura(kListener), std::int32_t(GetParam()));
  ASSERT_EQ(w.backend.messageBoxes.size(), 1u);
  const auto& box = w.backend.messageBoxes[0];
  EXPECT_EQ(
      box.text,
      "No \u00e9s possible obrir el dispositiu d'entrada de so. O no hi ha tarja de "
      "so o hi ha una altre aplicaci\u00f3 que la fa servir. Si \u00e9s aix\u00ed "
      "pareu aquesta aplicaci\u00f3 i torneu-ho a provar.");
  EXPECT_EQ(box.caption, "Control del valor m\u00e0xim detectat en el micr\u00f2fon");
  EXPECT_EQ(box.type, desktop::MB_ICONWARNING | desktop::MB_OK);
  ASSERT_EQ(w.desktop.log({"MessageBoxA"}).size(), 1u);
  // rfind with position 0 tests for a prefix: the box must belong to the window given to
  // ObreCaptura. The space at the end keeps a longer handle from matching.
  EXPECT_EQ(w.desktop.log({"MessageBoxA"})[0].rfind("MessageBoxA 0x7777 ", 0), 0u);

  EXPECT_EQ(DispositiuEntrada, 0u);
  // A failed open is not a close: Aturat stays false and BufferActual keeps the value it had
  // before the try.
  EXPECT_FALSE(Aturat);
  EXPECT_EQ(BufferActual, 0);
  EXPECT_TRUE(
      std::all_of(Buffer1, Buffer1 + MidaBuffer, [](auto b) { return b == 0xA5; }));
  EXPECT_EQ(w.desktop.log({"waveInPrepareHeader", "waveInAddBuffer", "waveInStart"}),
            std::vector<std::string>{});

  // Each try shows the warning again.
  EXPECT_EQ(ObreCaptura(kListener), std::int32_t(GetParam()));
  EXPECT_EQ(w.backend.messageBoxes.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Codes, FailedOpen,
                         ::testing::Values(desktop::MMSYSERR_ALLOCATED,
                                           desktop::MMSYSERR_BADDEVICEID,
                                           desktop::MMSYSERR_NODRIVER,
                                           desktop::MMSYSERR_NOMEM,
                                           desktop::WAVERR_BADFORMAT));

// A device that opens but refuses a buffer or the start: capture would
// never deliver a notification, so it fails as an open does, and is closed.
struct StartFault {
  const char* name;
  // Results forced on the two steps that follow a successful open.
  desktop::MMRESULT add;
  desktop::MMRESULT start;
};

class FailedStart : public PeakDetector,
                    public ::testing::WithParamInterface<StartFault> {};

TEST_P(FailedStart, WarnsReturnsTheCodeAndLeavesNoDeviceOpen) {
  const StartFault fault = GetParam();
  w.desktop.waveAddResult = fault.add;
  w.desktop.waveStartResult = fault.start;
  // Buffers are queued before the start, so an error there is met first and is the one returned.
  const desktop::MMRESULT expected =
      fault.add != desktop::MMSYSERR_NOERROR ? fault.add : fault.start;
  EXPECT_EQ(ObreCaptura(kListener), std::int32_t(expected));
  EXPECT_EQ(w.backend.messageBoxes.size(), 1u);
  EXPECT_FALSE(w.desktop.waveOpen());
  EXPECT_EQ(DispositiuEntrada, 0u);
  EXPECT_FALSE(Aturat);
  w.backend.advance(1);  // what the reset handed back reads nothing
  EXPECT_EQ(w.desktop.queuedBuffers(), 0u);

  // Once the device works again an open captures as usual.
  w.desktop.waveAddResult = desktop::MMSYSERR_NOERROR;
  w.desktop.waveStartResult = desktop::MMSYSERR_NOERROR;
  EXPECT_EQ(ObreCaptura(kListener), 0);
  EXPECT_TRUE(w.desktop.deliverBuffer(withPeak(5)));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FailedStart,
    ::testing::Values(StartFault{"BufferRefused", desktop::MMSYSERR_NODRIVER,
                                 desktop::MMSYSERR_NOERROR},
                      StartFault{"StartRefused", desktop::MMSYSERR_NOERROR,
                                 desktop::MMSYSERR_ERROR}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PeakDetector, EachOpenClearsBothBuffers) {
  // Filled to the whole allocated size, not just the 1024 bytes in use, because the open has to
  // clear all of it. Zeros lie below silence, so a buffer not yet filled reads as level 0.
  std::fill(Buffer1, Buffer1 + MidaBuffer, 0xFF);
  std::fill(Buffer2, Buffer2 + MidaBuffer, 0xFF);
  open();
  EXPECT_TRUE(std::all_of(Buffer1, Buffer1 + MidaBuffer, [](auto b) { return b == 0; }));
  EXPECT_TRUE(std::all_of(Buffer2, Buffer2 + MidaBuffer, [](auto b) { return b == 0; }));
}

TEST_F(PeakDetector, ReopenKeepsThresholdAndHoldOffAndStartsAgainFromBuffer1) {
  open();
  deliver(withPeak(5));  // Buffer1 read: Buffer2 is next
  Llindar = 60;
  ComptadorRepos = 1;
  TancaCaptura();
  open();
  EXPECT_EQ(Llindar, 60);
  EXPECT_EQ(ComptadorRepos, 1);
  // 20 is below the threshold of 60, so the counter kept from before the close drops from 1 to 0
  // and the next level, 70, comes through. BufferActual is 1 here; without a new beginning Buffer2
  // would have been read.
  EXPECT_EQ(deliver(withPeak(20)), 0);  // quiet: the hold-off runs out
  EXPECT_EQ(BufferActual, 1);
  EXPECT_EQ(deliver(withPeak(70)), 70);
  EXPECT_EQ(BufferActual, 2);
}

// Notifications for the buffers a close handed back can still wait in the
// queue when capture is opened again; by then both headers are the device's.
TEST_F(PeakDetector, StaleNotificationsAfterAQuickReopenQueueNothingTwice) {
  open();
  TancaCaptura();
  open();
  w.desktop.clearLog();
  // One call for each buffer the close handed back. Queuing either again would give the device a
  // header it already holds.
  EXPECT_EQ(ValorMaxim(), 0);
  EXPECT_EQ(ValorMaxim(), 0);
  EXPECT_TRUE(w.desktop.log({"waveInAddBuffer"}).empty());
  EXPECT_EQ(w.desktop.queuedBuffers(), 2u);
  // Two different levels show that the stale calls did not upset the order in which the buffers
  // are read.
  EXPECT_EQ(deliver(withPeak(40)), 40);
  EXPECT_EQ(deliver(withPeak(41)), 41);
}

// Mended: nothing touches the buffers once they are freed.
TEST_F(PeakDetector, NotificationAfterTheBuffersAreFreedYieldsZero) {
  open();
  TancaCaptura();
  AlliberaMemoria();
  // The pointers are cleared along with the memory, so later calls can tell that there is nothing
  // left to read.
  EXPECT_EQ(Buffer1, nullptr);
  EXPECT_EQ(Buffer2, nullptr);
  EXPECT_EQ(Capcalera1.lpData, nullptr);
  w.desktop.clearLog();
  EXPECT_EQ(ValorMaxim(), 0);
  EXPECT_TRUE(w.desktop.log({"waveIn"}).empty());
}

TEST_F(PeakDetector, FreeingWhileCapturingClosesTheDeviceFirst) {
  open();
  w.desktop.clearLog();
  AlliberaMemoria();
  // The reset makes the device give its buffers back before the close; freeing them while still
  // queued would let it write to released memory.
  EXPECT_EQ(w.desktop.log({"waveIn"}),
            (std::vector<std::string>{"waveInReset", "waveInClose"}));
  EXPECT_FALSE(w.desktop.waveOpen());
  // The device has no buffer left to fill, and a late notification reads none.
  EXPECT_FALSE(w.desktop.deliverBuffer(withPeak(127)));
  EXPECT_EQ(ValorMaxim(), 0);
  EXPECT_EQ(w.desktop.log({"waveInAddBuffer"}), std::vector<std::string>{});
}

TEST_F(PeakDetector, OpenAfterTheBuffersAreFreedIsRefused) {
  AlliberaMemoria();
  // Refused before the device is touched, as the empty log shows, but with a warning box like
  // other failed opens.
  EXPECT_EQ(ObreCaptura(kListener), std::int32_t(desktop::MMSYSERR_NOMEM));
  EXPECT_EQ(w.desktop.log({"waveIn"}), std::vector<std::string>{});
  EXPECT_EQ(w.backend.messageBoxes.size(), 1u);
  EXPECT_EQ(DispositiuEntrada, 0u);
}

}  // namespace
