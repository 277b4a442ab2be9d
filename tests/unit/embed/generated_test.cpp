// The generated sources: a path reaches the assembler and a store key the compiler as the bytes
// they are, whatever a picture's name holds, and the two sources agree on where each text lies.
#include "embed/generated.hpp"

#include <gtest/gtest.h>

#include <string>

#include "support/case_name.hpp"

namespace tintcast::embed {
namespace {

namespace fs = std::filesystem;

struct EscapeCase {
  const char* name;
  std::string text;
  const char* assembler;
  const char* cpp;
};

void PrintTo(const EscapeCase& c, std::ostream* out) { *out << c.name; }

class Escape : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(Escape, KeepsEveryByte) {
  EXPECT_EQ(asm_string(GetParam().text), GetParam().assembler);
  EXPECT_EQ(cpp_string(GetParam().text), GetParam().cpp);
}

INSTANTIATE_TEST_SUITE_P(
    Names, Escape,
    ::testing::Values(EscapeCase{"a plain path", "large/regular/mr-mime_2.x", "\"large/regular/mr-mime_2.x\"",
                                 "\"large/regular/mr-mime_2.x\""},
                      EscapeCase{"quotes and backslashes", "a\"b\\c", "\"a\\042b\\134c\"", "\"a\\\"b\\\\c\""},
                      EscapeCase{"the assembler's comment and separator", "a#b;c", "\"a\\043b\\073c\"", "\"a#b;c\""},
                      EscapeCase{"a question mark, which could start a trigraph, and a space", "a? x",
                                 "\"a\\077\\040x\"", "\"a\\077 x\""},
                      EscapeCase{"UTF-8 and a control byte", "\xe3\x83\x94\x01", "\"\\343\\203\\224\\001\"",
                                 "\"\\343\\203\\224\\001\""},
                      EscapeCase{"a NUL byte", std::string("a\0b", 3), "\"a\\000b\"", "\"a\\000b\""}),
    testing::ByCaseName());

// A set of two texts in one directory: the C++ file points at each text's offset and size in the
// blob the assembly file lays out, in the same order.
TEST(GeneratedSources, AgreeOnWhereEachTextLies) {
  EmbeddedSet set;
  set.catalogue = "/data/catalogue.json";
  set.catalogue_size = 40;
  set.catalogue_depth = 3;
  set.catalogue_values = 12;
  set.generations = {{"1", 1, 2, ""}};
  EmbeddedDir variant{"large/regular", {{"large/regular/a", "/data/sprites/large/regular/a", 0, 7},
                                        {"large/regular/b#", "/data/sprites/large/regular/b#", 7, 5}},
                      {}};
  set.root = EmbeddedDir{"", {}, {EmbeddedDir{"large", {}, {variant}}}};
  set.sprite_bytes = 12;

  const std::string assembly = assembly_source(set);
  EXPECT_NE(assembly.find("  .incbin \"/data/catalogue.json\"\n  .size tintcast_catalogue_text, 40\n  .byte 0\n"),
            std::string::npos);
  EXPECT_NE(assembly.find("  .incbin \"/data/sprites/large/regular/a\"\n"
                          "  .incbin \"/data/sprites/large/regular/b\\043\"\n"
                          "  .size tintcast_sprite_blob, 12\n"),
            std::string::npos)
      << assembly;

  const std::string cpp = cpp_source(set);
  for (const char* line : {
           "extern \"C\" const char tintcast_catalogue_text[40];\n",
           "extern \"C\" const char tintcast_sprite_blob[12];\n",
           "constexpr char kPaths0[] =\n  \"large/regular/a\"\n  \"large/regular/b#\"\n  ;\n",
           "  {{kPaths0 + 0, 15}, {tintcast_sprite_blob + 0, 7}},\n",
           "  {{kPaths0 + 15, 16}, {tintcast_sprite_blob + 7, 5}},\n",
           "  {\"1\", {1u, 2u}},\n",
           "unsigned builtin_catalogue_depth() { return 3; }\n",
           "std::size_t builtin_catalogue_values() { return 12; }\n",
           "const SpriteStore& builtin_sprite_store() { return kDir2; }\n",
       }) {
    EXPECT_NE(cpp.find(line), std::string::npos) << line << "in\n" << cpp;
  }
}

// A set without a text still declares a blob of one byte (the NUL after it), not an array of 0.
TEST(GeneratedSources, DeclareABlobOfOneByteWhenNoTextIsThere) {
  EmbeddedSet set;
  set.catalogue = "/data/catalogue.json";
  set.generations = {{"1", 1, 1, ""}};
  EXPECT_NE(cpp_source(set).find("extern \"C\" const char tintcast_sprite_blob[1];\n"), std::string::npos);
}

}  // namespace
}  // namespace tintcast::embed
