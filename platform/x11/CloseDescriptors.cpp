// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/x11/CloseDescriptors.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>

namespace desktop::x11 {
namespace {

int systemCloseRange(unsigned first, unsigned last, int flags) {
  return int(::syscall(SYS_close_range, first, last, flags));
}

// The numbers in a directory entry's name, or -1 for "." and "..".
int numberIn(const char* name) {
  if (*name < '0' || *name > '9') return -1;
  int value = 0;
  for (; *name >= '0' && *name <= '9'; ++name) value = value * 10 + (*name - '0');
  return *name ? -1 : value;
}

// Closes what the listing names from `first` up, reading it again after any
// close until a pass finds nothing to close. False when it cannot be read.
bool closeListed(int first, const char* listing) {
  const int folder = ::open(listing, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return false;
  alignas(8) char buffer[4096];
  bool closedAny = true;
  while (closedAny) {
    closedAny = false;
    if (::lseek(folder, 0, SEEK_SET) != 0) break;
    long size;
    while ((size = ::syscall(SYS_getdents64, folder, buffer, sizeof buffer)) > 0) {
      for (long at = 0; at < size;) {
        auto* entry = reinterpret_cast<dirent64*>(buffer + at);
        const int fd = numberIn(entry->d_name);
        if (fd >= first && fd != folder) {
          ::close(fd);
          closedAny = true;
        }
        at += entry->d_reclen;
      }
    }
    if (size < 0) break;
  }
  ::close(folder);
  return true;
}

}  // namespace

void closeDescriptorsFrom(int first, CloseRange closeRange, const char* listing) {
  if (first < 0) first = 0;
  if (!closeRange) closeRange = systemCloseRange;
  if (closeRange(unsigned(first), ~0U, 0) == 0) return;
  if (closeListed(first, listing)) return;
  rlimit limit{};
  long last = ::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
                  ? long(limit.rlim_cur)
                  : ::sysconf(_SC_OPEN_MAX);
  if (last <= 0) last = 1024;
  for (long fd = first; fd < last; ++fd) ::close(int(fd));
}

}  // namespace desktop::x11
