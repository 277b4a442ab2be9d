// Test doubles for the output path: capture the exact bytes an action writes
// and turn its user-error exit into an exception the test can catch.
#pragma once

#include <string>
#include <string_view>

#include "outcome.hpp"
#include "output.hpp"

namespace tintcast::testing {

// Thrown where the real program would end the process after a user error.
struct ProcessEnded {
  ExitCode status;
};

// A ProcessEnd for ShowContext::end: throws ProcessEnded instead of exiting.
[[noreturn]] inline void throw_process_ended(ExitCode status) { throw ProcessEnded{status}; }

// Collects everything written and counts the flushes.
class CaptureOutput final : public Output {
 public:
  void write(std::string_view bytes) override { bytes_.append(bytes); }
  void flush() override { ++flushes_; }
  const std::string& bytes() const { return bytes_; }
  int flushes() const { return flushes_; }

 private:
  std::string bytes_;
  int flushes_ = 0;
};

// Reads a whole file, for comparing output with the data files themselves.
std::string read_file(const std::string& path);

}  // namespace tintcast::testing
