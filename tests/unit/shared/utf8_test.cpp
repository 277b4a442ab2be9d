// UTF-8 reading: which texts are well-formed, how characters are counted, and
// the sequence length that both build on.
#include "shared/utf8.hpp"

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

// The definition the validator's shortcuts must keep to: step from one
// well-formed sequence to the next.
std::size_t first_invalid_by_steps(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t length = utf8_sequence_length(text, pos);
    if (length == 0) return pos;
    pos += length;
  }
  return std::string_view::npos;
}

// Every lead byte with every second byte, and third and fourth bytes from
// each side of every boundary the rules draw, after up to nine ASCII bytes
// (so the word-at-a-time skip lands on them at every offset) and before up to
// two: no shortcut may accept or refuse what stepping does not.
TEST(Utf8, ShortcutsAgreeWithSteppingThroughSequences) {
  const unsigned char tails[] = {0x00, 0x7f, 0x80, 0x8f, 0x90, 0xbf, 0xc0, 0xff};
  std::string text;
  for (unsigned lead = 0x80; lead <= 0xff; ++lead) {
    for (unsigned second = 0; second <= 0xff; ++second) {
      for (unsigned char third : tails) {
        for (unsigned char fourth : tails) {
          text.assign((lead + second) % 10, 'a');
          text += static_cast<char>(lead);
          text += static_cast<char>(second);
          text += static_cast<char>(third);
          text += static_cast<char>(fourth);
          text.append((third + fourth) % 3, 'b');
          const std::size_t expected = first_invalid_by_steps(text);
          if (first_invalid_utf8(text) != expected) {
            FAIL() << ::testing::PrintToString(text) << ": expected " << expected << ", got " << first_invalid_utf8(text);
          }
        }
      }
    }
  }
}

// A picture's text cut at every length: the block characters and colour
// sequences the validator's shortcuts were made for, split anywhere.
TEST(Utf8, ShortcutsAgreeOnEveryCutOfASpriteText) {
  std::string sprite;
  for (int row = 0; row < 6; ++row) {
    for (int cell = 0; cell < 7; ++cell) sprite += "\x1b[38;2;255;" + std::to_string(cell * 30) + ";0m\xe2\x96\x80";
    sprite += "\xe2\x96\x88\xe2\x96\x88  \xc3\xa9\xf0\x9f\x98\x80\x1b[0m\n";
  }
  for (std::size_t cut = 0; cut <= sprite.size(); ++cut) {
    const std::string_view text = std::string_view(sprite).substr(0, cut);
    ASSERT_EQ(first_invalid_utf8(text), first_invalid_by_steps(text)) << cut;
  }
}

}  // namespace
}  // namespace tintcast
