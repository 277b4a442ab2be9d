// What the embedding step refuses in a data directory edited after its import, as one table over
// its checks: each row damages a copy of an imported set and names the file and the message. Names
// are held to the importer's rules and each sprite text to the grammar the renderer writes, so
// that no data directory can make tintcast send a terminal any other escape sequence; the sprite
// tree to the catalogue, the catalogue's text to tintcast's reading of it and a swap journal to
// what the importer makes of it (their own tables are sprite_texts_test, json_io_test and
// swap_journal_test; a row of each here shows embed holds to them). The untouched import passes,
// laid out as the generated sources lay it out.
#include "embed/checks.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <numeric>
#include <string>

#include "dataset/data_error.hpp"
#include "dataset/swap_journal.hpp"
#include "support/case_name.hpp"
#include "support/import_area.hpp"

namespace tintcast::embed {
namespace {

namespace fs = std::filesystem;
using testing::read_text;
using testing::write_text;

// The fixture set (blob with the form "tall", and dot), imported by the first test that asks and
// removed when the test binary ends.
const fs::path& imported_set() {
  static const testing::ScratchDir scratch;
  static const fs::path path = [] {
    const fs::path out = scratch.path / "imported";
    EXPECT_EQ(testing::import_set(testing::own_sprites() / "catalogue.json", testing::own_sprites(), out), "");
    return out;
  }();
  return path;
}

// A catalogue of the fixture's entries with the first name replaced by JSON text.
void first_name(const fs::path& data, const std::string& json) {
  write_text(data / "catalogue.json", "[\n  {\n    \"name\": " + json +
                                          ",\n    \"forms\": [\n      \"regular\",\n      \"tall\"\n    ]\n  },\n  {\n"
                                          "    \"name\": \"dot\",\n    \"forms\": [\n      \"regular\"\n    ]\n  }\n]");
}

const char kText[] = "sprites/large/regular/dot";
const std::string kNotLarge =
    "not a large sprite text as sprite-import writes it: only its colour sequences, its reset, half blocks, spaces "
    "and line feeds stand in one";
const std::string kLinkedFile =
    "a symbolic link, which the build does not follow: catalogue.json and generations.json are plain files as "
    "sprite-import writes them, so that nothing from outside the data directory is compiled in; put the file itself "
    "there, or import the set again with sprite-import";

// One row: how the copy at `data` is damaged (`outside` is a directory beside it), the file the
// refusal names, relative to the data directory ("" for the directory itself), and its message.
struct RefusalCase {
  const char* name;
  void (*damage)(const fs::path& data, const fs::path& outside);
  const char* file;
  std::string what;
};

void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

class EmbedRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(EmbedRefusal, NamesTheFileAndWhatIsWrong) {
  const testing::ScratchDir scratch;
  const fs::path data = scratch.path / "data";
  const fs::path outside = scratch.path / "outside";
  fs::copy(imported_set(), data, fs::copy_options::recursive);
  fs::create_directory(outside);
  GetParam().damage(data, outside);
  try {
    check_data_set(data);
    ADD_FAILURE() << "not refused";
  } catch (const DataError& error) {
    const std::string file = GetParam().file;
    EXPECT_EQ(error.file, (file.empty() ? data : data / file).string());
    EXPECT_EQ(error.what, GetParam().what);
  }
}

INSTANTIATE_TEST_SUITE_P(
    DataDirectory, EmbedRefusal,
    ::testing::Values(
        RefusalCase{"a name holds an escape sequence",
                    [](const fs::path& data, const fs::path&) { first_name(data, R"("a\u001b]0;title\u0007")"); },
                    "catalogue.json", "entry 1: the name holds a control character"},
        RefusalCase{"a name holds a C1 control character",
                    [](const fs::path& data, const fs::path&) { first_name(data, R"("a\u009b2J")"); },
                    "catalogue.json", "entry 1: the name holds a control character"},
        RefusalCase{"a name holds a slash", [](const fs::path& data, const fs::path&) { first_name(data, R"("a/b")"); },
                    "catalogue.json", "entry 1: the name holds \"/\""},
        RefusalCase{"a name repeats another",
                    [](const fs::path& data, const fs::path&) { first_name(data, R"("dot")"); }, "catalogue.json",
                    "entry 2 (\"dot\"): the name is already that of entry 1"},
        RefusalCase{"a name is not UTF-8",
                    [](const fs::path& data, const fs::path&) { first_name(data, R"("\udc80")"); }, "catalogue.json",
                    "entry 1: the name is not UTF-8 text: it holds a \\u escape of a lone surrogate"},
        RefusalCase{"the catalogue starts with a byte order mark",
                    [](const fs::path& data, const fs::path&) {
                      write_text(data / "catalogue.json", "\xef\xbb\xbf" + read_text(data / "catalogue.json"));
                    },
                    "catalogue.json",
                    "byte 0: a UTF-8 byte order mark, which tintcast does not read; save the file without one"},
        RefusalCase{"a label holds a C1 control character",
                    [](const fs::path& data, const fs::path&) {
                      write_text(data / "generations.json", R"([{"key": "1", "first": 1, "last": 2, "label": "x\u0085"}])");
                    },
                    "generations.json", "generation \"1\": the label holds a control character"},
        RefusalCase{"a text changes the terminal title",
                    [](const fs::path& data, const fs::path&) {
                      write_text(data / kText, read_text(data / kText) + "\033]0;pwned\007");
                    },
                    kText, kNotLarge},
        RefusalCase{"a text clears the screen",
                    [](const fs::path& data, const fs::path&) {
                      write_text(data / kText, "\033[2J" + read_text(data / kText));
                    },
                    kText, kNotLarge},
        RefusalCase{"a text is cut inside a sequence",
                    [](const fs::path& data, const fs::path&) {
                      write_text(data / kText, read_text(data / kText).substr(0, 7));
                    },
                    kText, kNotLarge},
        RefusalCase{"a small text is not UTF-8",
                    [](const fs::path& data, const fs::path&) {
                      write_text(data / "sprites/small/shiny/blob", "x\377");
                    },
                    "sprites/small/shiny/blob", "not UTF-8 text: the byte at 1 starts no character"},
        RefusalCase{"a large text is the small one",
                    [](const fs::path& data, const fs::path&) {
                      write_text(data / kText, read_text(data / "sprites/small/regular/dot"));
                    },
                    kText, kNotLarge},
        RefusalCase{"a file beside the sizes",
                    [](const fs::path& data, const fs::path&) { write_text(data / "sprites/notes", "notes\n"); },
                    "sprites/notes",
                    "not part of the sprite tree: sprites/ holds the directories large/ and small/ and nothing else; "
                    "remove it, or import the set again with sprite-import"},
        RefusalCase{"a form has no text",
                    [](const fs::path& data, const fs::path&) { fs::remove(data / "sprites/small/shiny/blob-tall"); },
                    "sprites/small/shiny/blob-tall",
                    "missing, but entry 1 (\"blob\") has the form \"tall\": every form has a large and a small text, "
                    "regular and shiny; import the set again with sprite-import"},
        RefusalCase{"a text is a link to a file outside",
                    [](const fs::path& data, const fs::path& outside) {
                      fs::copy(data / kText, outside / "dot");
                      fs::remove(data / kText);
                      fs::create_symlink(outside / "dot", data / kText);
                    },
                    kText,
                    "a symbolic link, which the build does not follow: the sprite tree is plain directories and files "
                    "as sprite-import writes them, so that nothing from outside the data directory is compiled in; "
                    "import the set again with sprite-import"},
        RefusalCase{"the generation table is a link to a file outside",
                    [](const fs::path& data, const fs::path& outside) {
                      write_text(outside / "generations.json", R"([{"key": "1", "first": 1, "last": 2}])");
                      fs::remove(data / "generations.json");
                      fs::create_symlink(outside / "generations.json", data / "generations.json");
                    },
                    "generations.json", kLinkedFile},
        RefusalCase{"the catalogue is a link to a file outside",
                    [](const fs::path& data, const fs::path& outside) {
                      fs::rename(data / "catalogue.json", outside / "catalogue.json");
                      fs::create_symlink(outside / "catalogue.json", data / "catalogue.json");
                    },
                    "catalogue.json", kLinkedFile},
        RefusalCase{"the catalogue is missing",
                    [](const fs::path& data, const fs::path&) { fs::remove(data / "catalogue.json"); },
                    "catalogue.json", "not a file"},
        RefusalCase{"the generation table is missing",
                    [](const fs::path& data, const fs::path&) { fs::remove(data / "generations.json"); },
                    "generations.json",
                    "missing; the generation table is written by sprite-import beside catalogue.json"},
        RefusalCase{"the data directory is a file",
                    [](const fs::path& data, const fs::path&) {
                      fs::remove_all(data);
                      write_text(data, "");
                    },
                    "", "not a directory"}),
    testing::ByCaseName());

// The journal row's message names its directory, which the table cannot spell before the test
// runs; its text is swap_journal_test's.
TEST(EmbedRefusal, OfASwapJournalNamesTheDirectoryToRemove) {
  const testing::ScratchDir scratch;
  const fs::path data = scratch.path / "data";
  fs::copy(imported_set(), data, fs::copy_options::recursive);
  const fs::path staging = data / ".sprite-import-a1B2c3";
  fs::create_directory(staging);
  write_text(staging / kSwapJournalFile, swap_journal_text({1, 2}));
  try {
    check_data_set(data);
    ADD_FAILURE() << "not refused";
  } catch (const DataError& error) {
    EXPECT_EQ(error.file, (staging / kSwapJournalFile).string());
    EXPECT_TRUE(error.what.ends_with("; remove " + staging.string() + " and import the set again")) << error.what;
  }
}

// The imported set passes, its texts laid out one after another in store order (large before
// small, regular before shiny, stems in byte order), and every file and directory it read listed
// for the depfile.
TEST(EmbeddedSet, OfAnImportLaysOutEveryTextInStoreOrder) {
  const fs::path data = imported_set();
  const EmbeddedSet set = check_data_set(data);
  EXPECT_EQ(set.catalogue, data / "catalogue.json");
  EXPECT_EQ(set.catalogue_size, fs::file_size(data / "catalogue.json"));
  EXPECT_EQ(set.catalogue_depth, 3u);  // the array, an entry, its forms
  // The array, 2 entries of 2 members (a name and a value each), 3 forms.
  EXPECT_EQ(set.catalogue_values, 1u + 2u + 2u * 4u + 3u);
  std::vector<std::string> paths;
  std::uintmax_t offset = 0;
  std::vector<fs::path> texts;
  ASSERT_EQ(set.root.subdirs.size(), 2u);
  for (const EmbeddedDir& size : set.root.subdirs) {
    ASSERT_EQ(size.subdirs.size(), 2u);
    for (const EmbeddedDir& variant : size.subdirs) {
      for (const EmbeddedFile& file : variant.files) {
        paths.push_back(file.path);
        EXPECT_EQ(file.source, data / "sprites" / file.path);
        EXPECT_EQ(file.offset, offset) << file.path;
        EXPECT_EQ(file.size, fs::file_size(file.source)) << file.path;
        offset += file.size;
        texts.push_back(file.source);
      }
    }
  }
  EXPECT_EQ(set.sprite_bytes, offset);
  EXPECT_EQ(paths, (std::vector<std::string>{
                       "large/regular/blob", "large/regular/blob-tall", "large/regular/dot", "large/shiny/blob",
                       "large/shiny/blob-tall", "large/shiny/dot", "small/regular/blob", "small/regular/blob-tall",
                       "small/regular/dot", "small/shiny/blob", "small/shiny/blob-tall", "small/shiny/dot"}));
  std::vector<fs::path> inputs = {data, data / "catalogue.json", data / "generations.json", data / "sprites"};
  for (const char* size : {"large", "small"}) {
    inputs.push_back(data / "sprites" / size);
    for (const char* variant : {"regular", "shiny"}) {
      inputs.push_back(data / "sprites" / size / variant);
      for (const fs::path& text : texts) {
        if (text.parent_path() == data / "sprites" / size / variant) inputs.push_back(text);
      }
    }
  }
  EXPECT_EQ(set.inputs, inputs);
}

// How many values the program's tree must hold for a catalogue: every value, member name and
// element, at any depth.
struct CountCase {
  const char* name;
  const char* json;
  std::size_t values;
};

void PrintTo(const CountCase& c, std::ostream* out) { *out << c.name; }

class ValueCount : public ::testing::TestWithParam<CountCase> {};

TEST_P(ValueCount, CountsEveryValueAndMemberName) {
  EXPECT_EQ(value_count(parse_json_document(GetParam().json, "test.json")), GetParam().values);
}

INSTANTIATE_TEST_SUITE_P(
    Documents, ValueCount,
    ::testing::Values(CountCase{"a scalar", "1", 1}, CountCase{"an empty array", "[]", 1},
                      CountCase{"the names of an object count", R"({"a": 1, "b": [2, 3]})", 7},
                      CountCase{"nested arrays", "[[[[]]], []]", 5}),
    testing::ByCaseName());

}  // namespace
}  // namespace tintcast::embed
