// INT, TERM and HUP during an import: caught from the start of the run to its very end, so that
// the import can remove what it made, or finish the swap it began, and then say so before the
// process ends by the signal.
#pragma once

namespace tintcast {

// An import stopped by a signal: which one, and whether the new data was already in place.
struct Interrupted {
  int signal;
  bool replaced;
};

// Catches INT, TERM and HUP from when it is made (a signal ignored when it starts stays ignored);
// the handler only records the signal, and the import looks at it between steps. A signal that
// comes while the handlers are being put in place waits for them. Made once, at the start of the
// run; the handlers stay until the process ends, so that no signal finds the default action
// while the run still has something to do or to say.
struct InterruptGuard {
  InterruptGuard();
  InterruptGuard(const InterruptGuard&) = delete;
  InterruptGuard& operator=(const InterruptGuard&) = delete;
};

// The signal caught since the guard was made, or 0.
int caught_signal();

// Throws Interrupted (with replaced false) when a signal was caught.
void stop_if_interrupted();

// The run's last look: holds INT, TERM and HUP back from here on, and gives the signal caught
// before, or 0. One that comes later finds the run done and is dropped when the process exits,
// so the run ends either by a signal it has said it caught, or as it finished.
int signal_at_the_end();

// The signal's name, such as "SIGINT".
const char* signal_name(int signal);

// Ends the process by the signal, as it would have ended without the guard.
[[noreturn]] void end_by_signal(int signal);

}  // namespace tintcast
