// SPDX-License-Identifier: GPL-3.0-or-later
// Where quirvenc finds its key guardian: beside itself (the build tree),
// else in the installed layout's libexec folder; never elsewhere on PATH.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "harness/QuirvencSession.h"
#include "platform/x11/KeyGuardian.h"

namespace {

namespace fs = std::filesystem;
using desktop::x11::keyGuardProgramFor;

// Parent folders are made first because an output stream creates the file but not the folders
// above it. The content is a stub that these tests don't run: what varies between cases is where
// the file is and whether it has its execute bits.
void makeProgram(const fs::path& path, bool executable = true) {
  fs::create_directories(path.parent_path());
  // The unnamed stream closes at the end of this statement, so the file exists before its mode is
  // set. chmod sets the exact mode whatever the umask.
  std::ofstream(path) << "#!/bin/sh\n";
  ::chmod(path.c_str(), executable ? 0755 : 0644);
}

TEST(KeyGuardProgramTest, FoundBesideQuirvencElseInTheInstalledLibexecFolder) {
  const fs::path root = e2e::testFolder("KeyGuardProgram");
  // A guardian left by an earlier run could be found by a case that expects none.
  fs::remove_all(root);
  struct Case {
    const char* name;
    std::string self;                   // quirvenc, under the root
    std::vector<std::string> programs;  // made under the root, executable
    std::vector<std::string> plain;     // made, not executable
    std::string found;                  // under the root; empty: none
  };
  const Case cases[] = {
      {"the build tree", "build/quirvenc", {"build/keyguard"}, {}, "build/keyguard"},
      {"the installed layout",
       "usr/bin/quirvenc",
       {"usr/libexec/quirvenc/keyguard"},
       {},
       "usr/bin/../libexec/quirvenc/keyguard"},
      {"both: the one beside wins",
       "usr/bin/quirvenc",
       {"usr/bin/keyguard", "usr/libexec/quirvenc/keyguard"},
       {},
       "usr/bin/keyguard"},
      {"none", "usr/bin/quirvenc", {}, {}, ""},
      {"not executable", "usr/bin/quirvenc", {}, {"usr/libexec/quirvenc/keyguard"}, ""},
      {"another program's libexec folder",
       "usr/bin/quirvenc",
       {"usr/libexec/keyguard"},
       {},
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One folder per case keeps a guardian made for one case out of the next one's search.
    const fs::path folder = root / c.name;
    makeProgram(folder / c.self);
    for (const std::string& program : c.programs) makeProgram(folder / program);
    for (const std::string& program : c.plain) makeProgram(folder / program, false);
    // Paths are compared as text, not normalised, so the installed case must expect
    // "usr/bin/../libexec/..." with its dots. An empty expectation is handled apart, since joining
    // it to the folder would give the folder's own path instead of an empty string.
    EXPECT_EQ(keyGuardProgramFor((folder / c.self).string()),
              c.found.empty() ? std::string() : (folder / c.found).string());
  }
}

// An empty result fails here too, as its filename is empty.
TEST(KeyGuardProgramTest, TheBuildsGuardianIsBesideItsQuirvenc) {
  const std::string program = keyGuardProgramFor(e2e::quirvencProgram());
  EXPECT_EQ(fs::path(program).filename(), "keyguard");
  EXPECT_EQ(fs::path(program).parent_path(),
            fs::path(e2e::quirvencProgram()).parent_path());
}

}  // namespace
