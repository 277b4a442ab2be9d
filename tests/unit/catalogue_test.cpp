// The catalogue: facts of the shipped document, the two parse-failure kinds,
// and every shape fault on small documents.
#include "catalogue.hpp"
#include "support/parse.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace tintcast {
namespace {

using ::testing::ElementsAre;
using ::testing::ExitedWithCode;

using testing::parse_ok;

TEST(BuiltinCatalogue, HoldsTheNationalListInOrder) {
  auto catalogue = parse_ok(builtin_catalogue_text());
  ASSERT_TRUE(catalogue);
  auto names = catalogue_names(catalogue->root());
  ASSERT_EQ(names.size(), 905u);
  // Catalogue number n is element n - 1.
  EXPECT_EQ(names[1 - 1], "bulbasaur");
  EXPECT_EQ(names[25 - 1], "pikachu");
  EXPECT_EQ(names[151 - 1], "mew");
  EXPECT_EQ(names[152 - 1], "chikorita");
  EXPECT_EQ(names[898 - 1], "calyrex");
  EXPECT_EQ(names[905 - 1], "enamorus");
  EXPECT_EQ(builtin_catalogue_text().size(), 70349u);
}

TEST(BuiltinCatalogue, FormsOfTellingEntries) {
  auto catalogue = parse_ok(builtin_catalogue_text());
  ASSERT_TRUE(catalogue);
  const auto& doc = catalogue->root();

  auto pikachu = forms_of(doc, "pikachu");
  ASSERT_EQ(pikachu.size(), 17u);
  EXPECT_EQ(pikachu.front(), "regular");
  auto pikachu_alternates = alternate_forms(pikachu);
  ASSERT_EQ(pikachu_alternates.size(), 16u);
  EXPECT_EQ(pikachu_alternates.front(), "alola-cap");
  EXPECT_EQ(pikachu_alternates.back(), "world-cap");
  EXPECT_TRUE(std::equal(pikachu_alternates.begin(), pikachu_alternates.end(), pikachu.begin() + 1));

  EXPECT_THAT(forms_of(doc, "bulbasaur"), ElementsAre("regular"));
  EXPECT_TRUE(alternate_forms(forms_of(doc, "bulbasaur")).empty());
  EXPECT_THAT(forms_of(doc, "charizard"), ElementsAre("regular", "gmax", "mega-x", "mega-y"));
  EXPECT_THAT(forms_of(doc, "mr-mime"), ElementsAre("regular", "galar"));
  EXPECT_THAT(forms_of(doc, "deoxys"), ElementsAre("regular", "attack", "defense", "speed"));
  EXPECT_THAT(forms_of(doc, "calyrex"), ElementsAre("regular", "ice-rider", "shadow-rider"));
  EXPECT_THAT(forms_of(doc, "enamorus"), ElementsAre("regular", "therian"));
  EXPECT_EQ(forms_of(doc, "alcremie").size(), 74u);
  EXPECT_EQ(forms_of(doc, "unown").size(), 28u);
}

TEST(BuiltinCatalogue, NamesMatchExactly) {
  auto catalogue = parse_ok(builtin_catalogue_text());
  ASSERT_TRUE(catalogue);
  for (std::string_view near_miss : {"Pikachu", " pikachu", "pikachu ", "pikach", "", "charizard-mega-x"}) {
    EXPECT_TRUE(forms_of(catalogue->root(), near_miss).empty()) << near_miss;
  }
}

TEST(AlternateForms, DropsOnlyTheExactRegularText) {
  std::vector<std::string_view> forms{"regular", "Regular", "regular ", "gmax", "regular", "gmax"};
  EXPECT_THAT(alternate_forms(forms), ElementsAre("Regular", "regular ", "gmax", "gmax"));
}

struct ParseFailureCase {
  const char* text;
  ShowErrorKind kind;
};

class ParseFailure : public ::testing::TestWithParam<ParseFailureCase> {};

TEST_P(ParseFailure, GivesTheKindAndWhere) {
  auto parsed = parse_catalogue(GetParam().text);
  ASSERT_TRUE(std::holds_alternative<ShowError>(parsed)) << GetParam().text;
  const auto& error = std::get<ShowError>(parsed);
  EXPECT_EQ(error.kind, GetParam().kind) << GetParam().text << ": " << error.message;
  EXPECT_NE(error.message.find("at byte"), std::string::npos) << error.message;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ParseFailure,
    ::testing::Values(
        // The text stops inside a value, or holds none.
        ParseFailureCase{"", ShowErrorKind::UnexpectedEof}, ParseFailureCase{"  \n", ShowErrorKind::UnexpectedEof},
        ParseFailureCase{"[", ShowErrorKind::UnexpectedEof},
        ParseFailureCase{"[{\"name\": \"bulbasaur\", \"forms\": [", ShowErrorKind::UnexpectedEof},
        ParseFailureCase{"[{\"name\": \"bulba", ShowErrorKind::UnexpectedEof},
        ParseFailureCase{"{\"name\"", ShowErrorKind::UnexpectedEof},
        ParseFailureCase{"[\"a\\", ShowErrorKind::UnexpectedEof},
        ParseFailureCase{"[\"a\\u12", ShowErrorKind::UnexpectedEof},
        ParseFailureCase{"[\"\\ud83d", ShowErrorKind::UnexpectedEof}, ParseFailureCase{"[nul", ShowErrorKind::UnexpectedEof},
        // Everything else is invalid data.
        ParseFailureCase{"[1,]", ShowErrorKind::InvalidData}, ParseFailureCase{"[] x", ShowErrorKind::InvalidData},
        ParseFailureCase{"[]]", ShowErrorKind::InvalidData}, ParseFailureCase{"[1 2]", ShowErrorKind::InvalidData},
        ParseFailureCase{"{1: 2}", ShowErrorKind::InvalidData}, ParseFailureCase{"[\"\\x\"]", ShowErrorKind::InvalidData},
        ParseFailureCase{"[\"\\u12g4\"]", ShowErrorKind::InvalidData},
        ParseFailureCase{"[\"\xff\"]", ShowErrorKind::InvalidData}, ParseFailureCase{"[nulx]", ShowErrorKind::InvalidData},
        ParseFailureCase{"'x'", ShowErrorKind::InvalidData}));

TEST(ParseCatalogue, EmbeddedNulIsInvalidNotTheEnd) {
  using namespace std::string_literals;
  for (std::string text : {"[]\0"s, "[\"a\0b\"]"s, "[\0]"s}) {
    auto parsed = parse_catalogue(text);
    ASSERT_TRUE(std::holds_alternative<ShowError>(parsed));
    EXPECT_EQ(std::get<ShowError>(parsed).kind, ShowErrorKind::InvalidData);
  }
}

TEST(ParseCatalogue, AcceptsAnyLayoutAndSurroundingSpace) {
  auto catalogue = parse_ok(" \r\n\t[{\"forms\":[\"regular\"],\"name\":\"a\"}] \n");
  ASSERT_TRUE(catalogue);
  EXPECT_THAT(catalogue_names(catalogue->root()), ElementsAre("a"));
}

// A catalogue of 900 entries whose element 500 lacks its name.
std::string catalogue_with_nameless_500() {
  std::string text = "[";
  for (int i = 1; i <= 900; ++i) {
    if (i > 1) text += ",";
    if (i == 500)
      text += R"({"forms": ["regular"]})";
    else
      text += R"({"name": "n)" + std::to_string(i) + R"(", "forms": ["regular"]})";
  }
  return text + "]";
}

TEST(CatalogueShape, NamelessEntryStopsNamesButNotTheListing) {
  auto catalogue = parse_ok(catalogue_with_nameless_500());
  ASSERT_TRUE(catalogue);
  EXPECT_EXIT(catalogue_names(catalogue->root()), ExitedWithCode(101), "catalogue entry 500 has no string member");
  EXPECT_EXIT(forms_of(catalogue->root(), "n1"), ExitedWithCode(101), "catalogue entry 500");
  std::vector<std::string_view> listed;
  walk_listed_names(catalogue->root(), [&](std::string_view name) { listed.push_back(name); });
  EXPECT_EQ(listed.size(), 899u);
  EXPECT_EQ(listed.front(), "n1");
  EXPECT_EQ(listed.back(), "n900");
}

struct ShapeCase {
  const char* name;
  const char* document;
  std::vector<std::string_view> listed;  // what the listing walk gives
  bool names_stop;                       // catalogue_names ends in the fatal stop
};

class CatalogueShapeTable : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(CatalogueShapeTable, ListingSkipsWhatNamesRefuse) {
  auto catalogue = parse_ok(GetParam().document);
  ASSERT_TRUE(catalogue);
  std::vector<std::string_view> listed;
  walk_listed_names(catalogue->root(), [&](std::string_view name) { listed.push_back(name); });
  EXPECT_EQ(listed, GetParam().listed);
  if (GetParam().names_stop) {
    EXPECT_EXIT(catalogue_names(catalogue->root()), ExitedWithCode(101), "^tintcast: catalogue ");
  } else {
    EXPECT_EQ(catalogue_names(catalogue->root()), GetParam().listed);
  }
}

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
    [](const auto& test_case) { return test_case.param.name; });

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
  EXPECT_TRUE(forms_of(doc, "nosuchname").empty());
  EXPECT_EXIT(forms_of(doc, "bulbasaur"), ExitedWithCode(101), "entry 1 has no array member \"forms\"");
  EXPECT_EXIT(forms_of(doc, "eevee"), ExitedWithCode(101), "entry 3 has no array member \"forms\"");
  EXPECT_EXIT(forms_of(doc, "mew"), ExitedWithCode(101), "entry 4 has a form that is not a string");
}

}  // namespace
}  // namespace tintcast
