// The catalogue: the built-in document read against its data directory, the two parse-failure kinds,
// and every shape fault on small documents.
#include "catalogue.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "dataset/catalogue_file.hpp"
#include "support/case_name.hpp"
#include "support/catalogues.hpp"
#include "support/parse.hpp"

namespace tintcast {
namespace {

using ::testing::ElementsAre;
using ::testing::ExitedWithCode;

using namespace std::string_literals;
using testing::kDeep;
using testing::kNulCatalogue;
using testing::kNulForm;
using testing::kNulKeyCatalogue;
using testing::kNulName;
using testing::numbered_catalogue;
using testing::parse_ok;
using testing::repeat;

// Collects what the callback of walk_listed_names is given, in call order, so that tests can
// compare the tolerant listing with catalogue_names. The result holds views, not strings: keep the
// catalogue alive for as long as the names are read.
std::vector<std::string_view> walked(const JsonValue& document) {
  std::vector<std::string_view> names;
  walk_listed_names(document, [&](std::string_view name) { names.push_back(name); });
  return names;
}

// The data set built in, read from its data directory by the tools' own reader.
const std::vector<CatalogueEntry>& data_set_entries() {
  static const std::vector<CatalogueEntry> entries = [] {
    const std::filesystem::path file = std::filesystem::path(TINTCAST_DATA_DIR) / kCatalogueFile;
    return parse_catalogue_text(read_catalogue_text(file), file);
  }();
  return entries;
}

TEST(BuiltinCatalogue, IsTheDataSetsCatalogueFile) {
  const std::filesystem::path file = std::filesystem::path(TINTCAST_DATA_DIR) / kCatalogueFile;
  EXPECT_TRUE(builtin_catalogue_text() == read_catalogue_text(file)) << "the built-in text is not " << file;
}

TEST(BuiltinCatalogue, HoldsTheDataSetsNamesInOrder) {
  auto catalogue = parse_ok(builtin_catalogue_text());
  ASSERT_TRUE(catalogue);
  auto names = catalogue_names(catalogue->root());
  const auto& entries = data_set_entries();
  ASSERT_EQ(names.size(), entries.size());
  ASSERT_FALSE(entries.empty());
  for (std::size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(names[i], entries[i].name) << "entry " << i + 1;
}

TEST(BuiltinCatalogue, FormsOfEachEntryAreTheDataSets) {
  auto catalogue = parse_ok(builtin_catalogue_text());
  ASSERT_TRUE(catalogue);
  const auto& doc = catalogue->root();
  std::size_t with_alternates = 0;
  for (const CatalogueEntry& entry : data_set_entries()) {
    auto forms = forms_of(doc, entry.name);
    ASSERT_TRUE(std::equal(forms.begin(), forms.end(), entry.forms.begin(), entry.forms.end())) << entry.name;
    ASSERT_EQ(forms.front(), "regular") << entry.name;
    auto alternates = alternate_forms(forms);
    ASSERT_TRUE(std::equal(alternates.begin(), alternates.end(), entry.forms.begin() + 1, entry.forms.end()))
        << entry.name;
    with_alternates += alternates.empty() ? 0 : 1;
  }
  // Both kinds are there to be looked up.
  EXPECT_GT(with_alternates, 0u);
  EXPECT_LT(with_alternates, data_set_entries().size());
}

TEST(BuiltinCatalogue, NamesMatchExactly) {
  auto catalogue = parse_ok(builtin_catalogue_text());
  ASSERT_TRUE(catalogue);
  // One near miss for each way a looser comparison could let a name through: letter case, a space
  // before or after, a prefix, the empty text, and a name joined to one of its forms. An unknown
  // name gives an empty list, not the fatal stop.
  for (std::string_view near_miss : {"Pikachu", " pikachu", "pikachu ", "pikach", "", "charizard-mega-x"}) {
    EXPECT_TRUE(forms_of(catalogue->root(), near_miss).empty()) << near_miss;
  }
}

// The filter removes each exact "regular", not just a leading one, and does not merge repeats: of
// six forms the two "regular" go, while "gmax" stays twice.
TEST(AlternateForms, DropsOnlyTheExactRegularText) {
  std::vector<std::string_view> forms{"regular", "Regular", "regular ", "gmax", "regular", "gmax"};
  EXPECT_THAT(alternate_forms(forms), ElementsAre("Regular", "regular ", "gmax", "gmax"));
}

struct ParseFailureCase {
  const char* name;
  // A plain C string ends at its first NUL, so a text with a NUL inside cannot be a row here;
  // EmbeddedNulIsInvalidNotTheEnd covers those with std::string.
  const char* text;
  ShowErrorKind kind;
};

class ParseFailure : public ::testing::TestWithParam<ParseFailureCase> {};

TEST_P(ParseFailure, GivesTheKindAndWhere) {
  auto parsed = parse_catalogue(GetParam().text);
  ASSERT_TRUE(std::holds_alternative<ShowError>(parsed)) << GetParam().text;
  const auto& error = std::get<ShowError>(parsed);
  EXPECT_EQ(error.kind, GetParam().kind) << GetParam().text << ": " << error.message;
  // Both kinds of failure have to say where they happened, including the empty text, where the
  // position is that of the end.
  EXPECT_NE(error.message.find("at byte"), std::string::npos) << error.message;
}

// The two groups differ in whether more text could still complete the document. "[nul" can go on
// to "[null]", so it is an unexpected end; "[nulx]" is wrong whatever follows, so it is invalid
// data. Place a new row by the same question.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseFailure,
    ::testing::Values(
        // The text stops inside a value, or holds none.
        ParseFailureCase{"empty text", "", ShowErrorKind::UnexpectedEof},
        ParseFailureCase{"only white space", "  \n", ShowErrorKind::UnexpectedEof},
        ParseFailureCase{"array left open", "[", ShowErrorKind::UnexpectedEof},
        ParseFailureCase{"forms array left open", "[{\"name\": \"bulbasaur\", \"forms\": [",
                         ShowErrorKind::UnexpectedEof},
        ParseFailureCase{"string left open", "[{\"name\": \"bulba", ShowErrorKind::UnexpectedEof},
        ParseFailureCase{"key without its value", "{\"name\"", ShowErrorKind::UnexpectedEof},
        ParseFailureCase{"cut after a backslash", "[\"a\\", ShowErrorKind::UnexpectedEof},
        ParseFailureCase{"cut inside a u escape", "[\"a\\u12", ShowErrorKind::UnexpectedEof},
        ParseFailureCase{"cut after a high surrogate", "[\"\\ud83d", ShowErrorKind::UnexpectedEof},
        ParseFailureCase{"cut inside a literal", "[nul", ShowErrorKind::UnexpectedEof},
        // Everything else is invalid data.
        ParseFailureCase{"trailing comma", "[1,]", ShowErrorKind::InvalidData},
        ParseFailureCase{"text after the document", "[] x", ShowErrorKind::InvalidData},
        ParseFailureCase{"bracket closed twice", "[]]", ShowErrorKind::InvalidData},
        ParseFailureCase{"missing comma", "[1 2]", ShowErrorKind::InvalidData},
        ParseFailureCase{"number as a key", "{1: 2}", ShowErrorKind::InvalidData},
        ParseFailureCase{"unknown escape", "[\"\\x\"]", ShowErrorKind::InvalidData},
        ParseFailureCase{"u escape with a letter beyond f", "[\"\\u12g4\"]", ShowErrorKind::InvalidData},
        ParseFailureCase{"byte that is not UTF-8", "[\"\xff\"]", ShowErrorKind::InvalidData},
        ParseFailureCase{"misspelt literal", "[nulx]", ShowErrorKind::InvalidData},
        ParseFailureCase{"single quotes", "'x'", ShowErrorKind::InvalidData}),
    testing::ByCaseName());

TEST(ParseCatalogue, EmbeddedNulIsInvalidNotTheEnd) {
  using namespace std::string_literals;
  // The s suffix keeps the bytes after the NUL. Without it the first text would be just "[]",
  // which parses. The three texts put the NUL after the document, inside a string and between
  // tokens.
  for (std::string text : {"[]\0"s, "[\"a\0b\"]"s, "[\0]"s}) {
    auto parsed = parse_catalogue(text);
    ASSERT_TRUE(std::holds_alternative<ShowError>(parsed));
    EXPECT_EQ(std::get<ShowError>(parsed).kind, ShowErrorKind::InvalidData);
  }
}

TEST(ParseCatalogue, AcceptsAnyLayoutAndSurroundingSpace) {
  // Besides the white space, "forms" stands before "name" here: members are found by key, not by
  // position.
  auto catalogue = parse_ok(" \r\n\t[{\"forms\":[\"regular\"],\"name\":\"a\"}] \n");
  ASSERT_TRUE(catalogue);
  EXPECT_THAT(catalogue_names(catalogue->root()), ElementsAre("a"));
}

TEST(CatalogueShape, NamelessEntryStopsNamesButNotTheListing) {
  auto catalogue = parse_ok(numbered_catalogue(900, 500));
  ASSERT_TRUE(catalogue);
  // EXPECT_EXIT runs its statement in a child process, so the fatal stop ends only the child and
  // the same catalogue can be used again below.
  EXPECT_EXIT(catalogue_names(catalogue->root()), ExitedWithCode(101), "catalogue entry 500 has no string member");
  // Entry n1 matches long before entry 500, yet the lookup still stops: forms_of checks the names
  // of later entries too instead of returning at the first match.
  EXPECT_EXIT(forms_of(catalogue->root(), "n1"), ExitedWithCode(101), "catalogue entry 500");
  const std::vector<std::string_view> listed = walked(catalogue->root());
  // One of the 900 entries is skipped. The last name is still n900, so the gap does not renumber
  // the entries after it.
  EXPECT_EQ(listed.size(), 899u);
  EXPECT_EQ(listed.front(), "n1");
  EXPECT_EQ(listed.back(), "n900");
}

struct ShapeCase {
  const char* name;
  const char* document;
  std::vector<std::string_view> listed;  // what the listing walk gives
  // When this is false, catalogue_names has to return exactly the listed names as well.
  bool names_stop;                       // catalogue_names ends in the fatal stop
};

class CatalogueShapeTable : public ::testing::TestWithParam<ShapeCase> {};

// Each document goes through both readings: the listing passes over an element without a usable
// name, while catalogue_names ends the process on it. Where nothing is wrong the two must agree.
TEST_P(CatalogueShapeTable, ListingSkipsWhatNamesRefuse) {
  auto catalogue = parse_ok(GetParam().document);
  ASSERT_TRUE(catalogue);
  EXPECT_EQ(walked(catalogue->root()), GetParam().listed);
  if (GetParam().names_stop) {
    EXPECT_EXIT(catalogue_names(catalogue->root()), ExitedWithCode(101), "^tintcast: catalogue ");
  } else {
    EXPECT_EQ(catalogue_names(catalogue->root()), GetParam().listed);
  }
}

// An empty array is a valid catalogue without names, unlike a top level that is no array. A
// repeated name is no fault either and is listed twice.
INSTANTIATE_TEST_SUITE_P(
    Documents, CatalogueShapeTable,
    ::testing::Values(
        ShapeCase{"TopLevelObject", R"({"name": "a", "forms": ["regular"]})", {}, true},
        ShapeCase{"TopLevelString", R"("bulbasaur")", {}, true},
        ShapeCase{"EmptyArray", "[]", {}, false},
        ShapeCase{"ElementNotObject", R"([{"name": "a"}, 7, {"name": "b"}])", {"a", "b"}, true},
        ShapeCase{"NameNotString", R"([{"name": "a"}, {"name": 3}, {"name": "b"}])", {"a", "b"}, true},
        ShapeCase{"NameMissing", R"([{"name": "a"}, {"forms": []}, {"name": "c"}])", {"a", "c"}, true},
        ShapeCase{"RepeatedName", R"([{"name": "a"}, {"name": "a"}])", {"a", "a"}, false}),
    testing::ByCaseName());

TEST(FormsOf, ReadsFormsOfMatchingEntriesOnly) {
  auto catalogue = parse_ok(R"([
    {"name": "bulbasaur"},
    {"name": "pikachu", "forms": ["regular", "gmax"]},
    {"name": "eevee", "forms": "regular"},
    {"name": "mew", "forms": ["regular", 3]},
    {"name": "pikachu", "forms": ["regular", "alola-cap"]}
  ])");
  ASSERT_TRUE(catalogue);
  const auto& doc = catalogue->root();
  // Both entries named pikachu, in catalogue order; the faulty entries of
  // other names are never read.
  EXPECT_THAT(forms_of(doc, "pikachu"), ElementsAre("regular", "gmax", "regular", "alola-cap"));
  // Entries 1, 3 and 4 have missing or unusable forms, but they do not stop a search for another
  // name; only asking for them by name does, as the next three checks show. The entry numbers in
  // the messages count from 1.
  EXPECT_TRUE(forms_of(doc, "nosuchname").empty());
  EXPECT_EXIT(forms_of(doc, "bulbasaur"), ExitedWithCode(101), "entry 1 has no array member \"forms\"");
  EXPECT_EXIT(forms_of(doc, "eevee"), ExitedWithCode(101), "entry 3 has no array member \"forms\"");
  EXPECT_EXIT(forms_of(doc, "mew"), ExitedWithCode(101), "entry 4 has a form that is not a string");
}


// --- damaged documents: size, depth, NUL bytes, escapes that are not text -------

TEST(HugeCatalogue, EveryOneOfAHundredThousandEntriesIsNamed) {
  auto catalogue = parse_ok(numbered_catalogue(100'000));
  ASSERT_TRUE(catalogue);
  auto names = catalogue_names(catalogue->root());
  ASSERT_EQ(names.size(), 100'000u);
  EXPECT_EQ(names.front(), "n1");
  EXPECT_EQ(names.back(), "n100000");
  // The last entry is asked for, so the lookup has to get through the whole array.
  EXPECT_THAT(forms_of(catalogue->root(), "n100000"), ElementsAre("regular", "x"));
}

struct DeepCase {
  const char* name;
  std::string text;
  std::optional<ShowErrorKind> failure;  // nothing: the text parses
  // Compared only when the text parses; in the failing rows the 0 is not looked at.
  std::size_t walked;                    // names the listing walk gives
};

// The closing brackets decide the kind. With none the text ends too early; with kDeep of them the
// root is complete; one more is text after the root and so invalid data.
std::vector<DeepCase> deep_cases() {
  return {
      {"UnclosedArrays", repeat("[", kDeep), ShowErrorKind::UnexpectedEof, 0},
      {"UnclosedObjects", repeat(R"({"a":)", kDeep), ShowErrorKind::UnexpectedEof, 0},
      {"ClosedArrays", repeat("[", kDeep) + repeat("]", kDeep), std::nullopt, 0},
      {"ClosedObjects", repeat(R"({"a":)", kDeep) + "1" + repeat("}", kDeep), std::nullopt, 0},
      {"OneTooManyClosings", repeat("[", kDeep) + repeat("]", kDeep + 1), ShowErrorKind::InvalidData, 0},
      {"DeepFormsOfAnEntry", R"([{"name": "a", "forms": )" + repeat("[", kDeep) + repeat("]", kDeep) + "}]",
       std::nullopt, 1},
  };
}

TEST(DeepCatalogue, MillionLevelsNeitherOverflowTheStackNorPassForEntries) {
  for (const DeepCase& c : deep_cases()) {
    SCOPED_TRACE(c.name);
    // The result goes out of scope in each round, so releasing a tree this deep is exercised along
    // with building it.
    auto parsed = parse_catalogue(c.text);
    if (c.failure) {
      ASSERT_TRUE(std::holds_alternative<ShowError>(parsed));
      EXPECT_EQ(std::get<ShowError>(parsed).kind, *c.failure) << std::get<ShowError>(parsed).message;
      continue;
    }
    // The message after << is evaluated only if the assertion fails. Otherwise std::get<ShowError>
    // would throw, since the variant then holds the catalogue.
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<Catalogue>>(parsed)) << std::get<ShowError>(parsed).message;
    // Only the top level is ever walked: a nested array is no entry.
    EXPECT_EQ(walked(std::get<0>(parsed)->root()).size(), c.walked);
  }
}

TEST(DeepCatalogue, QueriesRefuseWhatIsNestedInsteadOfDescending) {
  auto arrays = parse_ok(repeat("[", kDeep) + repeat("]", kDeep));
  ASSERT_TRUE(arrays);
  // The root is an array whose single element is again an array, so entry 1 is refused for not
  // being an object, without a look further down.
  EXPECT_EXIT(catalogue_names(arrays->root()), ExitedWithCode(101), "catalogue entry 1 has no string member");
  auto forms = parse_ok(R"([{"name": "a", "forms": )" + repeat("[", kDeep) + repeat("]", kDeep) + "}]");
  ASSERT_TRUE(forms);
  // Here "forms" is an array, so that check passes; its first element is another array, and that
  // is what gets refused.
  EXPECT_EXIT(forms_of(forms->root(), "a"), ExitedWithCode(101), "entry 1 has a form that is not a string");
}

TEST(NulInNames, NamesAndFormsKeepEveryByte) {
  auto catalogue = parse_ok(kNulCatalogue);
  ASSERT_TRUE(catalogue);
  const auto& doc = catalogue->root();
  EXPECT_THAT(catalogue_names(doc), ElementsAre(std::string_view(kNulName), "a"));
  EXPECT_THAT(walked(doc), ElementsAre(std::string_view(kNulName), "a"));
  EXPECT_THAT(forms_of(doc, "a"), ElementsAre("regular", "z"));
  EXPECT_THAT(forms_of(doc, kNulName), ElementsAre("regular", std::string_view(kNulForm)));
  // The two bytes "a\0" must not match the entry "a", as they would if the comparison stopped at
  // the NUL. The s suffix keeps the second byte.
  EXPECT_TRUE(forms_of(doc, "a\0"s).empty());
}

TEST(NulInNames, KeyWithANulIsNotTheNameMember) {
  auto catalogue = parse_ok(kNulKeyCatalogue);
  ASSERT_TRUE(catalogue);
  // The listing skips the first entry, whose key would pass for "name" only if it were compared up
  // to its NUL; the line below shows catalogue_names stopping at that same entry.
  EXPECT_THAT(walked(catalogue->root()), ElementsAre("c"));
  EXPECT_EXIT(catalogue_names(catalogue->root()), ExitedWithCode(101), "catalogue entry 1 has no string member");
}

// RapidJSON refuses a lone high surrogate escape but decodes a lone low one
// into the bytes ED B0 80, which are not UTF-8: the listing would print them.
TEST(ParseCatalogue, LoneLowSurrogateEscapeIsInvalidDataNotBytesThatAreNotUtf8) {
  // The lone escape stands alone, inside a name in upper-case hex, in a key, after a complete pair
  // and after an ordinary escape. In the fourth text the first low half already belongs to the
  // high one, so the second is left without a partner.
  for (const char* text : {R"(["\udc00"])", R"([{"name": "a\uDFFFb", "forms": ["regular"]}])",
                           R"({"\udc00": 1})", R"(["\ud83d\ude00\ude00"])", R"(["\u00e9\udc00"])"}) {
    auto parsed = parse_catalogue(text);
    ASSERT_TRUE(std::holds_alternative<ShowError>(parsed)) << text;
    EXPECT_EQ(std::get<ShowError>(parsed).kind, ShowErrorKind::InvalidData) << text;
  }
  // A pair is one character; an escaped backslash before "udc00" is no escape.
  auto pair = parse_ok(R"(["\ud83d\ude00", "\\udc00", "\\\ud83d\ude00"])");
  ASSERT_TRUE(pair);
  EXPECT_EQ(std::string_view(pair->root()[0].GetString()), "\xF0\x9F\x98\x80");
  EXPECT_EQ(std::string_view(pair->root()[1].GetString()), "\\udc00");
  // Of the three backslashes in the source, the first two are one escaped backslash and the third
  // begins the pair, so the string is a backslash followed by one four-byte character.
  EXPECT_EQ(std::string_view(pair->root()[2].GetString()), "\\\xF0\x9F\x98\x80");
}

// RapidJSON writes through whatever its allocator returns, so a failed
// allocation must never come back as a null: it is the fatal stop.
TEST(ReaderAllocator, FailedAllocationIsTheFatalStopNotANull) {
  // More than any object may be, which the C library refuses everywhere; half
  // the address space could be there to give on a 32-bit target.
  constexpr std::size_t kImpossible = static_cast<std::size_t>(std::numeric_limits<std::ptrdiff_t>::max()) + 1;
  ReaderAllocator allocator;
  // The $ requires the message to be the last thing written before the exit.
  EXPECT_EXIT(allocator.Malloc(kImpossible), ExitedWithCode(101), "tintcast: out of memory\n$");
  void* small = allocator.Malloc(16);
  ASSERT_NE(small, nullptr);
  // The impossible request is made in the child process, so the block stays valid in this one and
  // still has to be freed below.
  EXPECT_EXIT(allocator.Realloc(small, 16, kImpossible), ExitedWithCode(101), "tintcast: out of memory\n$");
  ReaderAllocator::Free(small);
}

}  // namespace
}  // namespace tintcast

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer's malloc aborts on a request it cannot meet unless told to
// give null, as the C library's does; the test above needs the null.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }
#endif
