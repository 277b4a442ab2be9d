// What in an output directory the importer may replace: only its own earlier output. Each row
// puts something of the user's where an import would replace it, and the whole import is refused
// with the file named, --out left as it was and nothing written beside it.
#include "dataset/ownership.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/case_name.hpp"
#include "support/import_area.hpp"

namespace tintcast {
namespace {

namespace fs = std::filesystem;
using testing::ImportPaths;
using testing::RefusalCase;
using testing::write_text;

// The refusals of a sprites/ and of a catalogue.json that are not the importer's, after the path.
const std::string kNotOwnSprites =
    ": not written by sprite-import, so nothing is replaced: sprites/ is replaced only when it holds nothing but "
    "the sprite texts of the catalogue.json beside it; move it away or choose another --out";
const std::string kNotOwnCatalogue =
    ": not written by sprite-import, so it is not replaced: catalogue.json is replaced only when it is exactly "
    "what sprite-import writes; move it away or choose another --out";

void copy_earlier(const ImportPaths& p) { fs::copy(p.earlier, p.out, fs::copy_options::recursive); }

class OwnershipRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(OwnershipRefusal, NamesTheFileAndLeavesOutAsItWas) { testing::expect_refused(GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Output, OwnershipRefusal,
    ::testing::Values(
        RefusalCase{"out holds sprites of its own",
                    [](ImportPaths& p) {
                      fs::create_directories(p.out / "sprites" / "art");
                      write_text(p.out / "sprites" / "art" / "hero.txt", "work\n");
                    },
                    std::string("sprite-import: $out/sprites") + kNotOwnSprites},
        RefusalCase{"out holds a catalogue of its own",
                    [](ImportPaths& p) {
                      fs::create_directories(p.out);
                      write_text(p.out / "catalogue.json", "mine\n");
                    },
                    std::string("sprite-import: $out/catalogue.json") + kNotOwnCatalogue},
        RefusalCase{"out holds a generations table of its own",
                    [](ImportPaths& p) {
                      fs::create_directories(p.out);
                      write_text(p.out / "generations.json", "[]\n");
                    },
                    "sprite-import: $out/generations.json: not written by sprite-import, so it is not replaced: "
                    "generations.json is replaced only when it is exactly what sprite-import writes; put your "
                    "table beside the catalogue you import instead"},
        RefusalCase{"out is the set itself its catalogue as the user wrote it", [](ImportPaths& p) { p.out = p.set; },
                    std::string("sprite-import: $set/catalogue.json") + kNotOwnCatalogue},
        RefusalCase{"out is an import with a file added to sprites",
                    [](ImportPaths& p) {
                      copy_earlier(p);
                      write_text(p.out / "sprites" / "large" / "regular" / "notes.txt", "notes\n");
                    },
                    std::string("sprite-import: $out/sprites/large/regular/notes.txt") + kNotOwnSprites},
        RefusalCase{"out is an import with a directory added to sprites",
                    [](ImportPaths& p) {
                      copy_earlier(p);
                      fs::create_directory(p.out / "sprites" / "small" / "shiny" / "old");
                    },
                    std::string("sprite-import: $out/sprites/small/shiny/old") + kNotOwnSprites},
        RefusalCase{"out is an import whose sprites is a link",
                    [](ImportPaths& p) {
                      fs::create_directories(p.out);
                      fs::copy_file(p.earlier / "catalogue.json", p.out / "catalogue.json");
                      fs::create_directory_symlink(p.earlier / "sprites", p.out / "sprites");
                    },
                    std::string("sprite-import: $out/sprites") + kNotOwnSprites},
        RefusalCase{"out may not be searched",
                    [](ImportPaths& p) {
                      fs::permissions(p.out, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
                    },
                    "sprite-import: $out/catalogue.json: cannot read: Permission denied", true},
        RefusalCase{"out catalogue unreadable",
                    [](ImportPaths& p) { fs::permissions(p.out / "catalogue.json", fs::perms::none); },
                    "sprite-import: $out/catalogue.json: cannot open: Permission denied", true},
        RefusalCase{"out generations unreadable",
                    [](ImportPaths& p) { fs::permissions(p.out / "generations.json", fs::perms::none); },
                    "sprite-import: $out/generations.json: cannot open: Permission denied", true},
        RefusalCase{"out sprites unreadable",
                    [](ImportPaths& p) { fs::permissions(p.out / "sprites", fs::perms::none); },
                    "sprite-import: $out/sprites: cannot read the directory: Permission denied", true}),
    testing::ByCaseName());

}  // namespace
}  // namespace tintcast
