// SPDX-License-Identifier: GPL-3.0-or-later
// A child keeps only the descriptors below a number, also where close_range
// is refused (the descriptors /proc lists are closed one by one) and where
// /proc cannot be read (every number up to the limit). Each case runs in a
// child process of its own, so that the test's descriptors stay.
#include "platform/x11/CloseDescriptors.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace {

int refused(unsigned, unsigned, int) {
  errno = ENOSYS;
  return -1;
}

bool isOpen(int fd) {
  return ::fcntl(fd, F_GETFD) != -1;
}

// In the child: descriptors at 5 (kept), 20, 21 and 700 (closed); the exit
// status says what went wrong.
int keepBelowTen(desktop::x11::CloseRange closeRange, const char* listing) {
  const int null = ::open("/dev/null", O_RDONLY);
  if (null < 0 || ::dup2(null, 5) < 0 || ::dup2(null, 20) < 0 || ::dup2(null, 21) < 0 ||
      ::dup2(null, 700) < 0)
    return 10;
  desktop::x11::closeDescriptorsFrom(10, closeRange, listing);
  if (!isOpen(5)) return 11;
  for (int fd : {20, 21, 700})
    if (isOpen(fd)) return 12;
  return 0;
}

TEST(CloseDescriptors, OnlyThoseBelowTheFirstStay) {
  struct Case {
    const char* what;
    desktop::x11::CloseRange closeRange;
    const char* listing;
  };
  const Case cases[] = {
      {"close_range", nullptr, "/proc/self/fd"},
      {"close_range refused", refused, "/proc/self/fd"},
      {"close_range refused, no listing", refused, "/no/such/folder"},
  };
  for (const Case& c : cases) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) ::_exit(keepBelowTen(c.closeRange, c.listing));
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << c.what;
    EXPECT_EQ(WEXITSTATUS(status), 0) << c.what << " (10: set-up, 11: closed too much, "
                                      << "12: left one open)";
  }
}

}  // namespace
