// The output transaction: a failed import leaves --out as it was, and the staging directories
// that killed runs left in --out are swept by the next run while the user's are kept.
#include "sprite-import/transaction.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>

#include <filesystem>
#include <string>

#include "dataset/swap_journal.hpp"
#include "support/case_name.hpp"
#include "support/import_area.hpp"

namespace tintcast {
namespace {

namespace fs = std::filesystem;
using testing::ImportPaths;
using testing::RefusalCase;
using testing::write_text;

// A staging directory bearing the mark, with a whole journal naming `sprites` (by its device and
// inode), as no run of the importer leaves one: forged, or another program's.
void forge_journal(const fs::path& dir, const fs::path& sprites) {
  fs::create_directories(dir);
  write_text(dir / "sprite-import.lock", "staging directory of a sprite-import run; removed when the run ends\n");
  struct stat status {};
  ASSERT_EQ(::lstat(sprites.c_str(), &status), 0);
  write_text(dir / "swap-journal", swap_journal_text({static_cast<std::uint64_t>(status.st_dev),
                                                       static_cast<std::uint64_t>(status.st_ino)}));
}

// What a forged journal is refused with, after the journal and the file it would replace.
const std::string kForged =
    ", which is not written by sprite-import, so nothing was changed; no run of sprite-import leaves such a "
    "journal: remove $out/.sprite-import-forged and import again";

class OutputRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(OutputRefusal, NamesTheFileAndLeavesOutAsItWas) { testing::expect_refused(GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Output, OutputRefusal,
    ::testing::Values(
        RefusalCase{"out is a file", [](ImportPaths& p) { write_text(p.out, "file\n"); },
                    "sprite-import: $out: is not a directory"},
        // The directories the run made for --out go again.
        RefusalCase{"a failed run into new directories",
                    [](ImportPaths& p) {
                      p.out = p.area / "new" / "a" / "b";
                      fs::remove(p.set / "shiny" / "dot.png");
                    },
                    "sprite-import: $set/shiny/dot.png: missing picture for the sprite stem \"dot\""},
        RefusalCase{"a failed run into an earlier import",
                    [](ImportPaths& p) {
                      fs::copy(p.earlier, p.out, fs::copy_options::recursive);
                      fs::remove(p.set / "shiny" / "dot.png");
                    },
                    "sprite-import: $set/shiny/dot.png: missing picture for the sprite stem \"dot\""},
        RefusalCase{"out may not be read", [](ImportPaths& p) { fs::permissions(p.out, fs::perms::none); },
                    "sprite-import: $out: cannot open the directory: Permission denied", true},
        // What finishing a journal's swap would replace is held to the rule a fresh import is.
        RefusalCase{"a forged journal would rename a catalogue over the users own",
                    [](ImportPaths& p) {
                      fs::copy(p.earlier, p.out, fs::copy_options::recursive);
                      write_text(p.out / "catalogue.json", R"([{"name":"mine","forms":["regular"]}])");
                      forge_journal(p.out / ".sprite-import-forged", p.out / "sprites");
                      write_text(p.out / ".sprite-import-forged" / "catalogue.json",
                                 testing::read_text(p.earlier / "catalogue.json"));
                    },
                    "sprite-import: $out/.sprite-import-forged/swap-journal: this swap journal would replace "
                    "$out/catalogue.json" + kForged},
        RefusalCase{"a forged journal would rename a generations table over the users own",
                    [](ImportPaths& p) {
                      fs::copy(p.earlier, p.out, fs::copy_options::recursive);
                      write_text(p.out / "generations.json", "[]\n");
                      forge_journal(p.out / ".sprite-import-forged", p.out / "sprites");
                      write_text(p.out / ".sprite-import-forged" / "generations.json",
                                 testing::read_text(p.earlier / "generations.json"));
                    },
                    "sprite-import: $out/.sprite-import-forged/swap-journal: this swap journal would replace "
                    "$out/generations.json" + kForged},
        RefusalCase{"a forged journal would move the users sprites aside",
                    [](ImportPaths& p) {
                      fs::copy(p.earlier, p.out, fs::copy_options::recursive);
                      write_text(p.out / "sprites" / "large" / "notes.txt", "mine\n");
                      fs::create_directories(p.out / ".sprite-import-forged");
                      fs::copy(p.earlier / "sprites", p.out / ".sprite-import-forged" / "sprites",
                               fs::copy_options::recursive);
                      forge_journal(p.out / ".sprite-import-forged", p.out / ".sprite-import-forged" / "sprites");
                    },
                    "sprite-import: $out/.sprite-import-forged/swap-journal: this swap journal would replace "
                    "$out/sprites/large/notes.txt" + kForged}),
    testing::ByCaseName());

// A directory in --out named as a staging directory is, as a run killed at some moment leaves it
// (made by hand, the mark in the importer's own words), or as the user's own; and whether the
// next import into --out removes it.
struct LeftoverCase {
  const char* name;
  void (*make)(const fs::path& dir);
  bool swept;
};

void PrintTo(const LeftoverCase& c, std::ostream* out) { *out << c.name; }

constexpr const char* kMark = "staging directory of a sprite-import run; removed when the run ends\n";

void marked(const fs::path& dir) {
  fs::create_directories(dir);
  write_text(dir / "sprite-import.lock", kMark);
}

class Leftover : public ::testing::TestWithParam<LeftoverCase> {};

TEST_P(Leftover, IsSweptOnlyWhenAKilledRunLeftIt) {
  const testing::ScratchDir scratch;
  const fs::path out = scratch.path / "out";
  ASSERT_EQ(testing::import_set(testing::own_sprites() / "catalogue.json", testing::own_sprites(), out), "");
  const fs::path dir = out / ".sprite-import-leftov";
  GetParam().make(dir);
  ASSERT_EQ(testing::import_set(testing::own_sprites() / "catalogue.json", testing::own_sprites(), out), "");
  EXPECT_EQ(!fs::exists(fs::symlink_status(dir)), GetParam().swept);
}

INSTANTIATE_TEST_SUITE_P(
    Kills, Leftover,
    ::testing::Values(
        LeftoverCase{"killed before the mark was made", [](const fs::path& dir) { fs::create_directory(dir); },
                     true},
        LeftoverCase{"killed before the mark was written",
                     [](const fs::path& dir) {
                       fs::create_directory(dir);
                       write_text(dir / "sprite-import.lock", "");
                     },
                     true},
        LeftoverCase{"killed while writing the mark",
                     [](const fs::path& dir) {
                       fs::create_directory(dir);
                       write_text(dir / "sprite-import.lock", "staging dir");
                     },
                     true},
        LeftoverCase{"killed while removing the old tree",
                     [](const fs::path& dir) {
                       marked(dir);
                       fs::create_directories(dir / "sprites" / "large" / "regular");
                       write_text(dir / "sprites" / "large" / "regular" / "old", "x\n");
                     },
                     true},
        LeftoverCase{"killed with only the mark left", marked, true},
        LeftoverCase{"killed once the swap was done before its marker went",
                     [](const fs::path& dir) {
                       marked(dir);
                       fs::create_directories(dir / "sprites" / "small");
                       write_text(dir / "swapping", "");
                     },
                     true},
        // Killed before its swap began: the journal is not whole.
        LeftoverCase{"killed while writing the swap journal",
                     [](const fs::path& dir) {
                       marked(dir);
                       fs::create_directories(dir / "sprites" / "small");
                       const std::string journal = swap_journal_text({1, 2});
                       write_text(dir / kSwapJournalFile, journal.substr(0, journal.size() / 2));
                     },
                     true},
        // An importer from before the swap journal, killed inside its swap: the directory may hold
        // the only copy of the old tree.
        LeftoverCase{"killed inside the swap of an importer before the journal",
                     [](const fs::path& dir) {
                       marked(dir);
                       write_text(dir / "swapping", "");
                       write_text(dir / "catalogue.json", "");
                     },
                     false},
        LeftoverCase{"a directory of the users without the mark",
                     [](const fs::path& dir) {
                       fs::create_directory(dir);
                       write_text(dir / "file", "mine\n");
                     },
                     false},
        LeftoverCase{"the beginning of the mark beside other files",
                     [](const fs::path& dir) {
                       fs::create_directory(dir);
                       write_text(dir / "sprite-import.lock", "staging");
                       write_text(dir / "file", "mine\n");
                     },
                     false},
        LeftoverCase{"another text in the mark file",
                     [](const fs::path& dir) {
                       fs::create_directory(dir);
                       write_text(dir / "sprite-import.lock", "mine\n");
                     },
                     false}),
    testing::ByCaseName());

}  // namespace
}  // namespace tintcast
