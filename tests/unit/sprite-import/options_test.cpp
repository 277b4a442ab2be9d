// The importer's command line: the two modes and --help are read, in either spelling of a value;
// everything else is a usage error that says what is wrong.
#include "sprite-import/options.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "support/case_name.hpp"
#include "support/refusal.hpp"

namespace tintcast {
namespace {

TEST(ParseImportOptions, ReadsBothModesAndBothSpellingsOfAValue) {
  const ImportOptions pokesprite = parse_import_options({"--pokesprite", "pkg", "--out=data"});
  EXPECT_EQ(pokesprite.pokesprite, "pkg");
  EXPECT_EQ(pokesprite.out, "data");
  EXPECT_FALSE(pokesprite.catalogue || pokesprite.pictures || pokesprite.help);

  const ImportOptions own = parse_import_options({"--out", "d", "--pictures=p", "--catalogue", "c.json"});
  EXPECT_EQ(own.catalogue, "c.json");
  EXPECT_EQ(own.pictures, "p");
  EXPECT_EQ(own.out, "d");
  EXPECT_FALSE(own.pokesprite);
  // A value is taken as it is, even one that looks like an option.
  EXPECT_EQ(parse_import_options({"--pokesprite", "--out", "--out", "x"}).pokesprite, "--out");
}

TEST(ParseImportOptions, HelpNeedsNothingElse) {
  for (const std::vector<std::string_view>& args : std::vector<std::vector<std::string_view>>{
           {"-h"}, {"--help"}, {"--out", "d", "--help"}, {"--help", "--pokesprite", "p", "--catalogue", "c"}}) {
    EXPECT_TRUE(parse_import_options(args).help) << args.size() << " arguments";
  }
}

struct UsageCase {
  const char* name;
  std::vector<std::string_view> args;
  const char* what;
};

void PrintTo(const UsageCase& c, std::ostream* out) { *out << c.name; }

class UsageError : public ::testing::TestWithParam<UsageCase> {};

TEST_P(UsageError, SaysWhatIsWrongWithoutAFile) {
  const auto error = refusal_of([] { parse_import_options(GetParam().args); });
  ASSERT_TRUE(error) << "accepted";
  EXPECT_EQ(error->file, "");
  EXPECT_EQ(error->what, GetParam().what);
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, UsageError,
    ::testing::Values(
        UsageCase{"nothing at all", {}, "give --pokesprite, or --catalogue together with --pictures"},
        UsageCase{"unknown argument", {"--pokesprite", "p", "--out", "d", "--verbose"},
                  "unknown argument \"--verbose\""},
        UsageCase{"unknown argument with a value", {"--colour=red"}, "unknown argument \"--colour=red\""},
        UsageCase{"value without an option", {"p"}, "unknown argument \"p\""},
        UsageCase{"option given twice", {"--out", "a", "--out=b"}, "--out is given twice"},
        UsageCase{"value missing at the end", {"--pokesprite", "p", "--out"}, "--out needs a value"},
        UsageCase{"empty value", {"--pokesprite=", "--out", "d"}, "--pokesprite needs a non-empty value"},
        UsageCase{"empty separate value", {"--pokesprite", "p", "--out", ""}, "--out needs a non-empty value"},
        UsageCase{"both sources", {"--pokesprite", "p", "--catalogue", "c", "--pictures", "q", "--out", "d"},
                  "--pokesprite cannot be combined with --catalogue or --pictures"},
        UsageCase{"pokesprite with pictures", {"--pokesprite", "p", "--pictures", "q", "--out", "d"},
                  "--pokesprite cannot be combined with --catalogue or --pictures"},
        UsageCase{"catalogue without pictures", {"--catalogue", "c", "--out", "d"},
                  "give --pokesprite, or --catalogue together with --pictures"},
        UsageCase{"out missing", {"--catalogue", "c", "--pictures", "q"}, "--out is missing"},
        UsageCase{"a name quoted safely", {"--out\x1b[31m"}, "unknown argument \"--out\\u001b[31m\""}),
    testing::ByCaseName());

}  // namespace
}  // namespace tintcast
