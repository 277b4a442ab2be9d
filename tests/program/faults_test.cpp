// End to end: a standard output that cannot be written, or a run that reaches
// a resource limit, ends with the fatal stop (status 101) and a diagnostic,
// never 0 or 1 and never by a signal; a standard output left non-blocking
// still gets every byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <optional>
#include <sys/resource.h>

#include "support/run.hpp"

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

const std::vector<std::string> kRillaboom = {"-n", "rillaboom", "-f", "gmax", "-s"};
const std::vector<std::string> kEnamorus = {"-n", "enamorus", "-f", "therian", "-b", "-s"};

std::string rillaboom_output() { return "rillaboom-gmax (shiny)\n" + data_file("small/shiny/rillaboom-gmax") + "\n"; }
std::string enamorus_output() { return "enamorus-therian (shiny)\n" + data_file("large/shiny/enamorus-therian") + "\n"; }

RunOptions file_limited_to(unsigned long bytes) {
  RunOptions options;
  options.stdout_to = StdoutTo::File;
  options.limits = {{RLIMIT_FSIZE, bytes}};
  return options;
}

RunOptions after_a_page() {
  RunOptions options;
  options.reader = StdoutReader::LeavesAfterAPage;
  return options;
}

RunOptions nonblocking(StdoutTo to, StdoutReader reader = StdoutReader::Late) {
  RunOptions options;
  options.stdout_to = to;
  options.nonblocking_stdout = true;
  options.reader = reader;
  return options;
}

struct FaultCase {
  std::string environment;  // how it is set up, for the failure message
  RunOptions options;
  std::vector<std::string> args;
  int status;
  std::string err;
  std::string out;            // what the run writes when nothing stops it
  std::size_t out_bytes = -1;  // how much of `out` reaches stdout, when not all of it
};

const std::string kFileTooLarge = "tintcast: cannot write to standard output: File too large\n";

// The run harness leaves SIGXFSZ at its default, as a shell does: only the
// program's own start-up can keep the signal from ending the run.
TEST(Faults, EnvironmentTable) {
  const std::string listing = run_tintcast({"-l"}).out;
  const std::string version = run_tintcast({"-V"}).out;
  ASSERT_GT(listing.size(), 4096u);
  const FaultCase cases[] = {
      {"file size limit 0", file_limited_to(0), kRillaboom, 101, kFileTooLarge, rillaboom_output(), 0},
      {"file size limit 1 KiB (ulimit -f 1)", file_limited_to(1024), kRillaboom, 101, kFileTooLarge,
       rillaboom_output(), 1024},
      {"file size limit 1 KiB", file_limited_to(1024), {"-l"}, 101, kFileTooLarge, listing, 1024},
      {"file size limit 1 KiB, short output", file_limited_to(1024), {"-V"}, 0, "", version},
      {"file size limit 1000 bytes, the largest sprite", file_limited_to(1000), kEnamorus, 101, kFileTooLarge,
       enamorus_output(), 1000},
      {"file size limit of exactly the output", file_limited_to(rillaboom_output().size()), kRillaboom, 0, "",
       rillaboom_output()},
      {"non-blocking pipe, late reader", nonblocking(StdoutTo::Pipe), kRillaboom, 0, "", rillaboom_output()},
      {"non-blocking pipe, late reader", nonblocking(StdoutTo::Pipe), kEnamorus, 0, "", enamorus_output()},
      {"non-blocking pipe, late reader", nonblocking(StdoutTo::Pipe), {"-l"}, 0, "", listing},
      {"non-blocking terminal, late reader", nonblocking(StdoutTo::Terminal), kRillaboom, 0, "",
       rillaboom_output()},
      {"non-blocking terminal, late reader", nonblocking(StdoutTo::Terminal), {"--list"}, 0, "", listing},
      // A reader that is gone, before the first write or while the run waits
      // for it, is still a failed write: neither a hang nor a success.
      {"non-blocking pipe, no reader", nonblocking(StdoutTo::ClosedPipe), kRillaboom, 101,
       "tintcast: cannot write to standard output: Broken pipe\n", "", 0},
      {"pipe, reader leaves after a page", after_a_page(), kEnamorus, 101,
       "tintcast: cannot write to standard output: Broken pipe\n", enamorus_output(), 4096},
      {"non-blocking pipe, reader leaves while the run waits",
       nonblocking(StdoutTo::Pipe, StdoutReader::LeavesWhenStalled), kRillaboom, 101,
       "tintcast: cannot write to standard output: Broken pipe\n", "", 0},
      {"non-blocking terminal, hung up while the run waits",
       nonblocking(StdoutTo::Terminal, StdoutReader::LeavesWhenStalled), kRillaboom, 101,
       "tintcast: cannot write to standard output: Input/output error\n", "", 0},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.environment + ": " + c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : ""));
    RunResult r = run_tintcast(c.args, c.options);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, c.err);
    const std::string expected = c.out.substr(0, c.out_bytes);
    // Compared as booleans first: 40 kB of escapes printed whole help nobody.
    EXPECT_TRUE(r.out == expected) << r.out.size() << " bytes of " << expected.size() << " arrived";
  }
}

// --- memory ------------------------------------------------------------------

struct MemoryLimit {
  const char* name;
  int resource;
  unsigned long ceiling;  // a limit under which everything runs
};

class MemoryExhaustion : public ::testing::TestWithParam<MemoryLimit> {};

RunResult run_limited(const std::vector<std::string>& args, int resource, unsigned long limit) {
  RunOptions options;
  options.limits = {{resource, limit}};
  return run_tintcast(args, options);
}

// The lowest limit in (low, high] at which `runs` holds, to a page, assuming
// a higher limit never hurts.
unsigned long lowest_limit(unsigned long low, unsigned long high, const std::function<bool(unsigned long)>& runs) {
  while (high - low > 4096) {
    unsigned long middle = low + (high - low) / 2;
    (runs(middle) ? high : low) = middle;
  }
  return high;
}

// Between the limit under which nothing of ours runs at all and the one that
// is enough, every run ends by itself: 0 with its whole output, or 101 with
// "out of memory" after a part of it, never a crash inside the JSON reader or
// an uncaught std::bad_alloc.
TEST_P(MemoryExhaustion, EveryRunEndsInZeroOrTheFatalStop) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer reserves terabytes of shadow memory at start-up, so no "
               << GetParam().name << " that could constrain the program lets it start";
#endif
  if (!std::string(TINTCAST_EMULATOR).empty()) {
    GTEST_SKIP() << "under the emulator the limit is the emulator's: the program's memory is the emulator's "
                 << "mapping of its whole address space, which " << GetParam().name << " does not constrain";
  }
  const MemoryLimit& param = GetParam();
  struct Run {
    std::vector<std::string> args;
    std::optional<std::string> out;  // nullopt for a random pick
    bool stopped = false;            // whether some limit ended it in the fatal stop
  };
  std::vector<Run> runs = {{{"-l"}, run_tintcast({"-l"}).out}, {kRillaboom, rillaboom_output()}, {{"-r", "1-8"}, {}}};

  ASSERT_EQ(run_limited({"-V"}, param.resource, param.ceiling).status, 0) << "the ceiling is not enough";
  // Below this even -V fails, in the C library or the kernel before main: not ours.
  const unsigned long floor = lowest_limit(0, param.ceiling, [&](unsigned long limit) {
    return run_limited({"-V"}, param.resource, limit).status == 0;
  });
  unsigned long enough = floor;
  for (const Run& run : runs) {
    enough = std::max(enough, lowest_limit(floor, param.ceiling, [&](unsigned long limit) {
                        return run_limited(run.args, param.resource, limit).status == 0;
                      }));
  }
  std::cout << param.name << ": -V starts from " << floor << ", every run completes from " << enough << "\n";

  constexpr int kSteps = 12;
  for (int step = 0; step <= kSteps; ++step) {
    const unsigned long limit = floor + (enough - floor) * static_cast<unsigned long>(step) / kSteps;
    if (run_limited({"-V"}, param.resource, limit).status != 0) continue;  // not started, as above
    for (Run& run : runs) {
      SCOPED_TRACE(std::string(param.name) + " " + std::to_string(limit) + ": " + run.args[0]);
      RunResult r = run_limited(run.args, param.resource, limit);
      if (r.status == 101) {
        run.stopped = true;
        EXPECT_EQ(r.err, "tintcast: out of memory\n");
        if (run.out) {
          EXPECT_TRUE(run.out->starts_with(r.out)) << r.out.size() << " bytes";
        }
      } else {
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        if (run.out) {
          EXPECT_TRUE(r.out == *run.out) << r.out.size() << " bytes";
        }
      }
    }
  }
  for (const Run& run : runs) EXPECT_TRUE(run.stopped) << run.args[0] << ": no limit tried was too small";
}

INSTANTIATE_TEST_SUITE_P(Limits, MemoryExhaustion,
                         ::testing::Values(MemoryLimit{"RLIMIT_DATA", RLIMIT_DATA, 64ul << 20},
                                           MemoryLimit{"RLIMIT_AS", RLIMIT_AS, 1ul << 30}),
                         [](const auto& test) { return std::string(test.param.name).substr(7); });

}  // namespace
}  // namespace tintcast::testing
