// SPDX-License-Identifier: GPL-3.0-or-later
// The game named on the command line is the file a shell would run: a bare
// name from the folders of PATH in order (never the current folder unless
// PATH lists it), a relative path from the working folder.
#include "entry/linux/ProgramPath.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

using quirvenc::linux_entry::programPath;

class ProgramPath : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/quirvenc-program-path-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    root = pattern;
    for (const char* folder : {"/bin1", "/bin2", "/bin3", "/work"})
      ASSERT_EQ(::mkdir((root + folder).c_str(), 0700), 0);
    file("/bin1/game", 0644);                      // not executable: skipped
    file("/bin2/game", 0755);                      // the one a shell runs
    file("/bin3/game", 0755);                      // later on the path
    file("/work/game", 0755);                      // the current folder's
    file("/work/local", 0755);                     // only in the current folder
    ::mkdir((root + "/bin1/tool").c_str(), 0755);  // a folder, not a program
    file("/bin3/tool", 0755);
  }
  void TearDown() override {
    const std::string command = "rm -rf '" + root + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
  }
  void file(const std::string& name, mode_t mode) {
    std::ofstream(root + name) << "#!/bin/sh\n";
    ASSERT_EQ(::chmod((root + name).c_str(), mode), 0);
  }
  std::string root;
};

TEST_F(ProgramPath, ResolvesAsAShellWould) {
  const std::string work = root + "/work";
  const std::string path = root + "/bin1:" + root + "/bin2:" + root + "/bin3";
  struct Case {
    const char* what;
    std::string name;
    std::string searchPath;
    std::string expected;
  };
  const Case cases[] = {
      {"first executable on the path", "game", path, root + "/bin2/game"},
      {"a folder of that name is skipped", "tool", path, root + "/bin3/tool"},
      {"not the current folder's file", "local", path, ""},
      {"nowhere", "absent", path, ""},
      {"an empty entry is the current folder", "local", path + ":", work + "/local"},
      {"an empty entry in front", "game", ":" + path, work + "/game"},
      {"a relative entry is from the current folder", "game", "../bin3",
       work + "/../bin3/game"},
      {"a relative path", "sub/game", path, work + "/sub/game"},
      {"a dotted relative path", "./local", path, work + "/./local"},
      {"an absolute path is kept", "/opt/x/game", path, "/opt/x/game"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(programPath(c.name, work, c.searchPath.c_str()), c.expected) << c.what;
}

TEST_F(ProgramPath, WithoutPathTheSystemsDefaultIsSearched) {
  // /bin:/usr/bin holds sh on every system this builds on.
  const std::string found = programPath("sh", root + "/work", nullptr);
  EXPECT_TRUE(found == "/bin/sh" || found == "/usr/bin/sh") << found;
  EXPECT_EQ(programPath("local", root + "/work", nullptr), "");
}

}  // namespace
