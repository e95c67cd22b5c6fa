// SPDX-License-Identifier: GPL-3.0-or-later
// The scenarios every build runs (Scenarios.cpp), each build instantiating
// them with its own Build (LinuxBuild.cpp, WineBuild.cpp).
#pragma once

#include <gtest/gtest.h>

#include "shared/GameSession.h"

namespace e2e {

class Scenario : public ::testing::TestWithParam<Build> {
 protected:
  // Starts the session on the demo game; null (the failure reported) when
  // it did not reach the key dialog.
  std::unique_ptr<GameSession> start(const StartOptions& options = {});
  // A folder name of this test's own, build included.
  std::string name() const;
};

Build linuxBuild();
Build wineBuild();

// gtest names the build in its messages.
inline void PrintTo(const Build& build, std::ostream* out) {
  *out << build.name;
}

inline std::string buildName(const ::testing::TestParamInfo<Build>& info) {
  return info.param.name;
}

}  // namespace e2e
