// Test doubles for the output path: capture the exact bytes an action writes
// and turn its user-error exit into an exception the test can catch.
#pragma once

#include <string>
#include <string_view>

#include "outcome.hpp"

namespace tintcast::testing {

// Thrown where the real program would end with a user error.
struct ProcessEnded {
  ExitCode status;
  std::string output;  // what had been written before the exit
};

// Collects everything written; end_process throws ProcessEnded.
class CaptureOutput final : public Output {
 public:
  void write(std::string_view bytes) override { bytes_.append(bytes); }
  void flush() override { ++flushes_; }
  [[noreturn]] void end_process(ExitCode status) override { throw ProcessEnded{status, bytes_}; }
  const std::string& bytes() const { return bytes_; }
  int flushes() const { return flushes_; }

 private:
  std::string bytes_;
  int flushes_ = 0;
};

// Reads a whole file, for comparing output with the data files themselves.
std::string read_file(const std::string& path);

}  // namespace tintcast::testing
