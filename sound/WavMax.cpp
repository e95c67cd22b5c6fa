// PLACEHOLDER: replaced by the change that writes the capture module.
#include "sound/WavMax.h"

std::int32_t Llindar = 30;
std::int32_t ComptadorRepos = 0;
void InicialitzaWavMax() {}
bool PreparaFormat(std::int32_t) {
  return true;
}
std::int32_t ObreCaptura(desktop::WindowHandle) {
  return 0;
}
std::int32_t ValorMaxim() {
  return 0;
}
void TancaCaptura() {}
void AlliberaMemoria() {}
