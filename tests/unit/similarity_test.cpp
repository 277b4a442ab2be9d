// Jaro-Winkler figures behind the "Did you mean" line, and the UTF-8 reading
// that counts its characters.
#include "cli/similarity.hpp"
#include "utf8.hpp"

#include <gtest/gtest.h>

#include <string_view>

namespace tintcast::cli {
namespace {

struct SimilarityCase {
  std::string_view typed;
  std::string_view candidate;
  double expected;
};

TEST(Similarity, Figures) {
  const SimilarityCase cases[] = {
      {"nmae", "name", 0.925},              // one transposition, prefix 1
      {"title", "no-title", 0.875},         // no common prefix
      {"shinny", "shiny", 17.4 / 18},       // J = 17/18, prefix 4
      {"hlep", "help", 0.925},
      {"crate", "trace", 11.0 / 15},        // 't' lies outside the window of 1
      {"martha", "marhta", 0.9611111111111111},
      {"", "", 1.0},                         // equal texts first
      {"name", "name", 1.0},
      {"a", "a", 1.0},
      {"", "name", 0.0},
      {"name", "", 0.0},
      {"a", "b", 0.0},                       // two one-character texts
      {"ab", "ba", 0.0},                     // window 0: no matches
      {"abcdefghijklX", "abcdefghijklY", 1.0},  // prefix of 12 is not capped at 4; result capped at 1
      {"\xc3\xa9" "a", "\xc3\xa9" "b", 0.7},    // "é" is one character (bytes would give 0.822)
      {"\xc3", "\xc3\xa9", 0.0},             // invalid byte vs "é": one character each
      {"a\xff", "a\xfe", 0.7},               // invalid bytes equal only themselves
      {"\xff", "\xff", 1.0},
  };
  for (const SimilarityCase& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " / " + std::string(c.candidate));
    EXPECT_NEAR(similarity(c.typed, c.candidate), c.expected, 1e-12);
  }
}

TEST(Similarity, ColourIsCloseToNoLongName) {
  for (std::string_view candidate :
       {"list", "no-title", "shiny", "big", "help", "version", "name", "form", "random"}) {
    SCOPED_TRACE(candidate);
    EXPECT_LE(similarity("colour", candidate), 0.8);
  }
}

struct Utf8Case {
  std::string_view text;
  bool valid;
  std::size_t chars;
};

TEST(Utf8, ValidityAndCharacterCount) {
  const Utf8Case cases[] = {
      {"", true, 0},
      {"pikachu", true, 7},
      {"flab\xc3\xa9" "b\xc3\xa9", true, 7},
      {"\xe2\x82\xac", true, 1},          // three bytes
      {"\xf0\x9f\x98\x80", true, 1},      // four bytes
      {"\xf4\x8f\xbf\xbf", true, 1},      // U+10FFFF
      {"\xff", false, 1},
      {"caf\xc3", false, 4},              // sequence cut short
      {"\xc3(", false, 2},                // lead without continuation
      {"\x80", false, 1},                 // lone continuation byte
      {"\xc0\xaf", false, 2},             // overlong
      {"\xe0\x80\xaf", false, 3},         // overlong
      {"\xed\xa0\x80", false, 3},         // surrogate
      {"\xf4\x90\x80\x80", false, 4},     // above U+10FFFF
      {"\xf5\x80\x80\x80", false, 4},
  };
  for (const Utf8Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
    EXPECT_EQ(is_valid_utf8(c.text), c.valid);
    EXPECT_EQ(count_chars(c.text), c.chars);
  }
}

TEST(Utf8, SequenceLengthAtPosition) {
  EXPECT_EQ(utf8_sequence_length("a\xc3\xa9", 0), 1u);
  EXPECT_EQ(utf8_sequence_length("a\xc3\xa9", 1), 2u);
  EXPECT_EQ(utf8_sequence_length("a\xc3\xa9", 2), 0u);  // inside the sequence
  EXPECT_EQ(utf8_sequence_length("a", 1), 0u);          // at the end
}

}  // namespace
}  // namespace tintcast::cli
