// PLACEHOLDER: replaced by the change that writes the wait.
#include "app/UnitQuirvenc.h"

void Espera(std::int32_t) {}
