// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/posix/SettingsFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/IniText.h"

namespace desktop::posix {
namespace {

// Retries a call that a signal interrupted.
template <class Call>
auto retrying(Call call) {
  decltype(call()) result;
  // errno is looked at only after a negative result, since a successful call may leave an old
  // EINTR in it.
  do result = call();
  while (result < 0 && errno == EINTR);
  return result;
}

// A write may take only part of the text: if 4 of 10 bytes go out, the next round offers the
// remaining 6 from offset 4.
bool writeAll(const FileCalls& calls, int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t n =
        retrying([&] { return calls.write(fd, text.data() + done, text.size() - done); });
    // Zero counts as failure too, because a call that makes no progress would keep this loop
    // running forever.
    if (n <= 0) return false;
    done += std::size_t(n);
  }
  return true;
}

// mkdir -p for the folder part of `path`.
void makeParents(const std::string& path) {
  // The search starts at 1 to skip the root slash: "/a/b/c.ini" makes "/a", then "/a/b". Results
  // are ignored because existing folders fail as well; a folder that is really absent makes the
  // later open fail.
  for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1))
    ::mkdir(path.substr(0, slash).c_str(), 0700);
}

// The file a write must replace: a symbolic link's final target, so the link
// stays a link. Empty when a link leads nowhere.
std::string replacedFile(const std::string& path) {
  struct stat info {};
  // A path that does not exist yet also comes back unchanged, which lets writeSetting create the
  // file.
  if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
  char resolved[PATH_MAX];
  if (!::realpath(path.c_str(), resolved)) return {};
  return resolved;
}

void syncFolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  // The slash is kept so that a file directly under the root gives "/" and not an empty name.
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);  // the rename is done; this only makes it durable sooner
  ::close(fd);
}

}  // namespace

const FileCalls& systemFileCalls() {
  static const FileCalls calls{
      [](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); },
      [](int fd, void* buffer, std::size_t size) { return ::read(fd, buffer, size); },
      [](int fd, const void* buffer, std::size_t size) {
        return ::write(fd, buffer, size);
      },
      [](int fd) { return ::fsync(fd); },
      [](int fd) { return ::close(fd); },
      [](const char* from, const char* to) { return ::rename(from, to); }};
  return calls;
}

std::string settingsPath(const std::string& fileName) {
  if (fileName.find('/') != std::string::npos) return fileName;
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is ignored and HOME is used instead.
  if (config && *config == '/') return std::string(config) + "/" + fileName;
  const char* home = std::getenv("HOME");
  if (!home || !*home) return {};
  return std::string(home) + "/.config/" + fileName;
}

SettingsText readSettingsText(const std::string& path, const FileCalls& calls) {
  using Status = SettingsText::Status;
  if (path.empty()) return {Status::Missing, {}};
  // Non-blocking, so that a FIFO put in the file's place cannot hang us.
  int fd = retrying([&] {
    return calls.open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0);
  });
  // The difference matters to writeSetting: Missing lets it start a new file, Refused stops it
  // from replacing one it could not read.
  if (fd < 0) return {errno == ENOENT ? Status::Missing : Status::Refused, {}};
  struct stat info {};
  SettingsText result{Status::Refused, {}};
  // The check is made on the open descriptor, so it describes the very file that is read below,
  // even if the path is replaced meanwhile.
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
      std::size_t(info.st_size) <= kSettingsSizeLimit) {
    // One byte of room beyond the limit tells a full file from an oversized one: 65536 bytes read
    // is accepted, 65537 is refused.
    std::string text(kSettingsSizeLimit + 1, '\0');
    std::size_t got = 0;
    ssize_t n = 0;
    while (got < text.size() && (n = retrying([&] {
                                   return calls.read(fd, &text[got], text.size() - got);
                                 })) > 0)
      got += std::size_t(n);
    // A file that grew past the limit while read counts as too large.
    if (n >= 0 && got <= kSettingsSizeLimit) {
      text.resize(got);
      result = {Status::Read, std::move(text)};
    }
  }
  calls.close(fd);
  return result;
}

std::optional<std::string> readSetting(const std::string& path,
                                       const std::string& section, const std::string& key,
                                       const FileCalls& calls) {
  SettingsText content = readSettingsText(path, calls);
  if (content.status != SettingsText::Status::Read) return std::nullopt;
  return iniLookup(content.text, section, key);
}

bool writeSetting(const std::string& path, const std::string& section,
                  const std::string& key, const std::string& value,
                  const FileCalls& calls) {
  if (path.empty()) return false;
  // Renaming over the link itself would turn it into a plain file.
  const std::string target = replacedFile(path);
  if (target.empty()) return false;
  SettingsText old = readSettingsText(target, calls);
  if (old.status == SettingsText::Status::Refused) return false;
  mode_t mode = 0600;
  struct stat info {};
  // The mask drops the file type and keeps the permission bits: 0100644 becomes 0644. A new file
  // stays at 0600.
  if (old.status == SettingsText::Status::Read && ::stat(target.c_str(), &info) == 0)
    mode = info.st_mode & 07777;
  // For a missing file the old text is empty, so the update starts from nothing.
  const std::string updated = iniUpdate(old.text, section, key, value);

  makeParents(target);
  // Being in the target's folder keeps the rename within one file system, where it replaces the
  // file in a single step. The process number keeps two running programs from sharing a name.
  const std::string temporary = target + ".tmp" + std::to_string(::getpid());
  int fd = retrying([&] {
    return calls.open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  });
  if (fd < 0) return false;
  // The sync must come before the rename, or a crash could leave the new name on incomplete
  // contents. fchmod sets the mode exactly, whereas the mode given to open is cut by the umask.
  bool whole =
      writeAll(calls, fd, updated) && ::fchmod(fd, mode) == 0 && calls.fsync(fd) == 0;
  // close stands first so that it runs even after a failed write; its own error also counts as a
  // failed write.
  whole = calls.close(fd) == 0 && whole;
  if (!whole || calls.rename(temporary.c_str(), target.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  syncFolderOf(target);
  return true;
}

}  // namespace desktop::posix
