// Rendering an import into a directory: every name that the rules allow is written with its four
// sprite texts and read back from the catalogue as it was given, the tree as the build takes it,
// and the alternate forms are written in ascending byte order.
#include "sprite-import/render_pictures.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dataset/catalogue_file.hpp"
#include "dataset/sprite_texts.hpp"
#include "support/import_area.hpp"
#include "support/refusal.hpp"

namespace tintcast {
namespace {

namespace fs = std::filesystem;

// The fixture's dot as the regular and the shiny picture of each stem.
void make_pictures(const fs::path& set, const std::vector<std::string>& stems) {
  for (const char* variant : {"regular", "shiny"}) {
    fs::create_directories(set / variant);
    for (const std::string& stem : stems) {
      fs::copy_file(testing::own_sprites() / variant / "dot.png", set / variant / (stem + ".png"));
    }
  }
}

// Names are the user's text: spaces, quotes, shell and JSON punctuation, letters beyond ASCII.
// Each is given as the JSON text of the catalogue, beside the name it stands for.
TEST(WriteDataTree, EveryNameTheRulesAllowIsWrittenAndReadBack) {
  const struct {
    const char* json;
    std::string name;
  } names[] = {
      {R"("mr. mime")", "mr. mime"}, {R"("a;b")", "a;b"}, {R"("back\\slash")", "back\\slash"},
      {R"("q\"uote")", "q\"uote"}, {R"("$HOME")", "$HOME"}, {R"("p|pe")", "p|pe"}, {R"("#hash")", "#hash"},
      {R"("-dash")", "-dash"}, {R"("\u00e9mile")", "\u00e9mile"}, {R"("caf\u00e9 \u2603")", "caf\u00e9 \u2603"},
      {R"("...dots")", "...dots"}, {R"(" lead and trail ")", " lead and trail "}, {R"("x=y,z:w")", "x=y,z:w"},
      {R"("{braces}[x]")", "{braces}[x]"},
  };
  for (const auto& [json, name] : names) {
    SCOPED_TRACE(json);
    const testing::ScratchDir scratch;
    const fs::path set = scratch.path / "set";
    make_pictures(set, {name});
    testing::write_text(set / "catalogue.json", std::string(R"([{"name": )") + json + R"(, "forms": ["regular"]}])");
    const fs::path out = scratch.path / "out";
    ASSERT_EQ(testing::import_set(set / "catalogue.json", set, out), "");
    for (const char* dir : {"large/regular", "large/shiny", "small/regular", "small/shiny"}) {
      EXPECT_TRUE(fs::is_regular_file(out / "sprites" / dir / name)) << "no " << dir << " text";
    }
    const std::vector<CatalogueEntry> read_back =
        parse_catalogue_text(testing::read_text(out / "catalogue.json"), out / "catalogue.json");
    ASSERT_EQ(read_back.size(), 1u);
    EXPECT_EQ(read_back[0].name, name);
    const auto refusal = refusal_of([&] { list_sprite_texts(out / "sprites", read_back); });
    EXPECT_FALSE(refusal) << "the build refuses the tree: " << refusal->file << ": " << refusal->what;
  }
}

TEST(WriteDataTree, AlternateFormsAreInAscendingByteOrder) {
  const testing::ScratchDir scratch;
  const fs::path set = scratch.path / "set";
  fs::create_directories(set);
  testing::write_text(set / "catalogue.json",
                      R"([{"name": "blob", "forms": ["regular", "zeta", "beta", "Beta", "\u00e9t\u00e9", "alpha", )"
                      R"("beta-2"]}])");
  make_pictures(set, {"blob", "blob-zeta", "blob-beta", "blob-Beta", "blob-\u00e9t\u00e9", "blob-alpha", "blob-beta-2"});
  const fs::path out = scratch.path / "out";
  ASSERT_EQ(testing::import_set(set / "catalogue.json", set, out), "");
  EXPECT_EQ(testing::read_text(out / "catalogue.json"),
            "[\n  {\n    \"name\": \"blob\",\n    \"forms\": [\n      \"regular\",\n      \"Beta\",\n      \"alpha\",\n"
            "      \"beta\",\n      \"beta-2\",\n      \"zeta\",\n      \"\u00e9t\u00e9\"\n    ]\n  }\n]");
  const std::vector<CatalogueEntry> read_back =
      parse_catalogue_text(testing::read_text(out / "catalogue.json"), out / "catalogue.json");
  EXPECT_EQ(list_sprite_texts(out / "sprites", read_back).size(), 4 * 7u);
}

}  // namespace
}  // namespace tintcast
