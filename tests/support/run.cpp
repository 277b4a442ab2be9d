// fork/exec with pipes, in-memory files or pseudo-terminals, and the limits a
// shell could set; the streams are read together so a large output can't
// deadlock the child.
#include "support/run.hpp"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sstream>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace tintcast::testing {

std::string tintcast_binary() { return TINTCAST_BINARY; }

std::string data_file(const std::string& relative) {
  std::ifstream in(std::string(TINTCAST_DATA_DIR) + "/sprites/" + relative, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in) throw std::runtime_error("no data file " + relative);
  return text.str();
}

namespace {

void check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}

// Reads both descriptors until each reports end of file (or EIO, which is how
// a pseudo-terminal says its other side closed).
void drain(int out_fd, int err_fd, std::string& out, std::string& err) {
  pollfd fds[2] = {{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}};
  std::string* sinks[2] = {&out, &err};
  int open = (out_fd >= 0) + (err_fd >= 0);
  while (open > 0) {
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      check(false, "poll");
    }
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buf[65536];
      ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
      if (n > 0) {
        sinks[i]->append(buf, static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        ::close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
}

// Appends what the in-memory file `fd` holds to `text` and closes it; nothing for -1.
void read_back(int fd, std::string& text) {
  if (fd < 0) return;
  char buf[65536];
  ssize_t n;
  while ((n = ::pread(fd, buf, sizeof buf, static_cast<off_t>(text.size()))) > 0) {
    text.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
}

// Opens a pseudo-terminal in raw mode (no "\n" -> "\r\n", so the bytes
// arrive as written); the master is not inherited.
void open_raw_terminal(int& master, int& slave) {
  check(::openpty(&master, &slave, nullptr, nullptr, nullptr) == 0, "openpty");
  termios raw{};
  ::tcgetattr(slave, &raw);
  ::cfmakeraw(&raw);
  ::tcsetattr(slave, TCSANOW, &raw);
  ::fcntl(master, F_SETFD, FD_CLOEXEC);
}

// The scheduler state of `pid` from /proc ('R', 'S', 'Z', ...), or 0.
char process_state(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::size_t close = stat.rfind(')');
  return close == std::string::npos || close + 2 >= stat.size() ? 0 : stat[close + 2];
}

// Waits until the child has written to `fd` and then sleeps (waiting for the
// reader) or has ended, so reading starts only after the writer had to wait.
void wait_for_stalled_writer(int fd, pid_t pid) {
  for (;;) {
    char state = process_state(pid);
    if (state == 'Z' || state == 0) return;
    int queued = 0;
    if (state == 'S' && ::ioctl(fd, FIONREAD, &queued) == 0 && queued > 0) return;
    ::usleep(1000);
  }
}

}  // namespace

RunResult run_tintcast(const std::vector<std::string>& args, const RunOptions& options) {
  std::string program = options.program.empty() ? tintcast_binary() : options.program;
  int out_pipe[2] = {-1, -1};
  int err_pipe[2] = {-1, -1};
  int pty_master = -1, pty_slave = -1;
  int out_master = -1, out_slave = -1;
  if (options.stdout_to == StdoutTo::Pipe || options.stdout_to == StdoutTo::ClosedPipe) {
    check(::pipe2(out_pipe, O_CLOEXEC) == 0, "pipe");
    if (options.reader != StdoutReader::Prompt) check(::fcntl(out_pipe[1], F_SETPIPE_SZ, 4096) >= 0, "F_SETPIPE_SZ");
  }
  int out_file = -1;
  if (options.stdout_to == StdoutTo::File) {
    out_file = ::memfd_create("tintcast-stdout", MFD_CLOEXEC);
    check(out_file >= 0, "memfd_create");
  }
  if (options.stdout_to == StdoutTo::Terminal) open_raw_terminal(out_master, out_slave);
  if (options.stderr_to == StderrTo::Pipe) check(::pipe2(err_pipe, O_CLOEXEC) == 0, "pipe");
  int err_file = -1;
  if (options.stderr_to == StderrTo::File) {
    err_file = ::memfd_create("tintcast-stderr", MFD_CLOEXEC);
    check(err_file >= 0, "memfd_create");
  }
  if (options.stderr_to == StderrTo::Terminal) open_raw_terminal(pty_master, pty_slave);
  if (options.stdout_to == StdoutTo::ClosedPipe) {
    ::close(out_pipe[0]);  // the reader is gone before the first write
    out_pipe[0] = -1;
  }

  std::vector<std::string> argv_text{options.argv0.empty() ? program : options.argv0};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  // A binary built for another architecture runs under the emulator, told
  // the argument zero the program is to see.
  if (const std::string emulator = TINTCAST_EMULATOR; !emulator.empty()) {
    const std::string argv0 = argv_text.front();
    argv_text.front() = program;
    argv_text.insert(argv_text.begin(), {emulator, "-0", argv0});
    program = emulator;
  }
  std::vector<char*> argv;
  for (auto& a : argv_text) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::string term_entry = options.term ? "TERM=" + *options.term : "";
  std::vector<char*> envp;
  if (options.term) envp.push_back(term_entry.data());
  envp.push_back(nullptr);

  pid_t pid = ::fork();
  check(pid >= 0, "fork");
  if (pid == 0) {
    switch (options.stdout_to) {
      case StdoutTo::Pipe:
      case StdoutTo::ClosedPipe: ::dup2(out_pipe[1], 1); break;
      case StdoutTo::DevFull: {
        int full = ::open("/dev/full", O_WRONLY);
        ::dup2(full, 1);
        break;
      }
      case StdoutTo::Closed: ::close(1); break;
      case StdoutTo::File: ::dup2(out_file, 1); break;
      case StdoutTo::Terminal: ::dup2(out_slave, 1); break;
    }
    if (options.nonblocking_stdout) ::fcntl(1, F_SETFL, ::fcntl(1, F_GETFL) | O_NONBLOCK);
    switch (options.stderr_to) {
      case StderrTo::Pipe: ::dup2(err_pipe[1], 2); break;
      case StderrTo::File: ::dup2(err_file, 2); break;
      case StderrTo::Terminal: ::dup2(pty_slave, 2); break;
      case StderrTo::Closed: ::close(2); break;
    }
    ::signal(SIGPIPE, SIG_DFL);
    ::signal(SIGXFSZ, SIG_DFL);
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    for (const ResourceLimit& limit : options.limits) {
      const rlimit value{limit.value, limit.value};
      if (::setrlimit(limit.resource, &value) != 0) ::_exit(126);
    }
    ::execve(program.c_str(), argv.data(), envp.data());
    ::_exit(127);
  }
  if (out_pipe[1] >= 0) ::close(out_pipe[1]);
  if (err_pipe[1] >= 0) ::close(err_pipe[1]);
  if (pty_slave >= 0) ::close(pty_slave);
  if (out_slave >= 0) ::close(out_slave);

  RunResult result;
  int out_read = options.stdout_to == StdoutTo::Terminal ? out_master : out_pipe[0];
  if (options.reader == StdoutReader::LeavesAfterAPage && out_read >= 0) {
    char page[4096];
    while (result.out.size() < sizeof page) {
      ssize_t n = ::read(out_read, page, sizeof page - result.out.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      result.out.append(page, static_cast<std::size_t>(n));
    }
    ::close(out_read);  // gone with the rest still to come
    out_read = -1;
  } else if (options.reader != StdoutReader::Prompt && out_read >= 0) {
    wait_for_stalled_writer(out_read, pid);
    if (options.reader == StdoutReader::LeavesWhenStalled) {
      ::close(out_read);
      out_read = -1;
    }
  }
  drain(out_read, options.stderr_to == StderrTo::Terminal ? pty_master : err_pipe[0], result.out, result.err);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  read_back(err_file, result.err);
  read_back(out_file, result.out);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

}  // namespace tintcast::testing
