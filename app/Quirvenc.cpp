// PLACEHOLDER: replaced by the change that writes start-up.
#include "app/Quirvenc.h"

namespace quirvenc {
int RunQuirvenc(const std::vector<std::string>&, const CommandLineRule&) {
  return 0;
}
}  // namespace quirvenc
