// Jaro-Winkler figures behind the "Did you mean" line.
#include "cli/similarity.hpp"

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
      {"no", "no-title", 0.8},              // exactly the threshold, which a suggestion must exceed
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

}  // namespace
}  // namespace tintcast::cli
