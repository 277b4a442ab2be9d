// The JSON every data-set tool shares: the nesting depth the embedding step reports (by which the
// program lets the built-in text go to the recursive reader), and the one string writer.
#include "dataset/json_text.hpp"

#include <gtest/gtest.h>

#include <string>

#include "catalogue.hpp"
#include "support/refusal.hpp"

namespace tintcast {
namespace {

TEST(NestingDepth, CountsTheDeepestArrayOrObject) {
  constexpr std::size_t kDeep = 200000;  // far deeper than a call stack would take
  const struct {
    std::string text;
    unsigned depth;
  } cases[] = {
      {"1", 0},
      {"[1]", 1},
      {R"([{"name": "a"}])", 2},
      {R"([{"name": "a", "forms": ["regular"]}])", 3},
      {R"([{"name": "a", "forms": ["regular", {"x": []}]}])", 5},
      {R"([[], [[[]]], {}])", 4},
      {std::string(kDeep, '[') + std::string(kDeep, ']'), kDeep},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 60));
    EXPECT_EQ(nesting_depth(parse_json_document(c.text, "c.json")), c.depth);
  }
}

TEST(NestingDepth, TheBuiltInCatalogueIsCountedAsTheBuildCountedIt) {
  const std::string text(builtin_catalogue_text());
  EXPECT_EQ(builtin_catalogue_depth(), nesting_depth(parse_json_document(text, "catalogue.json")));
}

TEST(ParseJsonDocument, NamesTheFileAndTheByte) {
  const struct {
    std::string text;
    std::string what;
  } cases[] = {
      {"[", "invalid JSON at byte 1: Invalid value."},
      {"[\"bl\xff" "ob\"]", "invalid JSON at byte 4: Invalid encoding in string."},
      {R"(["\ud800x"])", "invalid JSON at byte 2: The surrogate pair in string is invalid."},
      {"", "invalid JSON at byte 0: The document is empty."},
  };
  for (const auto& c : cases) {
    const auto error = refusal_of([&] { parse_json_document(c.text, "c.json"); });
    ASSERT_TRUE(error) << c.text;
    EXPECT_EQ(error->file, "c.json");
    EXPECT_EQ(error->what, c.what);
  }
}

TEST(JsonString, ReadsBackAsTheText) {
  const std::string texts[] = {"plain", "q\"uote", "back\\slash", "caf\xc3\xa9", "tab\tand\x1b", ""};
  for (const std::string& text : texts) {
    const std::string written = json_string(text);
    const auto document = parse_json_document(written, "s.json");
    ASSERT_TRUE(document.IsString()) << written;
    EXPECT_EQ(std::string(document.GetString(), document.GetStringLength()), text);
  }
  EXPECT_EQ(json_string("a\"b\\c\x01"), R"("a\"b\\c\u0001")");
}

}  // namespace
}  // namespace tintcast
