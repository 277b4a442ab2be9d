// Reading an import's sources: what the importer refuses in a user's catalogue, generation table
// and pictures, each row through a whole import with --out left as it was and nothing written
// beside it. The name rules and the JSON reading have tables of their own (names_test,
// json_io_test); one row each takes a bad name and a catalogue text tintcast would not read
// through the whole import.
#include "sprite-import/sources.hpp"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "support/case_name.hpp"
#include "support/import_area.hpp"

namespace tintcast {
namespace {

namespace fs = std::filesystem;
using testing::ImportPaths;
using testing::RefusalCase;
using testing::write_text;

void make_fifo(const fs::path& path) {
  fs::remove(path);
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << path;
}

void replace_picture(const fs::path& picture, const char* fixture) {
  fs::copy_file(testing::png_fixture(fixture), picture, fs::copy_options::overwrite_existing);
}

// A user's generations file is read from beside the catalogue and written to --out as the
// importer writes a table; without one, the set is one generation "1" of every entry.
TEST(ReadUserCatalogue, TakesTheGenerationsFileBesideTheCatalogue) {
  const testing::ScratchDir scratch;
  const fs::path set = scratch.path / "set";
  testing::copy_own_sprites(set);
  const std::string table = R"([{"key": "1", "first": 1, "last": 1, "label": "one"}, {"key": "b_2", "first": 2,)"
                            R"( "last": 2}])";
  write_text(set / "generations.json", table);
  const ImportSource source = read_user_catalogue(set / "catalogue.json", set);
  EXPECT_EQ(source.generations_file, set / "generations.json");
  const Generations want = parse_generations(table, set / "generations.json");
  EXPECT_EQ(source.generations, want);
  ASSERT_EQ(testing::import_set(set / "catalogue.json", set, scratch.path / "out"), "");
  EXPECT_EQ(testing::read_text(scratch.path / "out" / "generations.json"), generations_json(want));

  fs::remove(set / "generations.json");
  const ImportSource without = read_user_catalogue(set / "catalogue.json", set);
  EXPECT_EQ(without.generations, single_generation(2));
  EXPECT_EQ(without.generations_file, set / "catalogue.json");
}

class SourceRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(SourceRefusal, NamesTheFileAndLeavesOutAsItWas) { testing::expect_refused(GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Sources, SourceRefusal,
    ::testing::Values(
        RefusalCase{"name holds an escape character",
                    [](ImportPaths& p) {
                      write_text(p.set / "catalogue.json", R"([{"name": "a\u001b[31m", "forms": ["regular"]}])");
                    },
                    "sprite-import: $set/catalogue.json: entry 1: the name holds a control character"},
        RefusalCase{"catalogue ends with a NUL and more",
                    [](ImportPaths& p) {
                      using namespace std::string_literals;
                      write_text(p.set / "catalogue.json", R"([{"name": "blob", "forms": ["regular", "tall"]}, )"
                                                           R"({"name": "dot", "forms": ["regular"]}])"
                                                           "\0anything"s);
                    },
                    "sprite-import: $set/catalogue.json: byte 87: a NUL byte after the document; nothing but white "
                    "space may follow it"},
        RefusalCase{"catalogue is a FIFO", [](ImportPaths& p) { make_fifo(p.set / "catalogue.json"); },
                    "sprite-import: $set/catalogue.json: not a regular file: it is a FIFO"},
        RefusalCase{"generations label holds a lone surrogate",
                    [](ImportPaths& p) {
                      write_text(p.set / "generations.json",
                                 R"([{"key": "1", "first": 1, "last": 2, "label": "x\udc80y"}])");
                    },
                    "sprite-import: $set/generations.json: generation \"1\": the label is not UTF-8 text: it "
                    "holds a \\u escape of a lone surrogate"},
        RefusalCase{"generations row repeats a member",
                    [](ImportPaths& p) {
                      write_text(p.set / "generations.json", R"([{"key": "1", "first": 1, "first": 2, "last": 2}])");
                    },
                    "sprite-import: $set/generations.json: generation 1: the member \"first\" is given twice"},
        RefusalCase{"generations file is a FIFO", [](ImportPaths& p) { make_fifo(p.set / "generations.json"); },
                    "sprite-import: $set/generations.json: not a regular file: it is a FIFO"},
        RefusalCase{"picture is a FIFO", [](ImportPaths& p) { make_fifo(p.set / "shiny" / "dot.png"); },
                    "sprite-import: $set/shiny/dot.png: not a regular file: it is a FIFO"},
        RefusalCase{"picture is a link to dev zero",
                    [](ImportPaths& p) {
                      fs::remove(p.set / "regular" / "blob.png");
                      fs::create_symlink("/dev/zero", p.set / "regular" / "blob.png");
                    },
                    "sprite-import: $set/regular/blob.png: not a regular file: it is a character device"},
        RefusalCase{"picture claims a 2 GB text chunk",
                    [](ImportPaths& p) { replace_picture(p.set / "regular" / "blob.png", "text_claims_2gb.png"); },
                    "sprite-import: $set/regular/blob.png: truncated PNG: the file ends before the picture is "
                    "complete"},
        RefusalCase{"palette index beyond PLTE",
                    [](ImportPaths& p) {
                      replace_picture(p.set / "regular" / "dot.png", "palette8_index_beyond_plte.png");
                    },
                    "sprite-import: $set/regular/dot.png: damaged PNG: the palette index 5 lies beyond the 1 "
                    "colours of PLTE"},
        RefusalCase{"picture is not a PNG",
                    [](ImportPaths& p) { replace_picture(p.set / "regular" / "blob.png", "not_a_png.png"); },
                    "sprite-import: $set/regular/blob.png: not a PNG file: it does not start with the PNG "
                    "signature"},
        RefusalCase{"picture wider than a sprite",
                    [](ImportPaths& p) { replace_picture(p.set / "regular" / "blob.png", "wider_than_a_sprite.png"); },
                    "sprite-import: $set/regular/blob.png: picture too large: 300x2 pixels once cropped to its "
                    "opaque pixels; the limit is 256x256"},
        RefusalCase{"name holds a slash",
                    [](ImportPaths& p) {
                      write_text(p.set / "catalogue.json", R"([{"name": "bl/ob", "forms": ["regular"]}])");
                    },
                    "sprite-import: $set/catalogue.json: entry 1: the name holds \"/\""},
        RefusalCase{"picture missing", [](ImportPaths& p) { fs::remove(p.set / "shiny" / "dot.png"); },
                    "sprite-import: $set/shiny/dot.png: missing picture for the sprite stem \"dot\""},
        RefusalCase{"pictures directory unreadable",
                    [](ImportPaths& p) { fs::permissions(p.set / "regular", fs::perms::none); },
                    "sprite-import: $set/regular/blob.png: cannot read: Permission denied", true},
        RefusalCase{"catalogue unreadable",
                    [](ImportPaths& p) { fs::permissions(p.set / "catalogue.json", fs::perms::none); },
                    "sprite-import: $set/catalogue.json: cannot open: Permission denied", true}),
    testing::ByCaseName());

}  // namespace
}  // namespace tintcast
