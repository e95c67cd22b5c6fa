// SPDX-License-Identifier: GPL-3.0-or-later
// The timed wait that keeps the window thread answering: timer ticks, clicks
// and device notifications are handled while it waits.
#include "app/UnitQuirvenc.h"
#include "forms/Application.h"

void Espera(std::int32_t ms) {
  if (ms <= 0) return;  // nothing is processed for an empty wait
  desktop::DesktopServices& services = desktop::Desktop();
  // Elapsed time, not an end time, is compared: unsigned differences stay
  // right when the tick count wraps at 2^32 or crosses 2^31.
  const std::uint32_t length = static_cast<std::uint32_t>(ms);
  const std::uint32_t start = services.GetTickCount();
  for (;;) {
    const std::uint32_t elapsed = services.GetTickCount() - start;
    if (elapsed >= length) return;
    // Sleeps until the next message or the end of the wait, then handles
    // whatever arrived.
    forms::app().waitAndProcess(length - elapsed);
  }
}
