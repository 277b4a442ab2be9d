// The stdout sink: what reaches the descriptor, byte for byte, however the
// pieces come and however often the kernel cuts a write short.
#include "output.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tintcast {
namespace {

std::string read_all(int fd) {
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
  return text;
}

// A default string_view has no storage at all; copying from its null pointer
// is undefined even for zero bytes, which UBSan reports. Every title-less
// small sprite goes out as write_together with such an empty head.
TEST(StdoutWrites, EmptyPiecesWithoutStorageWriteNothing) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  {
    FdOutput out(fds[1]);
    out.write(std::string_view{});
    out.write_together({}, "small", {});
    out.write_together(std::string_view{}, std::string_view{}, std::string_view{});
    out.write(std::string_view{});
    out.flush();
  }
  ::close(fds[1]);
  EXPECT_EQ(read_all(fds[0]), "small");
  ::close(fds[0]);
}

void ignore_signal(int) {}

// A pattern that shows a lost, repeated or reordered byte anywhere.
std::string pattern(std::size_t size, unsigned seed) {
  std::string text(size, '\0');
  for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<char>((i * 131 + seed * 7) % 251);
  return text;
}

// A signal that interrupts a write after part of it went out makes writev
// return a short count; the rest must follow exactly once, in order.
TEST(StdoutWrites, InterruptedWritesLoseAndRepeatNothing) {
  const std::string head = pattern(3000, 1);
  const std::string a = pattern(200'000, 2);
  const std::string b = pattern(300'001, 3);
  const std::string c = pattern(7, 4);
  const std::string tail = pattern(5000, 5);
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ::fcntl(fds[1], F_SETPIPE_SZ, 4096);  // small, so the writer blocks often
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::close(fds[0]);
    struct sigaction action {};
    action.sa_handler = &ignore_signal;
    action.sa_flags = 0;  // no SA_RESTART: a blocked write returns early
    ::sigaction(SIGALRM, &action, nullptr);
    const itimerval every_200us{{0, 200}, {0, 200}};
    ::setitimer(ITIMER_REAL, &every_200us, nullptr);
    FdOutput out(fds[1]);
    out.write(head);  // queued
    out.write_together(a, b, c);
    out.write(tail);  // queued
    out.flush();
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string received;
  char buffer[1500];
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0) {
      ASSERT_EQ(errno, EINTR);
      continue;
    }
    received.append(buffer, static_cast<std::size_t>(n));
    ::usleep(20);  // a slow reader keeps the writer blocked inside writev
  }
  ::close(fds[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  const std::string expected = head + a + b + c + tail;
  ASSERT_EQ(received.size(), expected.size());
  EXPECT_TRUE(received == expected) << "first difference at byte "
                                    << std::mismatch(received.begin(), received.end(), expected.begin()).first -
                                           received.begin();
}

}  // namespace
}  // namespace tintcast
