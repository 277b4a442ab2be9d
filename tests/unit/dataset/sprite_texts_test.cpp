// The sprite tree the build holds against the catalogue: each form's four texts and nothing else,
// plain files and directories only. Each refusal names the file (or, for a name that is not
// text, its directory), says what is wrong and what to do; an intact tree lists every text.
#include "dataset/sprite_texts.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "support/refusal.hpp"

namespace tintcast {
namespace {

namespace fs = std::filesystem;

// The catalogue of the tree the fixture makes: a form beside the regular one, and a second entry.
const std::vector<CatalogueEntry> kEntries = {{"blob", {"regular", "tall"}}, {"dot", {"regular"}}};

const char kImportAgain[] = "import the set again with sprite-import";
const std::string kRemove = std::string("; remove it, or ") + kImportAgain;
const std::string kLink =
    "a symbolic link, which the build does not follow: the sprite tree is plain directories and files as "
    "sprite-import writes them, so that nothing from outside the data directory is compiled in; " +
    std::string(kImportAgain);
const std::string kMissingDirectory = "missing: a data directory holds sprites/large/ and sprites/small/, each with "
                                      "regular/ and shiny/; " + std::string(kImportAgain);
const std::string kNotADirectory = "not a directory: a data directory holds sprites/large/ and sprites/small/, each "
                                   "with regular/ and shiny/; " + std::string(kImportAgain);
const std::string kNoForm = "not the sprite text of any form in catalogue.json" + kRemove;

// Writes a one-line text: the tree's check does not read the texts.
void write(const fs::path& file) { std::ofstream(file) << "text\n"; }

// A scratch directory holding, as sprite-import writes it, the sprite tree of kEntries under
// `data/`, and `outside/`, a copy of one variant that lies outside that data directory.
class SpriteTree : public ::testing::Test {
 protected:
  SpriteTree() {
    std::string pattern = (fs::temp_directory_path() / "sprite-tree-XXXXXX").string();
    scratch_ = ::mkdtemp(pattern.data());
    for (const char* variant : {"large/regular", "large/shiny", "small/regular", "small/shiny"}) {
      fs::create_directories(sprites() / variant);
      for (const char* stem : {"blob", "blob-tall", "dot"}) write(sprites() / variant / stem);
    }
    fs::copy(sprites() / "small/shiny", outside());
  }
  ~SpriteTree() override { fs::remove_all(scratch_); }

  fs::path sprites() const { return scratch_ / "data/sprites"; }
  fs::path outside() const { return scratch_ / "outside"; }

 private:
  fs::path scratch_;
};

TEST_F(SpriteTree, ListsEveryTextSizeBySizeAndVariantByVariantInByteOrder) {
  std::vector<std::string> paths;
  for (const SpriteText& text : list_sprite_texts(sprites(), kEntries)) {
    EXPECT_EQ(text.file, sprites() / text.path);
    paths.push_back(text.path);
  }
  const std::vector<std::string> expected = {
      "large/regular/blob", "large/regular/blob-tall", "large/regular/dot", "large/shiny/blob",
      "large/shiny/blob-tall", "large/shiny/dot", "small/regular/blob", "small/regular/blob-tall",
      "small/regular/dot", "small/shiny/blob", "small/shiny/blob-tall", "small/shiny/dot"};
  EXPECT_EQ(paths, expected);
}

struct Damage {
  const char* name;
  // Changes the intact tree under `sprites`; `outside` is a variant's copy beyond the data directory.
  std::function<void(const fs::path& sprites, const fs::path& outside)> apply;
  std::string file;  // the file the refusal names, under sprites/ ("" for sprites/ itself)
  std::string what;
};

class SpriteTreeRefusal : public SpriteTree, public ::testing::WithParamInterface<Damage> {};

TEST_P(SpriteTreeRefusal, NamesTheFileWhatIsWrongAndWhatToDo) {
  const Damage& damage = GetParam();
  damage.apply(sprites(), outside());
  const auto error = refusal_of([&] { list_sprite_texts(sprites(), kEntries); });
  ASSERT_TRUE(error);
  EXPECT_EQ(error->file, (damage.file.empty() ? sprites() : sprites() / damage.file).string());
  EXPECT_EQ(error->what, damage.what);
}

const Damage kDamages[] = {
    {"AFormHasNoLargeText", [](const fs::path& s, const fs::path&) { fs::remove(s / "large/regular/dot"); },
     "large/regular/dot",
     "missing, but entry 2 (\"dot\") has the form \"regular\": every form has a large and a small text, regular and "
     "shiny; " + std::string(kImportAgain)},
    {"AnAlternateFormHasNoSmallShinyText",
     [](const fs::path& s, const fs::path&) { fs::remove(s / "small/shiny/blob-tall"); }, "small/shiny/blob-tall",
     "missing, but entry 1 (\"blob\") has the form \"tall\": every form has a large and a small text, regular and "
     "shiny; " + std::string(kImportAgain)},
    {"AVariantIsEmpty",
     [](const fs::path& s, const fs::path&) {
       fs::remove_all(s / "large/shiny");
       fs::create_directory(s / "large/shiny");
     },
     "large/shiny/blob",
     "missing, but entry 1 (\"blob\") has the form \"regular\": every form has a large and a small text, regular and "
     "shiny; " + std::string(kImportAgain)},
    {"ATextIsOfNoFormInTheCatalogue",
     [](const fs::path& s, const fs::path&) { write(s / "large/regular/zzz"); }, "large/regular/zzz",
     kNoForm},
    {"AStrayTextIsNamedBeforeAMissingOne",
     [](const fs::path& s, const fs::path&) { fs::rename(s / "small/regular/dot", s / "small/regular/dott"); },
     "small/regular/dott", kNoForm},
    {"AHiddenFileIsOfNoForm", [](const fs::path& s, const fs::path&) { write(s / "large/shiny/.notes"); },
     "large/shiny/.notes", kNoForm},
    {"ATextLiesDirectlyUnderASize", [](const fs::path& s, const fs::path&) { write(s / "large/dot"); },
     "large/dot",
     "not part of the sprite tree: sprites/large/ holds the directories regular/ and shiny/ and nothing else" +
         kRemove},
    {"AFileLiesBesideTheSizes", [](const fs::path& s, const fs::path&) { write(s / "notes"); }, "notes",
     "not part of the sprite tree: sprites/ holds the directories large/ and small/ and nothing else" + kRemove},
    {"AThirdSizeStandsBesideTheTwo",
     [](const fs::path& s, const fs::path&) { fs::copy(s / "small", s / "medium", fs::copy_options::recursive); },
     "medium",
     "not part of the sprite tree: sprites/ holds the directories large/ and small/ and nothing else" + kRemove},
    {"ADirectoryNestsInAVariant",
     [](const fs::path& s, const fs::path&) {
       fs::create_directory(s / "large/regular/sub");
       write(s / "large/regular/sub/dot");
     },
     "large/regular/sub", "a directory: sprites/large/regular/ holds sprite texts and nothing else" + kRemove},
    {"ATextIsAFifo",
     [](const fs::path& s, const fs::path&) {
       fs::remove(s / "small/regular/blob");
       ASSERT_EQ(::mkfifo((s / "small/regular/blob").c_str(), 0600), 0);
     },
     "small/regular/blob", "not a regular file: sprites/small/regular/ holds sprite texts and nothing else" + kRemove},
    {"AFileNameHoldsALineFeed", [](const fs::path& s, const fs::path&) { write(s / "large/regular/a\nb"); },
     "large/regular", "holds \"a\\u000ab\": " + kNoForm},
    {"AFileNameHoldsAnEscapeSequence",
     [](const fs::path& s, const fs::path&) { write(s / "large/regular/\x1b]0;title\x07"); },
     "large/regular", "holds \"\\u001b]0;title\\u0007\": " + kNoForm},
    {"AFileNameHoldsAC1ControlCharacter",
     [](const fs::path& s, const fs::path&) { write(s / "small/shiny/\xc2\x9b" "2J"); }, "small/shiny",
     "holds \"\\xc2\\x9b2J\": " + kNoForm},
    {"AFileNameIsNotUtf8", [](const fs::path& s, const fs::path&) { write(s / "small/shiny/dot\xff"); },
     "small/shiny", "holds \"dot\\xff\": " + kNoForm},
    {"AVariantIsALinkOutsideTheDataDirectory",
     [](const fs::path& s, const fs::path& outside) {
       fs::remove_all(s / "small/shiny");
       fs::create_directory_symlink(outside, s / "small/shiny");
     },
     "small/shiny", kLink},
    {"ATextIsALinkOutsideTheDataDirectory",
     [](const fs::path& s, const fs::path& outside) {
       fs::remove(s / "small/shiny/dot");
       fs::create_symlink(outside / "dot", s / "small/shiny/dot");
     },
     "small/shiny/dot", kLink},
    {"ATextIsALinkToAnotherText",
     [](const fs::path& s, const fs::path&) {
       fs::remove(s / "large/shiny/dot");
       fs::create_symlink("../regular/dot", s / "large/shiny/dot");
     },
     "large/shiny/dot", kLink},
    {"ALinkNamedAsNoFormIsALinkFirst",
     [](const fs::path& s, const fs::path&) { fs::create_symlink("/etc/passwd", s / "large/shiny/passwd"); },
     "large/shiny/passwd", kLink},
    {"TheSpritesDirectoryIsALink",
     [](const fs::path& s, const fs::path&) {
       fs::rename(s, s.parent_path() / "elsewhere");
       fs::create_directory_symlink("elsewhere", s);
     },
     "", kLink},
    {"TheSpritesDirectoryIsMissing", [](const fs::path& s, const fs::path&) { fs::remove_all(s); }, "",
     kMissingDirectory},
    {"AVariantIsMissing", [](const fs::path& s, const fs::path&) { fs::remove_all(s / "small/shiny"); },
     "small/shiny", kMissingDirectory},
    {"ASizeIsAFile",
     [](const fs::path& s, const fs::path&) {
       fs::remove_all(s / "small");
       write(s / "small");
     },
     "small", kNotADirectory},
};

INSTANTIATE_TEST_SUITE_P(Damages, SpriteTreeRefusal, ::testing::ValuesIn(kDamages),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

}  // namespace
}  // namespace tintcast
