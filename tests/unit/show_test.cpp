// Show by name: exact bytes of every outcome, on the shipped data and on a
// small fixture catalogue and store that hold the faults the shipped data can't.
#include "show.hpp"

#include <gtest/gtest.h>

#include <string>

#include "support/capture.hpp"

namespace tintcast {
namespace {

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
      std::string stem(name);
      if (form != "regular") {
        asked = form;
        stem += "-" + std::string(form);
      }
      for (bool big : {false, true}) {
        for (bool shiny : {false, true}) {
          Shown result = show(name, false, shiny, big, asked);
          std::string path = std::string(big ? "large/" : "small/") + (shiny ? "shiny/" : "regular/") + stem;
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

TEST(ShowByName, MissingSpriteIsNotFoundAfterTheTitle) {
  Shown shown = show("beta", true, true, false, std::nullopt, fixture());
  ASSERT_TRUE(shown.error);
  EXPECT_EQ(shown.error->kind, ShowErrorKind::NotFound);
  EXPECT_EQ(shown.error->message, "File not found");
  EXPECT_EQ(shown.bytes, "beta (shiny)\n");
  Shown untitled = show("alpha", false, false, true, "x", fixture());
  ASSERT_TRUE(untitled.error);
  EXPECT_EQ(untitled.bytes, "");
}

TEST(ShowByName, SpriteThatIsNotUtf8IsAFatalStop) {
  EXPECT_EXIT(show("gamma", false, false, false, std::nullopt, fixture()), ExitedWithCode(101),
              "^tintcast: sprite text small/regular/gamma is not valid UTF-8\n$");
}

TEST(ShowByName, UnparsableCatalogueIsReturnedBeforeAnythingIsWritten) {
  ShowContext broken{nullptr, "[{\"name\": \"alpha\"", &kFixtureStore};
  Shown shown = show("alpha", true, false, false, std::nullopt, broken);
  ASSERT_TRUE(shown.error);
  EXPECT_EQ(shown.error->kind, ShowErrorKind::UnexpectedEof);
  EXPECT_EQ(shown.bytes, "");
  ShowContext invalid{nullptr, "[1,]", &kFixtureStore};
  shown = show("alpha", true, false, false, std::nullopt, invalid);
  ASSERT_TRUE(shown.error);
  EXPECT_EQ(shown.error->kind, ShowErrorKind::InvalidData);
}

TEST(ShowByName, CatalogueOfTheWrongShapeIsAFatalStop) {
  ShowContext object{nullptr, R"({"name": "alpha"})", &kFixtureStore};
  EXPECT_EXIT(show("alpha", true, false, false, std::nullopt, object), ExitedWithCode(101), "not an array");
  ShowContext nameless{nullptr, R"([{"name": "alpha"}, {"forms": []}])", &kFixtureStore};
  EXPECT_EXIT(show("alpha", true, false, false, std::nullopt, nameless), ExitedWithCode(101), "entry 2");
}

}  // namespace
}  // namespace tintcast
