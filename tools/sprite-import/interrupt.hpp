// INT, TERM and HUP during an import: caught for as long as the output tree is being written, so
// that the import can remove what it made before the process ends by the signal.
#pragma once

namespace tintcast {

// An import stopped by a signal: which one, and whether the new data was already in place.
struct Interrupted {
  int signal;
  bool replaced;
};

// Catches INT, TERM and HUP while it lives (a signal ignored when it starts stays ignored) and
// puts the previous handling back when it ends. The handler only records the signal; the import
// looks at it between steps.
struct InterruptGuard {
  InterruptGuard();
  ~InterruptGuard();
  InterruptGuard(const InterruptGuard&) = delete;
  InterruptGuard& operator=(const InterruptGuard&) = delete;
};

// The signal caught since the guard was made, or 0.
int caught_signal();

// Throws Interrupted (with replaced false) when a signal was caught.
void stop_if_interrupted();

// The signal's name, such as "SIGINT".
const char* signal_name(int signal);

// Ends the process by the signal, as it would have ended without the guard.
[[noreturn]] void end_by_signal(int signal);

}  // namespace tintcast
