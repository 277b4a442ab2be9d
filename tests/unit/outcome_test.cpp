// The endings of a run: a show error that reaches main, the fatal stop that
// sends what stdout had queued before its diagnostic, and the user refusal.
#include "outcome.hpp"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

#include "output.hpp"
#include "show.hpp"
#include "support/capture.hpp"

namespace tintcast {
namespace {

using ::testing::ExitedWithCode;

// A data set that lacks the one text its only entry needs.
constexpr std::string_view kCatalogueOfOne = R"([{"name": "beta", "forms": ["regular"]}])";
constexpr SpriteFile kOtherFiles[] = {{"small/regular/alpha", "A\n\x1b[0m"}};
constexpr SpriteDir kOtherLeaves[] = {{"small/regular", kOtherFiles, {}}};
constexpr SpriteDir kOtherSizes[] = {{"small", {}, kOtherLeaves}};
constexpr SpriteStore kStoreWithoutBeta{"", {}, kOtherSizes};

// What main does with a show: a show error it gets back is the fatal stop.
// Standard output is made the same stream as standard error, so the death
// test sees both in the order they were written.
void show_beta_as_main_would() {
  ::dup2(2, 1);
  ShowContext context{&stdout_output(), kCatalogueOfOne, &kStoreWithoutBeta};
  if (auto error = show_pokemon_by_name("beta", true, true, false, std::nullopt, context)) fatal_show_error(*error);
  ::_exit(0);
}

TEST(FatalStop, ShowErrorReachingMainSendsTheQueuedTitleThenItsDiagnostic) {
  EXPECT_EXIT(show_beta_as_main_would(), ExitedWithCode(101),
              "^beta \\(shiny\\)\ntintcast: not found: File not found\n$");
}

TEST(FatalStop, DiagnosticNamesTheShowErrorsKindAndMessage) {
  struct Case {
    ShowError error;
    const char* diagnostic;
  } cases[] = {
      {{ShowErrorKind::NotFound, "File not found"}, "^tintcast: not found: File not found\n$"},
      {{ShowErrorKind::InvalidData, "Invalid value. (at byte 3)"},
       "^tintcast: invalid data: Invalid value\\. \\(at byte 3\\)\n$"},
      {{ShowErrorKind::UnexpectedEof, "x"}, "^tintcast: unexpected end of input: x\n$"},
  };
  for (const Case& c : cases) {
    EXPECT_EXIT(fatal_show_error(c.error), ExitedWithCode(101), c.diagnostic);
  }
}

void refuse_with_an_end_that_returns() {
  testing::CaptureOutput out;
  refuse(out, "refused\n", [](ExitCode) {});
}

TEST(Refuse, WritesFlushesAndEndsWithStatusOne) {
  testing::CaptureOutput out;
  try {
    refuse(out, "Invalid pokemon x\n", &testing::throw_process_ended);
    ADD_FAILURE() << "refuse returned";
  } catch (const testing::ProcessEnded& ended) {
    EXPECT_EQ(ended.status, ExitCode::UserError);
  }
  EXPECT_EQ(out.bytes(), "Invalid pokemon x\n");
  EXPECT_EQ(out.flushes(), 1);
  // An end that comes back still ends the process, with the same status.
  EXPECT_EXIT(refuse_with_an_end_that_returns(), ExitedWithCode(1), "");
}

}  // namespace
}  // namespace tintcast
