// The JSON every data-set tool shares: one reading of a document, the same as tintcast's (a
// catalogue the build or the importer takes, tintcast reads alike), the nesting depth the
// embedding step reports (by which the program lets the built-in text go to the recursive
// reader), and the one string writer.
#include "dataset/json_io.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "catalogue.hpp"
#include "dataset/catalogue_file.hpp"
#include "dataset/names.hpp"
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
  using namespace std::string_literals;
  const struct {
    std::string text;
    std::string what;
  } cases[] = {
      {"[", "invalid JSON at byte 1: Invalid value."},
      {"[\"bl\xff" "ob\"]", "invalid JSON at byte 4: Invalid encoding in string."},
      {R"(["\ud800x"])", "invalid JSON at byte 2: The surrogate pair in string is invalid."},
      {"", "invalid JSON at byte 0: The document is empty."},
      {" \n", "invalid JSON at byte 2: The document is empty."},
      // tintcast reads the bytes as they are, where RapidJSON's reader of a text with a length
      // would skip a byte order mark and take a NUL byte for the end.
      {"\xef\xbb\xbf[1]", "byte 0: a UTF-8 byte order mark, which tintcast does not read; save the file without one"},
      {" \xef\xbb\xbf[1]", "invalid JSON at byte 1: Invalid value."},
      {"[1]\0anything"s, "byte 3: a NUL byte after the document; nothing but white space may follow it"},
      {"[1]\0"s, "byte 3: a NUL byte after the document; nothing but white space may follow it"},
      {"[1] \n\0 "s, "byte 5: a NUL byte after the document; nothing but white space may follow it"},
      {"[\"a\0b\"]"s, "byte 3: a NUL byte inside the document"},
      {"[1,\0 2]"s, "byte 3: a NUL byte inside the document"},
      {"\0[1]"s, "byte 0: a NUL byte inside the document"},
      {"[1]x", "invalid JSON at byte 3: The document root must not be followed by other values."},
      {"[1] \n[2]", "invalid JSON at byte 5: The document root must not be followed by other values."},
      {"[1]\f", "invalid JSON at byte 3: The document root must not be followed by other values."},
  };
  for (const auto& c : cases) {
    const auto error = refusal_of([&] { parse_json_document(c.text, "c.json"); });
    ASSERT_TRUE(error) << c.text;
    EXPECT_EQ(error->file, "c.json");
    EXPECT_EQ(error->what, c.what);
  }
}

TEST(ParseJsonDocument, TakesWhiteSpaceAroundTheDocument) {
  for (const std::string text : {"[1]\n", "\r\n\t [1] \t\r\n", "[1]   "}) {
    const auto document = parse_json_document(text, "c.json");
    ASSERT_TRUE(document.IsArray()) << text;
    EXPECT_EQ(document.Size(), 1u);
  }
}

// A catalogue text, as the build and the importer read one (its document, its shape and its
// names), against tintcast's own reading of it.
struct Reading {
  const char* name;
  std::string text;
  std::string refusal;  // the tools' message, or empty when they take the text
  bool program_reads;   // whether parse_catalogue takes it
};

class OneReading : public ::testing::TestWithParam<Reading> {};

// Whatever catalogue the build embeds or the importer takes, tintcast reads, and finds the
// same names and forms in it; and where the document itself is at fault, both refuse it.
TEST_P(OneReading, TheProgramReadsWhatTheToolsTake) {
  const Reading& c = GetParam();
  std::vector<CatalogueEntry> entries;
  const auto refusal = refusal_of([&] {
    entries = parse_catalogue_text(c.text, "catalogue.json");
    check_catalogue_names(entries, "catalogue.json");
  });
  EXPECT_EQ(refusal ? refusal->what : "", c.refusal);
  auto parsed = parse_catalogue(c.text);
  const auto* catalogue = std::get_if<std::unique_ptr<Catalogue>>(&parsed);
  EXPECT_EQ(catalogue != nullptr, c.program_reads)
      << (catalogue ? "" : std::get<ShowError>(parsed).message);
  if (refusal || catalogue == nullptr) return;

  std::vector<std::string_view> names;
  for (const CatalogueEntry& entry : entries) names.push_back(entry.name);
  EXPECT_EQ(catalogue_names((*catalogue)->root()), names);
  for (const CatalogueEntry& entry : entries) {
    std::vector<std::string_view> forms = forms_of((*catalogue)->root(), entry.name);
    std::sort(forms.begin() + 1, forms.end());  // as the tools order them
    EXPECT_EQ(forms, std::vector<std::string_view>(entry.forms.begin(), entry.forms.end())) << entry.name;
  }
}

const std::string kPlain = R"([{"name": "blob", "forms": ["regular", "tall"]}, {"name": "dot", "forms": ["regular"]}])";

// A catalogue of one entry of that name (a JSON string) and the regular form.
std::string named(const std::string& name) { return R"([{"name": )" + name + R"(, "forms": ["regular"]}])"; }

const Reading kReadings[] = {
    {"Plain", kPlain, "", true},
    {"WhiteSpaceAfter", kPlain + " \t\r\n", "", true},
    {"WhiteSpaceBefore", "\r\n\t " + kPlain, "", true},
    {"LinesEndInCarriageReturns", "[\r\n  {\"name\": \"a\",\r\n   \"forms\": [\"regular\"]}\r\n]\r\n", "", true},
    {"FormsOutOfOrder", R"([{"name": "a", "forms": ["regular", "z", "b"]}])", "", true},
    {"NamesOfEveryLength", named(R"("caf\u00e9 \ud83d\ude00 x\u00a0y \u4e2d")"), "", true},
    {"RawUtf8", named("\"caf\xc3\xa9 \xf0\x9f\x98\x80 \xe4\xb8\xad\""), "", true},
    {"EscapedQuoteAndBackslash", named(R"("a\"b\\c")"), "", true},
    {"ByteOrderMark", "\xef\xbb\xbf" + kPlain,
     "byte 0: a UTF-8 byte order mark, which tintcast does not read; save the file without one", false},
    {"NulAfterTheDocument", kPlain + std::string("\0anything", 9),
     "byte 87: a NUL byte after the document; nothing but white space may follow it", false},
    {"NulAtTheEnd", kPlain + "\n" + std::string(1, '\0'),
     "byte 88: a NUL byte after the document; nothing but white space may follow it", false},
    {"NulInsideAName", named(std::string("\"a\0b\"", 5)), "byte 12: a NUL byte inside the document", false},
    {"NulBetweenValues", std::string(R"([{"name": "a",)") + '\0' + R"( "forms": ["regular"]}])",
     "byte 14: a NUL byte inside the document", false},
    {"GarbageAfterTheDocument", kPlain + "x",
     "invalid JSON at byte 87: The document root must not be followed by other values.", false},
    {"ASecondDocument", kPlain + "\n" + kPlain,
     "invalid JSON at byte 88: The document root must not be followed by other values.", false},
    {"CutShort", kPlain.substr(0, 40), "invalid JSON at byte 40: Missing a closing quotation mark in string.",
     false},
    {"OverlongUtf8", named("\"a\xc0\x80\""), "invalid JSON at byte 12: Invalid encoding in string.", false},
    {"EncodedSurrogate", named("\"a\xed\xa0\x80\""), "invalid JSON at byte 12: Invalid encoding in string.", false},
    {"BeyondU10FFFF", named("\"a\xf4\x90\x80\x80\""), "invalid JSON at byte 12: Invalid encoding in string.", false},
    {"AHighSurrogateAlone", named(R"("a\ud800")"), "invalid JSON at byte 12: The surrogate pair in string is invalid.",
     false},
    // RapidJSON decodes a lone low surrogate into bytes that are no UTF-8; the name rules refuse
    // what tintcast's reader refuses.
    {"ALowSurrogateAlone", named(R"("a\udc00")"),
     "entry 1: the name is not UTF-8 text: it holds a \\u escape of a lone surrogate", false},
    // Names the program would read but the listing could not show: the tools are stricter.
    {"AnEscapedNul", named(R"("a\u0000b")"), "entry 1: the name holds a control character", true},
    {"AnEscapeSequence", named(R"("a\u001b[2J")"), "entry 1: the name holds a control character", true},
};

INSTANTIATE_TEST_SUITE_P(Texts, OneReading, ::testing::ValuesIn(kReadings),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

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
