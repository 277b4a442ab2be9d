// The generation table's rules, which the importer and the embedding step
// both hold a table to: each broken rule is refused with its reason, and a
// written table reads back as itself.
#include "dataset/generations.hpp"

#include <gtest/gtest.h>

#include <string>

#include "support/refusal.hpp"

namespace tintcast {
namespace {

TEST(Generations, CheckRefusesEachBrokenRule) {
  struct Case {
    Generations table;
    std::size_t entries;
    std::string why;  // a piece of the reason; empty when the table is sound
  } cases[] = {
      {{{"1", 1, 3, ""}}, 3, ""},
      {{{"1", 1, 1, ""}, {"late_2", 3, 5, "Late"}}, 5, ""},  // a gap is allowed
      {{}, 3, "holds no generation"},
      {{{"1", 1, 4, ""}}, 3, "reaches beyond the 3 catalogue entries"},
      {{{"1", 0, 2, ""}}, 3, "does not run from a first catalogue number of 1"},
      {{{"1", 3, 2, ""}}, 3, "does not run from"},
      {{{"1", 2, 3, ""}, {"2", 1, 1, ""}}, 3, "does not come after that of generation \"1\""},
      {{{"1", 1, 2, ""}, {"2", 2, 3, ""}}, 3, "does not come after"},
      {{{"1", 1, 1, ""}, {"1", 2, 2, ""}}, 3, "\"1\" is listed twice"},
      {{{"2", 1, 3, ""}}, 3, "no generation has the key \"1\""},
      {{{"1", 1, 1, ""}, {"", 2, 2, ""}}, 3, "empty key"},
      {{{"1", 1, 1, ""}, {"a-b", 2, 2, ""}}, 3, "letters, digits and \"_\""},
      {{{"1", 1, 1, ""}, {"a,b", 2, 2, ""}}, 3, "letters, digits and \"_\""},
      {{{"1", 1, 1, ""}, {"a b", 2, 2, ""}}, 3, "letters, digits and \"_\""},
      {{{"1", 1, 1, "tab\there"}}, 3, "control character"},
      // Labels follow the rules of a name's text: UTF-8 without C0 or C1 controls.
      {{{"1", 1, 1, "x\xed\xb2\x80y"}}, 3, "the label is not UTF-8 text"},
      {{{"1", 1, 1, "x\xc2\x85"}}, 3, "the label holds a control character"},
      {{{"1", 1, 1, "x\xc2\x9b"}}, 3, "the label holds a control character"},
      {{{"1", 1, 1, "x\x7fy"}}, 3, "the label holds a control character"},
      {{{"1", 1, 1, "Kanto / Johto \xc2\xa0 \xe2\x98\x83"}}, 3, ""},
  };
  for (const auto& c : cases) {
    const auto error = refusal_of([&] { check_generations(c.table, c.entries, "g.json"); });
    if (c.why.empty()) {
      EXPECT_FALSE(error) << error->what;
    } else {
      ASSERT_TRUE(error) << c.why;
      EXPECT_EQ(error->file, "g.json");
      EXPECT_NE(error->what.find(c.why), std::string::npos) << error->what;
    }
  }
}

TEST(Generations, ParseRefusesDocumentsOfTheWrongShape) {
  struct Case {
    std::string_view text;
    std::string why;
  } cases[] = {
      {"{\"1\": [1, 2]}", "not an array"},
      {"[", "invalid JSON at byte 1"},
      {"[1]", "generation 1 is not an object"},
      {R"([{"key": 1, "first": 1, "last": 2}])", "\"key\" is not a string"},
      {R"([{"key": "1", "first": "1", "last": 2}])", "\"first\" is not a catalogue number"},
      {R"([{"key": "1", "first": 1, "last": -2}])", "\"last\" is not a catalogue number"},
      {R"([{"key": "1", "first": 1, "last": 2.5}])", "\"last\" is not a catalogue number"},
      {R"([{"key": "1", "first": 1}])", "must have the members"},
      {R"([{"key": "1", "first": 1, "last": 2, "name": "x"}])", "unknown member \"name\""},
      {R"([{"key": "1", "first": 1, "last": 2, "label": ""}])", "\"label\" is empty"},
      {"[{\"key\": \"\xff\", \"first\": 1, \"last\": 2}]", "invalid JSON"},
      {R"([{"key": "1", "first": 1, "first": 2, "last": 2}])", "generation 1: the member \"first\" is given twice"},
      {R"([{"key": "1", "key": "2", "first": 1, "last": 2}])", "generation 1: the member \"key\" is given twice"},
  };
  for (const auto& c : cases) {
    const auto error = refusal_of([&] { parse_generations(c.text, "g.json"); });
    ASSERT_TRUE(error) << c.text;
    EXPECT_NE(error->what.find(c.why), std::string::npos) << error->what;
  }
}

TEST(Generations, WrittenTableReadsBackAsItself) {
  const Generations tables[] = {
      pokesprite_generations(),
      single_generation(2),
      {{"1", 1, 2, "Quote \" and backslash \\ and é"}, {"B_2", 5, 9, ""}},
  };
  for (const Generations& table : tables) {
    EXPECT_EQ(parse_generations(generations_json(table), "g.json"), table);
  }
  EXPECT_FALSE(refusal_of([] { check_generations(pokesprite_generations(), 905, "g.json"); }));
  EXPECT_EQ(generations_json(single_generation(2)), "[\n  {\"key\": \"1\", \"first\": 1, \"last\": 2}\n]");
}

}  // namespace
}  // namespace tintcast
