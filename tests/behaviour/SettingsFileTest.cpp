// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file as the Linux build keeps it, on a real folder: what the
// user had is never lost, whatever is in the file's place and whichever step
// of a write fails.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/posix/SettingsFile.h"

namespace {

using desktop::posix::FileCalls;
using desktop::posix::SettingsText;
using Status = SettingsText::Status;

// Checks reading and writing one value of an INI file through readSettingsText, readSetting and
// writeSetting, on real files in a throwaway folder. Each test puts something at the path, makes
// the calls either with the real system functions or with a table in which one is replaced, and
// then compares contents, mode bits and the folder's entries. The entry list is what reveals a
// temporary file left behind. The replaced open calls recognise that file by ".tmp" in its path,
// so they depend on the writer's naming.
const std::string kSpanish = "[Quirvenc]\nLlengua=CASTELLANO\n";

// Owns a new folder under /tmp and removes it with its contents on destruction. Do not copy it:
// the copy's destructor would delete the same folder.
class Folder {
 public:
  Folder() {
    // A writable array, because mkdtemp replaces the six X characters in place.
    char name[] = "/tmp/quirvenc-settings-XXXXXX";
    path_ = ::mkdtemp(name);
  }
  ~Folder() { std::system(("rm -rf '" + path_ + "'").c_str()); }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  // Lists the names that do not start with a dot, which also drops "." and "..". The order is
  // whatever readdir gives, so tests compare the list itself only when they expect one entry.
  std::vector<std::string> entries() const {
    std::vector<std::string> out;
    if (DIR* dir = ::opendir(path_.c_str())) {
      while (dirent* entry = ::readdir(dir))
        if (entry->d_name[0] != '.') out.push_back(entry->d_name);
      ::closedir(dir);
    }
    return out;
  }

 private:
  std::string path_;
};

void writeFile(const std::string& path, const std::string& text, mode_t mode = 0644) {
  // The unnamed stream is destroyed at the end of this statement, so the text is flushed and the
  // file closed before the mode is set. Setting the mode by chmod makes it exact whatever the
  // umask.
  std::ofstream(path, std::ios::binary) << text;
  ::chmod(path.c_str(), mode);
}

// Returns an empty string when the file cannot be opened.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Uses lstat, so a symbolic link reports itself and not its target. The result includes the file
// type bits; it is 0 if nothing is there, since the structure starts zeroed.
mode_t modeOf(const std::string& path) {
  struct stat info {};
  ::lstat(path.c_str(), &info);
  return info.st_mode;
}

// The system's calls with one of them failing with `error`.
FileCalls failing(const std::string& which, int error) {
  // Starts from the complete table and replaces at most one call. A name that matches no step
  // returns the table unchanged.
  FileCalls calls = desktop::posix::systemFileCalls();
  // Follows the POSIX convention of setting errno and returning -1.
  auto fail = [error] {
    errno = error;
    return -1;
  };
  if (which == "open the file")
    calls.open = [=](const char* path, int flags, mode_t mode) {
      // Only the settings file itself fails to open; a temporary file beside it would still open.
      // The next replacement is the reverse.
      if (std::string(path).find(".tmp") == std::string::npos) return fail();
      return ::open(path, flags, mode);
    };
  if (which == "open the temporary file")
    calls.open = [=](const char* path, int flags, mode_t mode) {
      if (std::string(path).find(".tmp") != std::string::npos) return fail();
      return ::open(path, flags, mode);
    };
  if (which == "write")
    calls.write = [=](int, const void*, std::size_t) -> ssize_t { return fail(); };
  // A write that takes 0 bytes reports no error, so a writer that merely repeats until all is
  // written would never finish.
  if (which == "write nothing")
    calls.write = [](int, const void*, std::size_t) -> ssize_t { return 0; };
  if (which == "sync") calls.fsync = [=](int) { return fail(); };
  // The descriptor is really closed before the failure is reported, so the test leaks none.
  if (which == "close")
    calls.close = [=](int fd) {
      ::close(fd);
      return fail();
    };
  if (which == "rename") calls.rename = [=](const char*, const char*) { return fail(); };
  return calls;
}

// What may be in the file's place, and what reading and writing do with it.
TEST(SettingsFile, WhatCannotBeReadIsNeitherReadNorOverwritten) {
  struct Case {
    const char* what;
    std::function<void(const std::string& path)> make;
    FileCalls calls;
  };
  const FileCalls system = desktop::posix::systemFileCalls();
  // The unreadable file is simulated by a refused open, because permission bits would not stop a
  // superuser. The FIFO has no writer, so an ordinary blocking open for reading would hang.
  const Case cases[] = {
      {"unreadable", [](const std::string& p) { writeFile(p, kSpanish); },
       failing("open the file", EACCES)},
      {"a FIFO", [](const std::string& p) { ::mkfifo(p.c_str(), 0644); }, system},
      {"a folder", [](const std::string& p) { ::mkdir(p.c_str(), 0755); }, system},
      {"too large",
       [](const std::string& p) {
         // The file exceeds the limit by the length of kSpanish, 30 bytes, whatever the limit is.
         writeFile(p, kSpanish + std::string(desktop::posix::kSettingsSizeLimit, '#'));
       },
       system},
      {"a read error", [](const std::string& p) { writeFile(p, kSpanish); },
       [] {
         FileCalls calls = desktop::posix::systemFileCalls();
         // Here the open succeeds and the first read fails, so the refusal has to come from the
         // read step.
         calls.read = [](int, void*, std::size_t) -> ssize_t {
           errno = EIO;
           return -1;
         };
         return calls;
       }()},
  };
  for (const Case& c : cases) {
    Folder folder;
    const std::string path = folder / "Quirvenc.ini";
    c.make(path);
    const mode_t before = modeOf(path);
    // Only a regular file is read back; reading the FIFO would block the test itself.
    const std::string textBefore = S_ISREG(before) ? readFile(path) : "";

    // Refused is distinct from Missing, and the difference matters: a missing file may be created
    // by a write, a refused one must be left as it is.
    EXPECT_EQ(desktop::posix::readSettingsText(path, c.calls).status, Status::Refused)
        << c.what;
    EXPECT_EQ(desktop::posix::readSetting(path, "Quirvenc", "Llengua", c.calls),
              std::nullopt)
        << c.what;
    EXPECT_FALSE(
        desktop::posix::writeSetting(path, "Quirvenc", "Llengua", "CATALA", c.calls))
        << c.what;
    // The type bits are compared too, so a FIFO or folder replaced by a regular file would show.
    EXPECT_EQ(modeOf(path), before) << c.what;
    if (S_ISREG(before)) {
      EXPECT_EQ(readFile(path), textBefore) << c.what;
    }
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"Quirvenc.ini"}) << c.what;
  }
}

TEST(SettingsFile, AFailedStepOfAWriteLeavesTheOldFileWholeAndNoTemporaryFile) {
  struct Case {
    const char* step;
    int error;
  };
  const Case cases[] = {{"open the temporary file", EACCES},
                        {"write", ENOSPC},
                        {"write nothing", 0},
                        {"sync", EIO},
                        {"close", EIO},
                        {"rename", EXDEV}};
  for (const Case& c : cases) {
    Folder folder;
    const std::string path = folder / "Quirvenc.ini";
    // 0640 differs from both the helper's default 0644 and the 0600 of a newly created file, so a
    // file recreated with either mode is noticed.
    writeFile(path, kSpanish, 0640);
    EXPECT_FALSE(desktop::posix::writeSetting(path, "Quirvenc", "Llengua", "CATALA",
                                              failing(c.step, c.error)))
        << c.step;
    EXPECT_EQ(readFile(path), kSpanish) << c.step;
    // The mask 07777 removes the file type and leaves the permission bits.
    EXPECT_EQ(modeOf(path) & 07777, 0640u) << c.step;
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"Quirvenc.ini"}) << c.step;
  }
}

TEST(SettingsFile, AWriteKeepsTheOldModeAndTheOtherLines) {
  Folder folder;
  const std::string path = folder / "Quirvenc.ini";
  writeFile(path, "; mine\n[Quirvenc]\nLlengua=CATALA\nAltre=1\n", 0640);
  ASSERT_TRUE(desktop::posix::writeSetting(path, "Quirvenc", "Llengua", "CASTELLANO"));
  EXPECT_EQ(readFile(path), "; mine\n[Quirvenc]\nLlengua=CASTELLANO\nAltre=1\n");
  EXPECT_EQ(modeOf(path) & 07777, 0640u);
  // Section and key are found regardless of case.
  EXPECT_EQ(desktop::posix::readSetting(path, "quirvenc", "LLENGUA"), "CASTELLANO");
}

TEST(SettingsFile, AMissingFileIsCreatedForItsOwnerAlone) {
  Folder folder;
  // The "config" folder does not exist yet, so the write has to create it as well as the file.
  const std::string path = folder / "config/Quirvenc.ini";
  EXPECT_EQ(desktop::posix::readSettingsText(path).status, Status::Missing);
  ASSERT_TRUE(desktop::posix::writeSetting(path, "Quirvenc", "Llengua", "CASTELLANO"));
  EXPECT_EQ(readFile(path), kSpanish);
  EXPECT_EQ(modeOf(path) & 07777, 0600u);
}

TEST(SettingsFile, ASymbolicLinkIsWrittenThroughAndStaysALink) {
  Folder folder;
  ::mkdir((folder / "dotfiles").c_str(), 0755);
  const std::string target = folder / "dotfiles/Quirvenc.ini";
  const std::string link = folder / "Quirvenc.ini";
  // The unusual mode 0604 shows later that the rewritten file took its mode from the link's
  // target.
  writeFile(target, kSpanish, 0604);
  ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);

  EXPECT_EQ(desktop::posix::readSetting(link, "Quirvenc", "Llengua"), "CASTELLANO");
  ASSERT_TRUE(desktop::posix::writeSetting(link, "Quirvenc", "Llengua", "CATALA"));
  EXPECT_TRUE(S_ISLNK(modeOf(link)));
  EXPECT_EQ(readFile(target), "[Quirvenc]\nLlengua=CATALA\n");
  EXPECT_EQ(modeOf(target) & 07777, 0604u);
  EXPECT_EQ(folder.entries().size(), 2u);  // the link and the folder, nothing left over

  // A link that leads nowhere is left alone.
  ::unlink(target.c_str());
  // A dangling link does not count as a missing file, so nothing is created in its place or at its
  // target.
  EXPECT_FALSE(desktop::posix::writeSetting(link, "Quirvenc", "Llengua", "CATALA"));
  EXPECT_TRUE(S_ISLNK(modeOf(link)));
}

}  // namespace
