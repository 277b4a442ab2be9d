// The sprite store: find_file's contract on a small tree, and the compiled-in
// tree checked against the catalogue and the text format.
#include "sprite_store.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "catalogue.hpp"
#include "dataset/render.hpp"
#include "shared/sprite_path.hpp"
#include "shared/utf8.hpp"

namespace tintcast {
namespace {

// root: a, sub/{b, c}, sub/deep/b, other/b — files before subdirs, depth first.
constexpr SpriteFile kRootFiles[] = {{"a", "root a"}};
// Files and directories carry their whole path from the root, not just their last part.
constexpr SpriteFile kSubFiles[] = {{"sub/b", "sub b"}, {"sub/c", "sub c"}};
constexpr SpriteFile kDeepFiles[] = {{"sub/deep/b", "deep b"}};
// Child arrays are defined before the directories that refer to them, so the tree is built from
// the leaves up.
constexpr SpriteDir kSubSubdirs[] = {{"sub/deep", kDeepFiles, {}}};
// A third file called b, after sub/b and sub/deep/b: a lookup that compared only the last part of
// a path would return the wrong data.
constexpr SpriteFile kOtherFiles[] = {{"other/b", "other b"}};
constexpr SpriteDir kRootSubdirs[] = {{"sub", kSubFiles, kSubSubdirs}, {"other", kOtherFiles, {}}};
constexpr SpriteStore kTree{"", kRootFiles, kRootSubdirs};

// The rows that find nothing are near misses: a directory, the bare name b that three directories
// hold, a slash too many at either end, another letter case, an added extension.
TEST(FindFile, FindsFilesAtEveryDepthAndNothingElse) {
  struct Case {
    std::string_view path;
    const char* data;  // nullptr: nothing found
  } cases[] = {
      {"a", "root a"}, {"sub/b", "sub b"}, {"sub/c", "sub c"}, {"sub/deep/b", "deep b"}, {"other/b", "other b"},
      {"", nullptr},   {"sub", nullptr},   {"sub/deep", nullptr}, {"b", nullptr},         {"sub/b/", nullptr},
      {"/a", nullptr}, {"A", nullptr},     {"sub/B", nullptr},  {"a.txt", nullptr},
  };
  for (const auto& c : cases) {
    const SpriteFile* found = find_file(kTree, c.path);
    if (c.data == nullptr) {
      EXPECT_EQ(found, nullptr) << c.path;
    } else {
      // ASSERT, because the next two lines dereference the pointer.
      ASSERT_NE(found, nullptr) << c.path;
      EXPECT_EQ(found->path, c.path);
      EXPECT_EQ(found->data, c.data);
    }
  }
}

// Files are allowed only in the four leaves; the root and the size directories hold none. With
// 1329 texts in each leaf the store has 4 x 1329 = 5316.
TEST(BuiltinStore, LayoutIsSizeThenVariant) {
  const SpriteStore& store = builtin_sprite_store();
  EXPECT_EQ(store.path, "");
  EXPECT_TRUE(store.files.empty());
  // The loops below index two subdirectories, so a wrong count has to stop the test here; the same
  // goes for the count inside each size.
  ASSERT_EQ(store.subdirs.size(), 2u);
  const char* sizes[] = {"large", "small"};
  const char* variants[] = {"regular", "shiny"};
  for (std::size_t s = 0; s < 2; ++s) {
    const SpriteDir& size = store.subdirs[s];
    EXPECT_EQ(size.path, sizes[s]);
    EXPECT_TRUE(size.files.empty());
    ASSERT_EQ(size.subdirs.size(), 2u);
    for (std::size_t v = 0; v < 2; ++v) {
      EXPECT_EQ(size.subdirs[v].path, std::string(sizes[s]) + "/" + variants[v]);
      EXPECT_TRUE(size.subdirs[v].subdirs.empty());
      EXPECT_EQ(size.subdirs[v].files.size(), 1329u);
    }
  }
}

TEST(BuiltinStore, FindsTheDocumentedPaths) {
  const SpriteStore& store = builtin_sprite_store();
  const SpriteFile* pikachu = find_file(store, "small/regular/pikachu");
  ASSERT_NE(pikachu, nullptr);
  EXPECT_EQ(pikachu->path, "small/regular/pikachu");
  // Escape [0m resets the terminal's colours, so a text that ends with it does not tint what is
  // printed next.
  EXPECT_TRUE(pikachu->data.ends_with("\n\x1b[0m"));
  EXPECT_NE(find_file(store, "large/shiny/charizard-mega-x"), nullptr);
  EXPECT_NE(find_file(store, "small/regular/mr-mime-galar"), nullptr);
  // Each path differs in one respect from one that exists: letter case, size, extension, a missing
  // last part or a trailing slash.
  for (std::string_view missing : {"small/regular/Pikachu", "medium/regular/pikachu", "small/regular/pikachu.txt",
                                   "small/regular", "small", "", "small/regular/pikachu/"}) {
    EXPECT_EQ(find_file(store, missing), nullptr) << missing;
  }
}

// Every stem of the catalogue, in catalogue order.
std::vector<std::string> catalogue_stems() {
  // std::get throws if the result holds the other alternative, so a catalogue that does not parse
  // fails the calling test instead of giving an empty list.
  auto parsed = parse_catalogue();
  const auto& doc = std::get<0>(parsed)->root();
  std::vector<std::string> stems;
  for (std::string_view name : catalogue_names(doc)) {
    for (std::string_view form : forms_of(doc, name)) {
      // The stems are stored as std::string, so the returned list does not depend on the parsed
      // document, which ends with this function.
      stems.push_back(sprite_stem(name, form));
    }
  }
  return stems;
}

TEST(BuiltinStore, HoldsExactlyTheCatalogueStemsInEachLeaf) {
  auto stems = catalogue_stems();
  ASSERT_EQ(stems.size(), 1329u);
  std::set<std::string> unique(stems.begin(), stems.end());
  // No two forms may share a stem. Without this check the set comparison below would hide a
  // duplicate, since a set keeps one copy.
  EXPECT_EQ(unique.size(), stems.size());
  for (const SpriteDir& size : builtin_sprite_store().subdirs) {
    for (const SpriteDir& leaf : size.subdirs) {
      std::set<std::string> held;
      for (const SpriteFile& file : leaf.files) {
        // Guards the substr below, which relies on the leaf's path and a slash coming first.
        ASSERT_TRUE(file.path.starts_with(std::string(leaf.path) + "/")) << file.path;
        // Cuts off the directory and its slash: for small/regular, 13 characters, the stem of
        // small/regular/pikachu starts at 14.
        held.insert(std::string(file.path.substr(leaf.path.size() + 1)));
      }
      // Set equality catches missing and surplus texts alike. A repeated file would vanish in the
      // set, but the count of 1329 in the layout test rules that out.
      EXPECT_EQ(held, unique) << leaf.path;
      // Being in the tree is not enough: each text must also be reachable through find_file.
      for (const std::string& stem : stems) {
        EXPECT_NE(find_file(builtin_sprite_store(), std::string(leaf.path) + "/" + stem), nullptr) << stem;
      }
    }
  }
}

TEST(BuiltinStore, EveryTextIsWellFormedAndBothSizesDrawOneGrid) {
  std::size_t checked = 0;
  for (const std::string& stem : catalogue_stems()) {
    for (bool shiny : {false, true}) {
      const std::string_view variant = sprite_variant(shiny);
      const SpriteFile* large = find_file(builtin_sprite_store(), sprite_path(sprite_size(true), variant, stem));
      const SpriteFile* small = find_file(builtin_sprite_store(), sprite_path(sprite_size(false), variant, stem));
      ASSERT_TRUE(large && small) << stem;
      for (const SpriteFile* file : {large, small}) {
        EXPECT_TRUE(is_valid_utf8(file->data)) << file->path;
        EXPECT_TRUE(file->data.ends_with("\n\x1b[0m")) << file->path;
      }
      // Large texts set no 24-bit background colour, and small texts contain no full block.
      EXPECT_EQ(large->data.find("\x1b[48;2;"), std::string_view::npos) << large->path;
      EXPECT_EQ(small->data.find("\xe2\x96\x88"), std::string_view::npos) << small->path;  // full block
      auto large_grid = decode_sprite_text(large->data, SpriteSize::large);
      auto small_grid = decode_sprite_text(small->data, SpriteSize::small);
      ASSERT_TRUE(large_grid) << large->path;
      ASSERT_TRUE(small_grid) << small->path;
      // Blank rows at the bottom are dropped from both grids first, so the two sizes may differ in
      // how many they have.
      EXPECT_TRUE(without_blank_bottom(*large_grid) == without_blank_bottom(*small_grid)) << stem << " " << variant;
      // The texts are exactly what the renderer makes of that grid.
      EXPECT_EQ(render_large(*large_grid), large->data) << large->path;
      // The small text is rendered from the large text's grid, so both must come from one picture,
      // byte for byte.
      EXPECT_EQ(render_small(*large_grid), small->data) << small->path;
      ++checked;
    }
  }
  // 1329 stems in two variants make 2658 pairs. The count keeps the test from passing on a short
  // or empty catalogue, where the loop would check too little.
  EXPECT_EQ(checked, 2u * 1329u);
}

}  // namespace
}  // namespace tintcast
