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
void AlliberaMemoria();
