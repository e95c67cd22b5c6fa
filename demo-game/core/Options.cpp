// SPDX-License-Identifier: GPL-3.0-or-later
#include "demo-game/core/Options.h"

#include <algorithm>
#include <cctype>

namespace demogame {
namespace {

std::string lowerCase(std::string text) {
  // The lambda takes unsigned char because tolower() is undefined for negative values, which the
  // bytes of UTF-8 text can be where char is signed.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

}  // namespace

// Options are stored as they are read, so those before a bad argument stay set when this returns
// false.
bool parseOptions(const std::vector<std::string>& args, Options& options,
                  std::string& error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string name = lowerCase(args[i]);
    const bool hasValue = i + 1 < args.size();
    if (name == "--timestamps") {
      options.timestamps = true;
    } else if (name == "--fullscreen") {
      options.fullscreen = true;
    } else if (name == "--title" && hasValue) {
      // Taken from `args`, not from the lowered `name`, to keep its case; the increment stops the
      // value from being read as an option.
      options.title = args[++i];
    } else if (name == "--log" && hasValue) {
      options.logPath = args[++i];
    } else {
      error = "unknown or incomplete option: " + args[i];
      return false;
    }
  }
  return true;
}

}  // namespace demogame
