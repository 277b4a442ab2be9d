// UTF-8 reading: which texts are well-formed, how characters are counted, and
// the sequence length that both build on.
#include "utf8.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace tintcast {
namespace {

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
    SCOPED_TRACE(::testing::PrintToString(std::string(c.text)));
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

TEST(Utf8, FirstInvalidIsTheOffsetOfTheFirstBadByte) {
  struct Case {
    std::string text;
    std::size_t offset;
  } cases[] = {
      {"", std::string_view::npos},
      {std::string(100, 'a'), std::string_view::npos},
      {std::string(40, 'a') + "\xff", 40},              // past a 32-byte block of ASCII
      {std::string(9, 'a') + "\xc3\xa9\xc3", 11},        // past an 8-byte word and a good sequence
      {"\xe2\x82\xac" + std::string(33, 'b') + "\x80", 36},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.text));
    EXPECT_EQ(first_invalid_utf8(c.text), c.offset);
  }
}

}  // namespace
}  // namespace tintcast
