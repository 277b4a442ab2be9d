// The name rules that the importer holds a catalogue to and the build holds a data directory to:
// each refusal names the catalogue and says which entry and why; names of any other text pass.
#include "dataset/names.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dataset/catalogue_file.hpp"
#include "support/refusal.hpp"

namespace tintcast {
namespace {

const std::string kFile = "set/catalogue.json";

// The refusal of the catalogue document `text`, read and checked as the importer does.
std::optional<DataError> refusal_of_catalogue(const std::string& text) {
  return refusal_of([&] { check_catalogue_names(parse_catalogue_text(text, kFile), kFile); });
}

// A catalogue of one entry, from the JSON texts of its name and forms.
std::string one_entry(const std::string& name, const std::string& forms = R"(["regular"])") {
  return R"([{"name": )" + name + R"(, "forms": )" + forms + "}]";
}

TEST(NameRules, RefuseWhatCannotBeAFileNameOrALineOfTheListing) {
  const struct {
    std::string catalogue;
    std::string what;
  } cases[] = {
      {one_entry(R"("bl/ob")"), "entry 1: the name holds \"/\""},
      {one_entry(R"("")"), "entry 1: the name is empty"},
      {one_entry(R"("..")"), "entry 1: the name is a directory name"},
      {one_entry(R"("blob")", R"(["regular", "."])"), "entry 1 (\"blob\"): form 2 is a directory name"},
      {one_entry(R"("a\u001b[31m")"), "entry 1: the name holds a control character"},
      {one_entry(R"("a\nb")"), "entry 1: the name holds a control character"},
      {one_entry(R"("a\u007fb")"), "entry 1: the name holds a control character"},
      {one_entry(R"("blob")", R"(["regular", "x\u0085"])"), "entry 1 (\"blob\"): form 2 holds a control character"},
      {one_entry(R"("x\u009b")"), "entry 1: the name holds a control character"},
      {one_entry(R"("\udc80x")"), "entry 1: the name is not UTF-8 text: it holds a \\u escape of a lone surrogate"},
      {one_entry(R"("blob")", R"(["regular", "\udfff"])"),
       "entry 1 (\"blob\"): form 2 is not UTF-8 text: it holds a \\u escape of a lone surrogate"},
      {one_entry("\"" + std::string(252, 'a') + "\""),
       "entry 1: name too long: the sprite stem of form 1 takes 252 bytes, and with \".png\" it must fit in a file "
       "name of 255 bytes"},
      {one_entry("\"" + std::string(200, 'a') + "\"", R"(["regular", ")" + std::string(60, 'f') + "\"]"),
       "entry 1: name too long: the sprite stem of form 2 takes 261 bytes, and with \".png\" it must fit in a file "
       "name of 255 bytes"},
      {R"([{"name": "a", "forms": ["regular"]}, {"name": "a", "forms": ["regular"]}])",
       "entry 2 (\"a\"): the name is already that of entry 1"},
      {one_entry(R"("a")", R"(["regular", "regular"])"), "entry 1 (\"a\"): \"regular\" is listed more than once"},
      {one_entry(R"("a")", R"(["regular", "x", "x"])"), "entry 1 (\"a\"): the form \"x\" is listed twice"},
      {R"([{"name": "a", "forms": ["regular", "b"]}, {"name": "a-b", "forms": ["regular"]}])",
       "the sprite stem \"a-b\" of entry 2 (\"a-b\") form \"regular\" repeats that of entry 1 (\"a\") form \"b\""},
      {one_entry(R"("a\ud800x")"), "invalid JSON at byte 12: The surrogate pair in string is invalid."},
      {std::string(200000, '[') + std::string(200000, ']'), "entry 1 is not an object"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.catalogue.substr(0, 80));
    const auto error = refusal_of_catalogue(c.catalogue);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->file, kFile);
    EXPECT_EQ(error->what, c.what);
  }
}

TEST(NameRules, AcceptAnyOtherText) {
  const std::string names[] = {R"("mr. mime")", R"("a;b")",          R"("back\\slash")",  R"("q\"uote")",
                               R"("$HOME")",    R"("p|pe")",         R"("#hash")",        R"("-dash")",
                               R"("\u00e9mile")", R"("caf\u00e9 \u2603")", R"("...dots")", R"(" lead and trail ")",
                               R"("x=y,z:w")",  R"("{braces}[x]")", R"("\u00a0nbsp\u00a0")"};
  for (const std::string& name : names) {
    const auto error = refusal_of_catalogue(one_entry(name));
    EXPECT_FALSE(error) << name << ": " << error->what;
  }
}

TEST(ShownText, RefusesWhatWouldActOnTheTerminal) {
  const struct {
    std::string text;
    std::string what;  // empty: accepted
  } cases[] = {
      {"Kanto / Johto", ""},
      {"caf\xc3\xa9", ""},
      {"x\xed\xb2\x80y", "the label is not UTF-8 text: it holds a \\u escape of a lone surrogate"},
      {"x\xc2\x85", "the label holds a control character"},
      {"x\xc2\x9b", "the label holds a control character"},
      {"tab\there", "the label holds a control character"},
  };
  for (const auto& c : cases) {
    const auto error = refusal_of([&] { check_shown_text(c.text, "g.json", "the label"); });
    if (c.what.empty()) {
      EXPECT_FALSE(error) << c.text;
    } else {
      ASSERT_TRUE(error) << c.text;
      EXPECT_EQ(error->what, c.what);
    }
  }
}

}  // namespace
}  // namespace tintcast
