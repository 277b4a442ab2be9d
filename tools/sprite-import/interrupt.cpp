// The handler does nothing but record the signal, which is all a handler may safely do; the
// import checks the record before each picture and before the swap, and never in the middle of
// the swap, so an interrupted import either leaves the output as it was or completes it.
#include "sprite-import/interrupt.hpp"

#include <signal.h>

#include <csignal>
#include <cstdlib>
#include <iterator>

namespace tintcast {
namespace {

constexpr int kCaught[] = {SIGINT, SIGTERM, SIGHUP};

volatile std::sig_atomic_t g_caught = 0;

extern "C" void record_signal(int signal) {
  if (g_caught == 0) g_caught = signal;
}

sigset_t caught_set() {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal : kCaught) sigaddset(&set, signal);
  return set;
}

}  // namespace

InterruptGuard::InterruptGuard() {
  g_caught = 0;
  const sigset_t held = caught_set();
  sigset_t before;
  ::sigprocmask(SIG_BLOCK, &held, &before);
  for (const int signal : kCaught) {
    struct sigaction current {};
    if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = record_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(signal, &action, nullptr);
  }
  ::sigprocmask(SIG_SETMASK, &before, nullptr);
}

int caught_signal() { return g_caught; }

void stop_if_interrupted() {
  if (g_caught != 0) throw Interrupted{g_caught, false};
}

int signal_at_the_end() {
  const sigset_t held = caught_set();
  ::sigprocmask(SIG_BLOCK, &held, nullptr);
  return g_caught;
}

const char* signal_name(int signal) {
  switch (signal) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    default: return "a signal";
  }
}

void end_by_signal(int signal) {
  std::signal(signal, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
  std::raise(signal);
  std::_Exit(128 + signal);  // only if the signal could not end the process
}

}  // namespace tintcast
