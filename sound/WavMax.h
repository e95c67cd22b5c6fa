// SPDX-License-Identifier: GPL-3.0-or-later
// The microphone as a switch: capture into two alternating buffers and the
// peak level of each full buffer, with the threshold and the hold-off.
#pragma once

#include <cstdint>

#include "platform/DesktopServices.h"

// Threshold: a level greater than this is a sound (0..128, 30 at start).
extern std::int32_t Llindar;
// Quiet buffers that must still pass before the next sound can count.
extern std::int32_t ComptadorRepos;

// Module initialisation, once at program start: allocates the buffers.
void InicialitzaWavMax();
bool PreparaFormat(std::int32_t Longitud);
std::int32_t ObreCaptura(desktop::WindowHandle Finestra);
std::int32_t ValorMaxim();
void TancaCaptura();
// The device refused a buffer while capturing: it has gone or failed for
// good, and capture must be closed.
bool CapturaPerduda();
// The warning of a device that cannot be opened, owned by `Finestra`.
void AvisaSenseDispositiu(desktop::WindowHandle Finestra);
void AlliberaMemoria();

// --- the module's state, readable by the input level dialog and the tests ---
// Bytes allocated for each buffer; PreparaFormat takes no longer length.
inline constexpr std::int32_t MidaBuffer = 8193;
extern std::uint8_t* Buffer1;  // null once freed
extern std::uint8_t* Buffer2;
extern desktop::WAVEHDR Capcalera1;
extern desktop::WAVEHDR Capcalera2;
extern desktop::WAVEFORMATEX FormatOna;
extern desktop::HWAVEIN DispositiuEntrada;  // 0 while closed
extern bool Aturat;                         // set while capture is stopped
extern std::uint8_t BufferActual;           // 1 or 2: the buffer queued last
extern std::int32_t LongitudBuffer;         // bytes per buffer handed to the device
extern std::int32_t Canals;
extern std::int32_t BitsPerMostra;
extern std::int32_t MostresPerSegon;
