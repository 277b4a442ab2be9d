// Show by name: exact bytes of every outcome, on the shipped data and on a
// small fixture catalogue and store that hold the faults the shipped data can't.
#include "show.hpp"

#include <gtest/gtest.h>

#include <string>

#include "shared/sprite_path.hpp"
#include "support/capture.hpp"
#include "support/catalogues.hpp"

namespace tintcast {
namespace {

using namespace std::string_literals;
using testing::CaptureOutput;
using testing::ProcessEnded;
using ::testing::ExitedWithCode;

std::string sprite(std::string_view path) {
  const SpriteFile* file = find_file(builtin_sprite_store(), path);
  if (file == nullptr) throw std::runtime_error("no sprite " + std::string(path));
  return std::string(file->data);
}

struct Shown {
  std::optional<ShowError> error;
  std::string bytes;
};

Shown show(std::string_view name, bool title, bool shiny, bool big, std::optional<std::string_view> form,
           ShowContext context = {}) {
  CaptureOutput out;
  context.out = &out;
  auto error = show_pokemon_by_name(name, title, shiny, big, form, context);
  return {std::move(error), out.bytes()};
}

struct Refused {
  ExitCode status;
  std::string output;  // what had been written before the exit
};

// The bytes and status of a call that ends in a user error.
Refused refused(std::string_view name, bool title, bool shiny, bool big, std::optional<std::string_view> form,
                ShowContext context = {}) {
  CaptureOutput out;
  context.out = &out;
  context.end = &testing::throw_process_ended;
  try {
    show_pokemon_by_name(name, title, shiny, big, form, context);
  } catch (const ProcessEnded& ended) {
    EXPECT_GE(out.flushes(), 1) << "stdout must be flushed before the exit";
    return {ended.status, out.bytes()};
  }
  ADD_FAILURE() << "no user error for " << name;
  return {ExitCode::Ok, out.bytes()};
}

TEST(ShowByName, WritesTitleSpriteAndLineFeed) {
  struct Case {
    std::string_view name;
    std::optional<std::string_view> form;
    bool title, shiny, big;
    std::string expected;
  } cases[] = {
      {"pikachu", std::nullopt, true, false, false, "pikachu\n" + sprite("small/regular/pikachu") + "\n"},
      {"pikachu", std::nullopt, true, true, false, "pikachu (shiny)\n" + sprite("small/shiny/pikachu") + "\n"},
      {"pikachu", std::nullopt, true, false, true, "pikachu\n" + sprite("large/regular/pikachu") + "\n"},
      {"pikachu", std::nullopt, false, false, false, sprite("small/regular/pikachu") + "\n"},
      {"charizard", "mega-x", true, false, false,
       "charizard-mega-x\n" + sprite("small/regular/charizard-mega-x") + "\n"},
      {"charizard", "gmax", true, true, true, "charizard-gmax (shiny)\n" + sprite("large/shiny/charizard-gmax") + "\n"},
      {"mr-mime", "galar", true, false, false, "mr-mime-galar\n" + sprite("small/regular/mr-mime-galar") + "\n"},
      {"enamorus", "therian", false, true, true, sprite("large/shiny/enamorus-therian") + "\n"},
  };
  for (const auto& c : cases) {
    Shown shown = show(c.name, c.title, c.shiny, c.big, c.form);
    EXPECT_FALSE(shown.error) << c.name;
    EXPECT_EQ(shown.bytes, c.expected) << c.name << " " << c.form.value_or("");
    EXPECT_TRUE(shown.bytes.ends_with("\x1b[0m\n"));
  }
}

TEST(ShowByName, EveryStemInEverySizeAndVariantPrintsItsStoredText) {
  auto parsed = parse_catalogue();
  const auto& doc = std::get<0>(parsed)->root();
  std::size_t shown = 0;
  for (std::string_view name : catalogue_names(doc)) {
    for (std::string_view form : forms_of(doc, name)) {
      std::optional<std::string_view> asked;
      if (form != kRegularForm) asked = form;
      const std::string stem = sprite_stem(name, form);
      for (bool big : {false, true}) {
        for (bool shiny : {false, true}) {
          Shown result = show(name, false, shiny, big, asked);
          const std::string path = sprite_path(sprite_size(big), sprite_variant(shiny), stem);
          ASSERT_FALSE(result.error) << path;
          ASSERT_EQ(result.bytes, sprite(path) + "\n") << path;
          ++shown;
        }
      }
    }
  }
  EXPECT_EQ(shown, 5316u);
}

struct RefusalCase {
  std::string_view name;
  std::optional<std::string_view> form;
  std::string expected;
};

const RefusalCase kRefusals[] = {
    {"Pikachu", std::nullopt, "Invalid pokemon Pikachu\n"},
    {" pikachu", std::nullopt, "Invalid pokemon  pikachu\n"},
    {"pikachu ", std::nullopt, "Invalid pokemon pikachu \n"},
    {"", std::nullopt, "Invalid pokemon \n"},
    {"charizard-mega-x", std::nullopt, "Invalid pokemon charizard-mega-x\n"},
    // The name is judged first: no form lines for an unknown name.
    {"nosuchname", "gmax", "Invalid pokemon nosuchname\n"},
    {"charizard", "regular",
     "Invalid form 'regular' for pokemon charizard\nAvailable alternate forms are\n- gmax\n- mega-x\n- mega-y\n"},
    {"charizard", "", "Invalid form '' for pokemon charizard\nAvailable alternate forms are\n- gmax\n- mega-x\n- mega-y\n"},
    {"charizard", "MEGA-X",
     "Invalid form 'MEGA-X' for pokemon charizard\nAvailable alternate forms are\n- gmax\n- mega-x\n- mega-y\n"},
    {"bulbasaur", "gmax", "Invalid form 'gmax' for pokemon bulbasaur\nNo alternate forms available for bulbasaur\n"},
    {"mr-mime", "mr-mime-galar",
     "Invalid form 'mr-mime-galar' for pokemon mr-mime\nAvailable alternate forms are\n- galar\n"},
};

TEST(ShowByName, RefusalsAreTheSameUnderEverySwitch) {
  for (const auto& c : kRefusals) {
    for (int switches = 0; switches < 8; ++switches) {
      Refused ended = refused(c.name, switches & 1, switches & 2, switches & 4, c.form);
      EXPECT_EQ(ended.status, ExitCode::UserError);
      EXPECT_EQ(ended.output, c.expected) << c.name << " switches " << switches;
    }
  }
}

// A catalogue and store that disagree, and a text that is not UTF-8.
constexpr std::string_view kFixtureCatalogue = R"([
  {"name": "alpha", "forms": ["regular", "x"]},
  {"name": "beta", "forms": ["regular"]},
  {"name": "alpha", "forms": ["regular", "y", "x"]},
  {"name": "gamma", "forms": ["regular"]}
])";
constexpr SpriteFile kFixtureFiles[] = {
    {"small/regular/alpha", "A\n\x1b[0m"},
    {"small/regular/alpha-y", "Y\n\x1b[0m"},
    {"small/regular/gamma", "bad \xff\xfe text"},
};
constexpr SpriteDir kFixtureLeaves[] = {{"small/regular", kFixtureFiles, {}}};
constexpr SpriteDir kFixtureSizes[] = {{"small", {}, kFixtureLeaves}};
constexpr SpriteStore kFixtureStore{"", {}, kFixtureSizes};

ShowContext fixture() { return ShowContext{nullptr, kFixtureCatalogue, &kFixtureStore}; }

TEST(ShowByName, RepeatedNamesJoinTheirForms) {
  Shown shown = show("alpha", true, false, false, "y", fixture());
  EXPECT_FALSE(shown.error);
  EXPECT_EQ(shown.bytes, "alpha-y\nY\n\x1b[0m\n");
  Refused ended = refused("alpha", true, false, false, "z", fixture());
  EXPECT_EQ(ended.output, "Invalid form 'z' for pokemon alpha\nAvailable alternate forms are\n- x\n- y\n- x\n");
}

// What a show hands back to main instead of stopping, and what it wrote before.
TEST(ShowByName, ShowErrorsAreReturnedAfterWhatWasAlreadyWritten) {
  struct Case {
    const char* what;
    std::string_view catalogue;
    std::string_view name;
    bool title, shiny, big;
    std::optional<std::string_view> form;
    ShowErrorKind kind;
    std::string_view message;  // empty: any
    std::string_view written;
  } cases[] = {
      {"missing sprite, after the title", kFixtureCatalogue, "beta", true, true, false, std::nullopt,
       ShowErrorKind::NotFound, "File not found", "beta (shiny)\n"},
      {"missing sprite of a form, untitled", kFixtureCatalogue, "alpha", false, false, true, "x",
       ShowErrorKind::NotFound, "File not found", ""},
      {"catalogue cut short", R"([{"name": "alpha")", "alpha", true, false, false, std::nullopt,
       ShowErrorKind::UnexpectedEof, "", ""},
      {"catalogue that is not JSON", "[1,]", "alpha", true, false, false, std::nullopt, ShowErrorKind::InvalidData,
       "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Shown shown = show(c.name, c.title, c.shiny, c.big, c.form, ShowContext{nullptr, c.catalogue, &kFixtureStore});
    ASSERT_TRUE(shown.error);
    EXPECT_EQ(shown.error->kind, c.kind);
    if (!c.message.empty()) {
      EXPECT_EQ(shown.error->message, c.message);
    }
    EXPECT_EQ(shown.bytes, c.written);
  }
}

// Data that no user input explains: the fatal stop on the spot.
TEST(ShowByName, DataOfTheWrongShapeIsAFatalStop) {
  struct Case {
    const char* what;
    std::string_view catalogue;
    std::string_view name;
    const char* diagnostic;
  } cases[] = {
      {"sprite text that is not UTF-8", kFixtureCatalogue, "gamma",
       "^tintcast: sprite text small/regular/gamma is not valid UTF-8\n$"},
      {"document that is not an array", R"({"name": "alpha"})", "alpha",
       "^tintcast: catalogue document is not an array\n$"},
      {"entry without a name", R"([{"name": "alpha"}, {"forms": []}])", "alpha",
       "^tintcast: catalogue entry 2 has no string member \"name\"\n$"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EXIT(show(c.name, false, false, false, std::nullopt, ShowContext{nullptr, c.catalogue, &kFixtureStore}),
                ExitedWithCode(101), c.diagnostic);
  }
}

// --- damaged catalogues -----------------------------------------------------------

constexpr SpriteFile kLastEntryFiles[] = {{"small/regular/n100000-x", "L\n\x1b[0m"}};
constexpr SpriteDir kLastEntryLeaves[] = {{"small/regular", kLastEntryFiles, {}}};
constexpr SpriteDir kLastEntrySizes[] = {{"small", {}, kLastEntryLeaves}};
constexpr SpriteStore kLastEntryStore{"", {}, kLastEntrySizes};

TEST(ShowByName, LastOfAHundredThousandEntriesIsShown) {
  const std::string text = testing::numbered_catalogue(100'000);
  Shown shown = show("n100000", true, false, false, "x", ShowContext{nullptr, text, &kLastEntryStore});
  EXPECT_FALSE(shown.error);
  EXPECT_EQ(shown.bytes, "n100000-x\nL\n\x1b[0m\n");
}

using testing::kNulCatalogue;
using testing::kNulForm;
using testing::kNulName;
const std::string kNulPath = "small/regular/" + kNulName + "-" + kNulForm;
const SpriteFile kNulFiles[] = {{kNulPath, "N\n\x1b[0m"}, {"small/regular/a-z", "Z\n\x1b[0m"}};
const SpriteDir kNulLeaves[] = {{"small/regular", kNulFiles, {}}};
const SpriteDir kNulSizes[] = {{"small", {}, kNulLeaves}};
const SpriteStore kNulStore{"", {}, kNulSizes};

TEST(NulInNames, ShowMatchesTheWholeNameAndForm) {
  const ShowContext nul{nullptr, kNulCatalogue, &kNulStore};
  Shown shown = show(kNulName, true, false, false, std::string_view(kNulForm), nul);
  EXPECT_FALSE(shown.error);
  EXPECT_EQ(shown.bytes, "a\0b-x\0y\nN\n\x1b[0m\n"s);
  struct Refusal {
    std::string name;
    std::string form;
    std::string expected;
  } refusals[] = {
      {"a", "x", "Invalid form 'x' for pokemon a\nAvailable alternate forms are\n- z\n"},
      {"a", kNulForm, "Invalid form 'x\0y' for pokemon a\nAvailable alternate forms are\n- z\n"s},
      {kNulName, "x", "Invalid form 'x' for pokemon a\0b\nAvailable alternate forms are\n- x\0y\n"s},
      {"a\0"s, "z", "Invalid pokemon a\0\n"s},
  };
  for (const auto& r : refusals) {
    SCOPED_TRACE(::testing::PrintToString(r.name));
    Refused ended = refused(r.name, true, false, false, std::string_view(r.form), nul);
    EXPECT_EQ(ended.status, ExitCode::UserError);
    EXPECT_EQ(ended.output, r.expected);
  }
}

}  // namespace
}  // namespace tintcast
