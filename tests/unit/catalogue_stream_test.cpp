// How the catalogue text is read: the tree is the one RapidJSON's own reading
// gives, the encoding check names the byte a check of the whole text names,
// the reader goes through the stream's specialisations and the recursive
// reader for the built-in text, and each parse has memory of its own, in a
// block that holds the built-in tree whole.
#include "catalogue.hpp"
#include "catalogue_stream.hpp"
#include "shared/utf8.hpp"
#include "support/parse.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <string>
#include <vector>

namespace tintcast {
namespace {

// A stream for RapidJSON's in-place reading, with SkipWhitespace and the
// same-encoding Transcoder specialised for it the way catalogue_stream.hpp
// specialises them for CatalogueStream, counting the calls: when a RapidJSON
// stops calling these by these names, the counts stay at zero, and the
// catalogue stream's specialisations have quietly stopped applying too.
struct ProbeStream {
  using Ch = char;
  char* src;
  char* begin;
  char* dst = nullptr;
  std::size_t whitespace_calls = 0;
  std::size_t transcode_calls = 0;
  Ch Peek() const { return *src; }
  Ch Take() { return *src++; }
  std::size_t Tell() const { return static_cast<std::size_t>(src - begin); }
  Ch* PutBegin() { return dst = src; }
  void Put(Ch c) { *dst++ = c; }
  std::size_t PutEnd(Ch* start) { return static_cast<std::size_t>(dst - start); }
  void Flush() {}
};

struct ProbeEncoding : rapidjson::UTF8<char> {};

}  // namespace
}  // namespace tintcast

namespace rapidjson {

template <>
inline void SkipWhitespace(tintcast::ProbeStream& is) {
  ++is.whitespace_calls;
  while (*is.src == ' ' || *is.src == '\n' || *is.src == '\r' || *is.src == '\t') ++is.src;
}

template <>
struct Transcoder<tintcast::ProbeEncoding, tintcast::ProbeEncoding> {
  template <typename InputStream, typename OutputStream>
  static bool Transcode(InputStream& is, OutputStream& os) {
    ++is.transcode_calls;
    os.Put(is.Take());
    return true;
  }
  template <typename InputStream, typename OutputStream>
  static bool Validate(InputStream& is, OutputStream& os) {
    return UTF8<char>::Validate(is, os);
  }
};

}  // namespace rapidjson

namespace tintcast {
namespace {

using namespace std::string_literals;
using ::testing::ElementsAre;
using testing::parse_ok;

// Both readers parse_catalogue uses: the recursive one and the iterative one.
struct Reader {
  const char* name;
  bool iterative;
};

class ReaderInternals : public ::testing::TestWithParam<Reader> {};

TEST_P(ReaderInternals, AreTheOnesTheStreamSpecialises) {
  std::string text = R"([ {"name": "mr. mime", "forms": [ "regular", "galar\u00e9" ]} ])";
  ProbeStream stream{text.data(), text.data()};
  // Read as parse_catalogue reads, the source encoding being the stream's own.
  rapidjson::Document document;
  if (GetParam().iterative) {
    document.ParseStream<kCatalogueParseFlags | rapidjson::kParseIterativeFlag, ProbeEncoding>(stream);
  } else {
    document.ParseStream<kCatalogueParseFlags, ProbeEncoding>(stream);
  }
  ASSERT_FALSE(document.HasParseError()) << rapidjson::GetParseError_En(document.GetParseError());
  EXPECT_GT(stream.whitespace_calls, 0u) << "the reader no longer calls SkipWhitespace(stream)";
  EXPECT_GT(stream.transcode_calls, 0u) << "the reader no longer calls Transcoder<E, E>::Transcode";
  EXPECT_EQ(std::string_view(document[0]["forms"][1].GetString()), "galar\xc3\xa9");
}

INSTANTIATE_TEST_SUITE_P(BothReaders, ReaderInternals,
                         ::testing::Values(Reader{"Recursive", false}, Reader{"Iterative", true}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// Only the built-in text, where it lies, goes to the recursive reader: a copy
// of it, or any other text, is read by the iterative one.
TEST(CatalogueReading, RecursiveReaderReadsTheBuiltinTextAlone) {
  const std::string copy(builtin_catalogue_text());
  EXPECT_TRUE(reads_recursively(builtin_catalogue_text().data()));
  EXPECT_FALSE(reads_recursively(copy.c_str()));
  EXPECT_FALSE(reads_recursively("[]"));
}

// The stream's in-place reading leaves a string without escapes where it is
// in the text, so the built-in tree's names are the text's own bytes; one
// with escapes is decoded elsewhere.
TEST(CatalogueReading, StringsWithoutEscapesStayInTheText) {
  const std::string_view text = builtin_catalogue_text();
  auto builtin = parse_ok(text);
  ASSERT_TRUE(builtin);
  for (std::string_view name : catalogue_names(builtin->root())) {
    ASSERT_GE(name.data(), text.data()) << name;
    ASSERT_LE(name.data() + name.size(), text.data() + text.size()) << name;
  }
  const std::string own = R"([{"name": "plain"}, {"name": "tab\tbed"}])";
  auto parsed = parse_ok(own);
  ASSERT_TRUE(parsed);
  const auto names = catalogue_names(parsed->root());
  ASSERT_THAT(names, ElementsAre("plain", "tab\tbed"));
  EXPECT_EQ(names[0].data(), parsed->text_copy.get() + own.find("plain"));
  EXPECT_EQ(std::string_view(parsed->text_copy.get(), own.size()), own) << "the reader wrote into the text";
}


// RapidJSON reading a copy of `text` with its own string stream.
rapidjson::Document reference_reading(const std::string& text) {
  rapidjson::Document document;
  document.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseStopWhenDoneFlag>(text.c_str());
  EXPECT_FALSE(document.HasParseError()) << text;
  return document;
}

std::string error_message(std::string_view text) {
  auto parsed = parse_catalogue(text);
  const auto* error = std::get_if<ShowError>(&parsed);
  if (error == nullptr) return "parsed";
  EXPECT_EQ(error->kind, ShowErrorKind::InvalidData) << text;
  return error->message;
}

// Strings of every length around the 16-byte blocks the reader scans, with
// and without escapes, non-ASCII bytes at every place, and some at the very
// end of the text, where fewer than 16 bytes are left.
std::vector<std::string> texts_with_awkward_strings() {
  std::vector<std::string> texts = {
      R"(["", "a", "\"", "\\", "\/", "\b\f\n\r\t", "\u00e9", "\ud83d\ude00", "a\u0000b"])",
      R"({"k\u0041y": "v", "plain": "caf)" "\xc3\xa9" R"(", "\u00e9x": ["", "\\"]})",
      "\"" + std::string(40, 'x') + "\"",
      "[\"\xf0\x9f\x98\x80\"]",
  };
  for (std::size_t length = 0; length <= 40; ++length) {
    std::string plain(length, 'x');
    texts.push_back("[\"" + plain + "\", \"" + plain + "\\n" + plain + "\", \"" + plain + "\"]");
    std::string accented = plain;
    accented.insert(length / 2, "\xc3\xa9");
    texts.push_back("{\"" + accented + "\": [\"" + accented + "\\t" + accented + "\"], \"" + plain + "\":\"" +
                    accented + "\"}");
  }
  return texts;
}

TEST(CatalogueReading, GivesTheTreeRapidJsonsOwnReadingGives) {
  std::vector<std::string> texts = texts_with_awkward_strings();
  texts.emplace_back(builtin_catalogue_text());
  for (const std::string& text : texts) {
    auto catalogue = parse_ok(text);
    ASSERT_TRUE(catalogue) << text;
    EXPECT_TRUE(catalogue->root() == reference_reading(text)) << text;
  }
  // The built-in text is read where it lies, not from a copy.
  auto builtin = parse_ok(builtin_catalogue_text());
  ASSERT_TRUE(builtin);
  EXPECT_TRUE(builtin->root() == reference_reading(std::string(builtin_catalogue_text())));
}

TEST(CatalogueReading, BuiltinTextEndsInTheNulTheReaderStopsAt) {
  std::string_view text = builtin_catalogue_text();
  EXPECT_EQ(text.data()[text.size()], '\0');
}

// The check runs over string bytes as they are read; what it reports must be
// what checking the whole text afterwards reported: its first byte that
// starts no well-formed sequence.
TEST(CatalogueReading, EncodingFaultIsTheFirstOfTheWholeText) {
  std::vector<std::string> texts = {
      "[\"\xff\"]",
      "{\"ke\xc3y\": \"v\"}",
      "[\"\xc3\xa9\", \"ok\", \"\xe2\x82\"]",      // truncated before the quote
      "[\"a\xe2\x82\\nb\"]",                       // truncated before an escape
      "[\"a\\n\xc0\xaf\"]",                        // overlong, after an escape
      "[\"\xed\xa0\x80\"]",                        // a surrogate
      "[\"\xf4\x90\x80\x80\"]",                    // above U+10FFFF
      "[\"\x80\", \"\xff\"]",                      // two faults: the first counts
      "[\"\xc3\xa9\\u00e9\xf0\x9f\x98\", \"x\"]",  // valid, escaped, then cut short
  };
  for (std::size_t at = 0; at <= 40; ++at) {
    std::string bytes(41, 'x');
    bytes[at] = '\xfe';
    texts.push_back("[\"" + bytes + "\"]");
    texts.push_back("[\"\\t" + bytes + "\"]");
    texts.push_back("[\"" + bytes + "\\t\"]");
  }
  for (const std::string& text : texts) {
    std::size_t first = first_invalid_utf8(text);
    ASSERT_NE(first, std::string_view::npos) << text;
    EXPECT_EQ(error_message(text), "Invalid encoding in string. (at byte " + std::to_string(first) + ")") << text;
  }
}

TEST(CatalogueReading, SyntaxFaultStillComesBeforeTheEncoding) {
  EXPECT_THAT(error_message("[\"\xff\", 1 2]"), ::testing::StartsWith("Missing a comma or ']'"));
  EXPECT_THAT(error_message("[\"\xff\"] x"), ::testing::StartsWith("The document root must not be followed"));
}

TEST(CatalogueReading, LoneLowSurrogateIsNamedAtItsEscape) {
  EXPECT_EQ(error_message(R"(["ab\udc00"])"), "The surrogate pair in string is invalid. (at byte 4)");
  EXPECT_EQ(error_message(R"(["\u00e9\udfff", "\udc00"])"), "The surrogate pair in string is invalid. (at byte 8)");
  EXPECT_EQ(error_message(R"({"\ud83d\ude00\udc00": 1})"), "The surrogate pair in string is invalid. (at byte 14)");
  // Bytes that are not UTF-8 anywhere are reported first, as before.
  EXPECT_EQ(error_message("[\"\\udc00\", \"\xff\"]"), "Invalid encoding in string. (at byte 12)");
}

std::vector<std::string_view> names_of(const Catalogue& catalogue) { return catalogue_names(catalogue.root()); }

TEST(CatalogueArena, CataloguesAliveTogetherKeepTheirOwnStrings) {
  const std::string first = R"([{"name": "a\u00e9"}, {"name": "b"}])";
  const std::string second = R"([{"name": "c\n"}, {"name": "d"}, {"name": "e"}])";
  auto a = parse_ok(first);
  ASSERT_TRUE(a);
  const char* first_block = a->arena.block();
  auto b = parse_ok(second);
  ASSERT_TRUE(b);
  EXPECT_NE(a->arena.block(), nullptr);
  EXPECT_EQ(b->arena.block(), nullptr);
  EXPECT_THAT(names_of(*a), ElementsAre("a\xc3\xa9", "b"));
  EXPECT_THAT(names_of(*b), ElementsAre("c\n", "d", "e"));
  a.reset();
  // The block is free again for the next parse, as for a random pick's
  // second one.
  auto c = parse_ok(first);
  ASSERT_TRUE(c);
  EXPECT_NE(c->arena.block(), nullptr);
  EXPECT_EQ(c->arena.block(), first_block);
  EXPECT_THAT(names_of(*c), ElementsAre("a\xc3\xa9", "b"));
  EXPECT_THAT(names_of(*b), ElementsAre("c\n", "d", "e"));
}

TEST(CatalogueArena, TreeBiggerThanTheBlockGoesOnInChunksOfTheHeap) {
  std::string text = "[";
  constexpr int kEntries = 6000;
  for (int i = 1; i <= kEntries; ++i) {
    if (i > 1) text += ",\n";
    text += R"(  {"name": "entry-)" + std::to_string(i) + R"(", "forms": ["regular", "form\u002d)" +
            std::to_string(i) + R"("]})";
  }
  text += "]";
  ASSERT_GT(text.size(), 2 * CatalogueArena::block_size());
  auto catalogue = parse_ok(text);
  ASSERT_TRUE(catalogue);
  auto names = names_of(*catalogue);
  ASSERT_EQ(names.size(), static_cast<std::size_t>(kEntries));
  EXPECT_EQ(names.front(), "entry-1");
  EXPECT_EQ(names.back(), "entry-6000");
  EXPECT_THAT(forms_of(catalogue->root(), "entry-4321"), ElementsAre("regular", "form-4321"));
  EXPECT_TRUE(catalogue->root() == reference_reading(text));
}

// How many values `value` is: itself, its elements, its members' names and values.
std::size_t value_count(const JsonValue& value) {
  std::size_t count = 1;
  if (value.IsArray()) {
    for (const auto& element : value.GetArray()) count += value_count(element);
  } else if (value.IsObject()) {
    for (const auto& member : value.GetObject()) count += 1 + value_count(member.value);
  }
  return count;
}

// The block holds the built-in catalogue's whole tree, so that a random
// pick's second parse lands on the pages of the first: the parse adds no
// chunk of the heap. For the built-in data it is the 120 KiB it always was.
TEST(CatalogueArena, BuiltinTreeFitsTheBlockWhole) {
  std::size_t unused_capacity = 0;
  {
    Catalogue unused;
    ASSERT_NE(unused.arena.block(), nullptr);
    unused_capacity = unused.allocator.Capacity();
  }
  auto builtin = parse_ok(builtin_catalogue_text());
  ASSERT_TRUE(builtin);
  ASSERT_NE(builtin->arena.block(), nullptr);
  EXPECT_EQ(builtin->allocator.Capacity(), unused_capacity);
  EXPECT_EQ(builtin_catalogue_values(), value_count(builtin->root()));  // as the build counted them
  EXPECT_EQ(CatalogueArena::block_size(), catalogue_block_size(builtin_catalogue_values()));
  // Where a value takes 16 bytes (RapidJSON packs a pointer into 48 bits on
  // x86-64; 32-bit targets), the built-in data keeps the block it has always
  // had. On arm64 a value takes 24 bytes, and the block grows to hold the
  // tree, which the capacity check above shows.
  if constexpr (sizeof(JsonValue) == 16) {
    EXPECT_EQ(CatalogueArena::block_size(), 120u * 1024);
  }
}

struct BlockCase {
  const char* name;
  std::size_t value_bytes;  // the tree's values at 16 bytes each; as many values of this target's size
  std::size_t block;
};

class CatalogueBlockSize : public ::testing::TestWithParam<BlockCase> {};

// Whole pages, at least 120 KiB, and room for every value of a tree of that
// many beside the pool's header.
TEST_P(CatalogueBlockSize, IsWholePagesWithRoomForEveryValue) {
  EXPECT_EQ(catalogue_block_size(GetParam().value_bytes / sizeof(JsonValue)), GetParam().block);
}

INSTANTIATE_TEST_SUITE_P(
    Values, CatalogueBlockSize,
    ::testing::Values(BlockCase{"NoValue", 0, 120 * 1024},
                      BlockCase{"AsManyAsTheBuiltinCatalogue", 5855 * 16, 120 * 1024},
                      BlockCase{"TheMostA120KiBBlockHolds", 7424 * 16, 120 * 1024},
                      BlockCase{"OneMore", 7424 * 16 + sizeof(JsonValue), 31 * 4096},
                      BlockCase{"SixteenTimesTheBuiltinCatalogue", 93665 * 16, 367 * 4096}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

std::string repeated(std::string_view element, int times) {
  std::string text = "[";
  for (int i = 0; i < times; ++i) {
    if (i > 0) text += ",\n";
    text += element;
  }
  return text + "]";
}

struct TreeShape {
  const char* name;
  std::string text;
};

class CatalogueTree : public ::testing::TestWithParam<TreeShape> {};

// What catalogue_block_size counts on: a tree takes no more of the pool than
// one JsonValue a value, whatever its shape, so a block of that size holds it.
TEST_P(CatalogueTree, TakesNoMoreThanItsBlockHolds) {
  auto catalogue = parse_ok(GetParam().text);
  ASSERT_TRUE(catalogue);
  const std::size_t values = value_count(catalogue->root());
  EXPECT_LE(catalogue->allocator.Size(), (values - 1) * sizeof(JsonValue));
  EXPECT_LE(catalogue->allocator.Size() + 64, catalogue_block_size(values));  // 64: the pool's header
}

std::string builtin_entries(int times) {
  std::string_view text = builtin_catalogue_text();
  const std::string_view entries = text.substr(text.find('[') + 1, text.rfind(']') - text.find('[') - 1);
  return repeated(entries, times);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, CatalogueTree,
    ::testing::Values(TreeShape{"TheBuiltinCatalogue", std::string(builtin_catalogue_text())},
                      TreeShape{"FourTimesTheBuiltinEntries", builtin_entries(4)},
                      TreeShape{"EmptyFormsObjectsAndArrays", repeated(R"({"name": "a", "forms": []}, {}, [], "")", 3000)},
                      TreeShape{"ObjectsOfManyMembers", repeated(R"({"a": 1, "b": 2, "c": [3, 4], "d": {"e": null}})", 3000)},
                      TreeShape{"NumbersAndLiterals", repeated("1, -2.5, true, false, null", 3000)},
                      TreeShape{"DeepNesting", std::string(200, '[') + std::string(200, ']')}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace tintcast
