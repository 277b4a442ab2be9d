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

struct sigaction g_previous[sizeof kCaught / sizeof kCaught[0]];
bool g_installed[sizeof kCaught / sizeof kCaught[0]] = {};

extern "C" void record_signal(int signal) {
  if (g_caught == 0) g_caught = signal;
}

}  // namespace

InterruptGuard::InterruptGuard() {
  g_caught = 0;
  for (std::size_t i = 0; i < std::size(kCaught); ++i) {
    struct sigaction current {};
    if (::sigaction(kCaught[i], nullptr, &current) != 0 || current.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = record_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    g_installed[i] = ::sigaction(kCaught[i], &action, &g_previous[i]) == 0;
  }
}

InterruptGuard::~InterruptGuard() {
  for (std::size_t i = 0; i < std::size(kCaught); ++i) {
    if (g_installed[i]) ::sigaction(kCaught[i], &g_previous[i], nullptr);
    g_installed[i] = false;
  }
}

int caught_signal() { return g_caught; }

void stop_if_interrupted() {
  if (g_caught != 0) throw Interrupted{g_caught, false};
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
  std::raise(signal);
  std::_Exit(128 + signal);  // only if the signal could not end the process
}

}  // namespace tintcast
