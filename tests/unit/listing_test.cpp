// The listing: the shipped catalogue's 909 lines, and the totals of
// documents that lack names, are not arrays or are damaged.
#include "listing.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "output.hpp"
#include "support/capture.hpp"
#include "support/catalogues.hpp"
#include "support/expected.hpp"

namespace tintcast {
namespace {

using ::testing::ExitedWithCode;
using testing::kDeep;
using testing::listing_footer;
using testing::repeat;

std::string listed(std::string_view catalogue) {
  testing::CaptureOutput out;
  list_pokemon(out, catalogue);
  return out.bytes();
}

TEST(ListPokemon, ShippedCatalogue) {
  std::string text = listed(builtin_catalogue_text());
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 909u);
  EXPECT_EQ(lines[0], "bulbasaur");
  EXPECT_EQ(lines[28], "nidoran-f");
  EXPECT_EQ(lines[121], "mr-mime");
  EXPECT_EQ(lines[249], "ho-oh");
  EXPECT_EQ(lines[904], "enamorus");
  EXPECT_EQ(lines[905], std::string(19, '-'));
  EXPECT_TRUE(text.ends_with("\nenamorus\n" + listing_footer(905)));
}

TEST(ListPokemon, TotalsCountOnlyNamedEntries) {
  struct Case {
    std::string document;
    std::string expected;
  } cases[] = {
      {R"({"name": "a", "forms": ["regular"]})", listing_footer(0)},
      {"[]", listing_footer(0)},
      {R"([{"name": "a"}, {"forms": ["regular"]}, {"name": "c"}])", "a\nc\n" + listing_footer(2)},
      {R"([{"name": "x y"}, 3, {"name": ["z"]}, {"name": "x y"}])", "x y\nx y\n" + listing_footer(2)},
      // Damaged documents: nesting is no entry, NUL bytes stay, a key is "name" only whole.
      {repeat("[", kDeep) + repeat("]", kDeep), listing_footer(0)},
      {std::string(testing::kNulCatalogue), testing::kNulName + "\na\n" + listing_footer(2)},
      {std::string(testing::kNulKeyCatalogue), "c\n" + listing_footer(1)},
  };
  for (const auto& c : cases) EXPECT_EQ(listed(c.document), c.expected) << c.document.substr(0, 80);
}

TEST(ListPokemon, HundredThousandEntriesAreListedAndCounted) {
  const std::string listing = listed(testing::numbered_catalogue(100'000));
  EXPECT_TRUE(listing.starts_with("n1\nn2\n"));
  EXPECT_TRUE(listing.ends_with("\nn100000\n" + listing_footer(100'000)));
}

// Writes what it is given to standard error, so a death test sees it ahead of
// the fatal-stop diagnostic.
class StderrOutput final : public Output {
 public:
  void write(std::string_view bytes) override { (void)write_stderr(bytes); }
  void flush() override {}
};

TEST(ListPokemon, UnparsableCatalogueIsAFatalStopWithNothingWritten) {
  StderrOutput out;
  EXPECT_EXIT(list_pokemon(out, "[{\"name\": "), ExitedWithCode(101), "^tintcast: unexpected end of input: [^\n]*\n$");
  EXPECT_EXIT(list_pokemon(out, "[1 2]"), ExitedWithCode(101), "^tintcast: invalid data: [^\n]*\n$");
}

}  // namespace
}  // namespace tintcast
