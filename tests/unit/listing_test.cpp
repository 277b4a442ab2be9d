// The listing: the shipped catalogue's 909 lines, and the totals of
// documents that lack names or are not arrays.
#include "listing.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "support/capture.hpp"

namespace tintcast {
namespace {

using ::testing::ExitedWithCode;

const std::string kFooterTail =
    " Pok\xC3\xA9mons\nUse the --name flag to view a specific Pok\xC3\xA9mon\n"
    "Tip: Use `grep` to search for a specific Pok\xC3\xA9mon\n";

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
  EXPECT_TRUE(text.ends_with("\nTotal: 905" + kFooterTail));
}

TEST(ListPokemon, TotalsCountOnlyNamedEntries) {
  struct Case {
    const char* document;
    std::string expected;
  } cases[] = {
      {R"({"name": "a", "forms": ["regular"]})", "-------------------\nTotal: 0" + kFooterTail},
      {"[]", "-------------------\nTotal: 0" + kFooterTail},
      {R"([{"name": "a"}, {"forms": ["regular"]}, {"name": "c"}])", "a\nc\n-------------------\nTotal: 2" + kFooterTail},
      {R"([{"name": "x y"}, 3, {"name": ["z"]}, {"name": "x y"}])", "x y\nx y\n-------------------\nTotal: 2" + kFooterTail},
  };
  for (const auto& c : cases) EXPECT_EQ(listed(c.document), c.expected) << c.document;
}

TEST(ListPokemon, UnparsableCatalogueIsAFatalStopWithNothingWritten) {
  EXPECT_EXIT(listed("[{\"name\": "), ExitedWithCode(101), "^tintcast: unexpected end of input: ");
  EXPECT_EXIT(listed("[1 2]"), ExitedWithCode(101), "^tintcast: invalid data: ");
}

}  // namespace
}  // namespace tintcast
