// End to end: a standard output that cannot be written ends every kind of run
// with the fatal stop (status 101) and a diagnostic, never 0 or 1.
#include <gtest/gtest.h>

#include "run.hpp"

namespace tintcast::testing {
namespace {

const std::vector<std::vector<std::string>> kRuns = {
    {"--list"},        {"-n", "pikachu"},          {"-n", "charizard", "-f", "mega-y", "-b", "-s"},
    {"-r", "8"},       {},                         {"--help"},
    {"-V"},            {"-n", "Pikachu"},          {"-n", "bulbasaur", "-f", "x"},
    {"-r", "9"},       {"-r", "1", "-f", "x"},
};

TEST(Faults, UnwritableStdoutIsAFatalStop) {
  for (StdoutTo to : {StdoutTo::DevFull, StdoutTo::ClosedPipe, StdoutTo::Closed}) {
    for (const auto& args : kRuns) {
      RunOptions options;
      options.stdout_to = to;
      RunResult r = run_tintcast(args, options);
      std::string shown = args.empty() ? "(none)" : args[0];
      EXPECT_EQ(r.status, 101) << shown << " to " << static_cast<int>(to);
      EXPECT_TRUE(r.err.starts_with("tintcast: cannot write to standard output: ")) << shown << ": " << r.err;
      EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    }
  }
}

TEST(Faults, ParserErrorsDoNotNeedStdout) {
  RunOptions options;
  options.stdout_to = StdoutTo::Closed;
  RunResult r = run_tintcast({"--bogus"}, options);
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(r.err.starts_with("error: Found argument '--bogus'"));
}

TEST(Faults, UnreportableErrorIsNotAnOrdinaryFailure) {
  RunOptions options;
  options.stderr_to = StderrTo::Closed;
  // The parser error could not be written, so it must not pass for status 1.
  EXPECT_EQ(run_tintcast({"--bogus"}, options).status, 101);
  // Normal runs do not need stderr.
  RunResult shown = run_tintcast({"-n", "pikachu"}, options);
  EXPECT_EQ(shown.status, 0);
  EXPECT_TRUE(shown.out.starts_with("pikachu\n"));
  EXPECT_EQ(run_tintcast({"-n", "nosuch"}, options).status, 1);
}

}  // namespace
}  // namespace tintcast::testing
