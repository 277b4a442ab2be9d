// The random pick: which draws are made, in which order, with which bounds,
// what each outcome shows, and that the real generator's draws are uniform.
#include "random_pick.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <deque>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "dataset/generations.hpp"
#include "shared/sprite_path.hpp"
#include "support/capture.hpp"

namespace tintcast {
namespace {

using testing::CaptureOutput;
using testing::ProcessEnded;
using ::testing::ExitedWithCode;

// Hands out scripted results and records every draw it was asked for.
class ScriptedGenerator final : public RandomGenerator {
 public:
  // Results in the order they will be asked for, whatever the kind of draw; a real number is
  // stored as its bit pattern, made by real().
  std::deque<std::uint64_t> script;
  // One text for each draw, such as "index<3", "u32[1,151]" or "real", so a single comparison
  // checks kind, bounds and order together.
  std::vector<std::string> draws;

  // The draw is recorded before the script is read, and the scripted result is not checked against
  // count, so a row must keep it in range itself.
  std::size_t uniform_index(std::size_t count) override {
    draws.push_back("index<" + std::to_string(count));
    return static_cast<std::size_t>(take());
  }
  // Both bounds are inclusive, and the scripted value is the number returned, not an offset: 152
  // for "u32[152,251]" gives 152.
  std::uint32_t uniform_u32(std::uint32_t first, std::uint32_t last) override {
    draws.push_back("u32[" + std::to_string(first) + "," + std::to_string(last) + "]");
    return static_cast<std::uint32_t>(take());
  }
  double uniform_real() override {
    draws.push_back("real");
    // Undoes the packing of real(), so a value right at the odds arrives with every bit intact.
    return std::bit_cast<double>(take());
  }

 private:
  std::uint64_t take() {
    // An extra draw must fail loudly: front() on an empty deque is undefined. pick() catches only
    // ProcessEnded, so this exception goes through to the test.
    if (script.empty()) throw std::runtime_error("unscripted draw");
    std::uint64_t value = script.front();
    script.pop_front();
    return value;
  }
};

// Keeps the two ways of failing apart: error is a show error returned to the caller, exit the
// status of a user refusal. A successful pick has neither.
struct Pick {
  std::optional<ShowError> error;
  std::string bytes;
  std::vector<std::string> draws;
  std::optional<ExitCode> exit;
};

// Packs a double for a script, which holds only integers; uniform_real() unpacks it.
std::uint64_t real(double value) { return std::bit_cast<std::uint64_t>(value); }

// One call of show_random_pokemon with a scripted generator, its output
// captured and its user-error exit turned into the `exit` of the result.
struct PickRun {
  std::string_view generation;
  std::vector<std::uint64_t> script;
  bool shiny = false;
  bool title = true;
  bool big = false;
  std::string_view catalogue = builtin_catalogue_text();
};

// Builds a fresh generator, sink and context for each call, so no row sees another's draws or
// output.
Pick pick(const PickRun& run) {
  ScriptedGenerator generator;
  generator.script.assign(run.script.begin(), run.script.end());
  CaptureOutput out;
  RandomContext context;
  context.show.out = &out;
  context.show.catalogue_text = run.catalogue;
  // Throwing in place of ending the process brings control back here, where the output and the
  // draws can still be read.
  context.show.end = &testing::throw_process_ended;
  context.generator = &generator;
  Pick result;
  try {
    result.error = show_random_pokemon(run.generation, run.title, run.shiny, run.big, context);
  } catch (const ProcessEnded& ended) {
    result.exit = ended.status;
  }
  // Read after the catch, so the text written before a refusal is part of the result too.
  result.bytes = out.bytes();
  result.draws = generator.draws;
  // Together with the throw in take(), this makes a row fail both when too many and when too few
  // draws are made.
  EXPECT_TRUE(generator.script.empty()) << "unused draws for '" << run.generation << "'";
  return result;
}

// Shorthand for the rows below. Here shiny comes before title, while show_random_pokemon takes
// title first; pick() above puts them in that order.
Pick pick(std::string_view generation, std::vector<std::uint64_t> script, bool shiny = false, bool title = true,
          bool big = false) {
  return pick(PickRun{generation, std::move(script), shiny, title, big});
}

// Without a newline find gives npos, and the whole output is returned.
std::string title_of(const Pick& p) { return p.bytes.substr(0, p.bytes.find('\n')); }

// The compiled-in text at `path`.
std::string sprite_text(std::string_view path) {
  // A missing path gives a null pointer; the throw turns it into a failure that names the path.
  const SpriteFile* file = find_file(builtin_sprite_store(), path);
  if (file == nullptr) throw std::runtime_error("no sprite " + std::string(path));
  return std::string(file->data);
}

// Checks the parsing alone, with keys not looked up in any table, so "01" comes back as written. A
// comma makes a list, from which one whole piece is drawn: "1,3,6" with index 2 gives "6". Only a
// text without a comma is split as a range, at its first dash, so "1-2-3" gives "1" and "2-3". An
// empty end takes the first key, but an empty start stays empty.
TEST(PickGenerationKey, TableOfTexts) {
  struct Case {
    std::string_view generation;
    std::vector<std::uint64_t> script;
    std::string_view first, last;
    std::vector<std::string> draws;
  } cases[] = {
      {"", {}, "1", "1", {}},
      {"5", {}, "5", "5", {}},
      {"01", {}, "01", "01", {}},
      {"1,3,6", {2}, "6", "6", {"index<3"}},
      {"1,3,6", {0}, "1", "1", {"index<3"}},
      {",", {1}, "", "", {"index<2"}},
      {"1,", {1}, "", "", {"index<2"}},
      {",1", {1}, "1", "1", {"index<2"}},
      {"1,,2", {1}, "", "", {"index<3"}},
      {"1-3,5", {0}, "1-3", "1-3", {"index<2"}},  // a piece is never split
      {"1-3", {}, "1", "3", {}},
      {"3-", {}, "3", "3", {}},
      {"-3", {}, "", "3", {}},
      {"1-2-3", {}, "1", "2-3", {}},
  };
  for (const auto& c : cases) {
    ScriptedGenerator generator;
    generator.script.assign(c.script.begin(), c.script.end());
    GenerationKeyRange key = pick_generation_key(c.generation, generator);
    EXPECT_EQ(key.first, c.first) << c.generation;
    EXPECT_EQ(key.last, c.last) << c.generation;
    // An empty list here proves that a single key or a range uses up no randomness.
    EXPECT_EQ(generator.draws, c.draws) << c.generation;
  }
}

// The title shows which entry a number led to. In "1,6" with 1, 650 and 0.5, index 1 picks "6",
// whose row gives the bounds 650 to 721; 650 is chespin, and 0.5 lies above the odds, so it is not
// shiny.
TEST(RandomPick, DrawsInOrderFromTheRow) {
  struct Case {
    std::string_view generation;
    std::vector<std::uint64_t> script;
    bool shiny;
    std::vector<std::string> draws;
    std::string title;
  } cases[] = {
      {"", {25, real(0.5)}, false, {"u32[1,151]", "real"}, "pikachu"},
      {"1", {151, real(0.9)}, false, {"u32[1,151]", "real"}, "mew"},
      {"2", {152, real(0.1)}, false, {"u32[152,251]", "real"}, "chikorita"},
      {"8", {898, real(0.99)}, false, {"u32[810,898]", "real"}, "calyrex"},
      {"8", {810, real(0.0)}, false, {"u32[810,898]", "real"}, "grookey (shiny)"},
      // At or below the odds is shiny; just above is not.
      {"4", {493, real(SHINY_ODDS)}, false, {"u32[387,493]", "real"}, "arceus (shiny)"},
      {"4", {387, real(std::nextafter(SHINY_ODDS, 1.0))}, false, {"u32[387,493]", "real"}, "turtwig"},
      // --shiny forces the outcome and draws no chance.
      {"7", {722}, true, {"u32[722,809]"}, "rowlet (shiny)"},
      {"1,6", {1, 650, real(0.5)}, false, {"index<2", "u32[650,721]", "real"}, "chespin"},
      {"1,1,2", {2, 251}, true, {"index<3", "u32[152,251]"}, "celebi (shiny)"},
      {"1-3,5", {1, 649}, true, {"index<2", "u32[494,649]"}, "genesect (shiny)"},
      // Ranges draw across every generation from the first to the last.
      {"1-3", {386, real(0.5)}, false, {"u32[1,386]", "real"}, "deoxys"},
      {"3-3", {252}, true, {"u32[252,386]"}, "treecko (shiny)"},
      {"3-", {352}, true, {"u32[252,386]"}, "kecleon (shiny)"},
      {"1-8", {898}, true, {"u32[1,898]"}, "calyrex (shiny)"},
  };
  for (const auto& c : cases) {
    Pick p = pick(c.generation, c.script, c.shiny);
    // A returned error and a refusal are both ruled out first, so a wrong title cannot be mistaken
    // for either.
    EXPECT_FALSE(p.error) << c.generation;
    EXPECT_FALSE(p.exit) << c.generation;
    EXPECT_EQ(p.draws, c.draws) << c.generation;
    EXPECT_EQ(title_of(p), c.title) << c.generation;
  }
}

TEST(RandomPick, ShinyPickLooksLikeShowWithShiny) {
  // A chance of 0.0 is below the odds, so the pick turns shiny without being asked to.
  Pick p = pick("1", {25, real(0.0)});
  std::string expected = "pikachu (shiny)\n" + sprite_text("small/shiny/pikachu") + "\n";
  EXPECT_EQ(p.bytes, expected);
  // With the title off and a chance of 0.5, the output is the large regular text and its newline,
  // nothing before it.
  Pick big = pick("1", {25, real(0.5)}, false, false, true);
  EXPECT_EQ(big.bytes, sprite_text("large/regular/pikachu") + "\n");
}

// The message quotes the full argument even when only one piece of it is unknown: "1,9" with index
// 1 picks "9" but prints '1,9'. At most the index is drawn, so the keys are checked before any
// entry number. In "1-3,5" the piece "1-3" is looked up as one key and not found, and "3-1" is
// refused for running backwards.
TEST(RandomPick, UnknownGenerationPrintsTheWholeText) {
  struct Case {
    std::string_view generation;
    std::vector<std::uint64_t> script;
    std::vector<std::string> draws;
  } cases[] = {
      {"0", {}, {}},          {"9", {}, {}},          {"01", {}, {}},        {"1 ", {}, {}},
      {" 1", {}, {}},         {"one", {}, {}},        {",", {0}, {"index<2"}}, {"1,9", {1}, {"index<2"}},
      {"1, 3", {1}, {"index<2"}}, {"1,", {1}, {"index<2"}}, {",1", {0}, {"index<2"}},
      {"1-3,5", {0}, {"index<2"}}, {"9-1", {}, {}},       {"-3", {}, {}},        {"3-1", {}, {}},
      {"1-9", {}, {}},        {"1-2-3", {}, {}},      {"-", {}, {}},         {"\xc3\xa9t\xc3\xa9", {}, {}},
      {"\xff", {}, {}},
  };
  for (const auto& c : cases) {
    Pick p = pick(c.generation, c.script);
    // A refusal ends through the context's end function, so it shows up as an exit status and not
    // as a returned error.
    EXPECT_EQ(p.exit, ExitCode::UserError) << c.generation;
    EXPECT_EQ(p.bytes, "Invalid generation '" + std::string(c.generation) + "'\n");
    EXPECT_EQ(p.draws, c.draws) << c.generation;
  }
}

TEST(RandomPick, TitleAndSizeDoNotChangeThePick) {
  for (bool title : {false, true}) {
    for (bool big : {false, true}) {
      // 0.001 lies below the odds, so all four combinations must show the shiny klinklang, number
      // 601, after the same two draws.
      Pick p = pick("5", {601, real(0.001)}, false, title, big);
      EXPECT_EQ(p.draws, (std::vector<std::string>{"u32[494,649]", "real"}));
      const std::string path = sprite_path(sprite_size(big), sprite_variant(true), "klinklang");
      std::string expected = (title ? "klinklang (shiny)\n" : "") + sprite_text(path) + "\n";
      EXPECT_EQ(p.bytes, expected);
    }
  }
}

// One shiny, titled pick over a set of one's own: its output, and the status
// it ended the process with, if it did.
struct TablePick {
  // Holds no show error, as table_pick drops the returned one; its callers look at the output and
  // the status.
  std::string bytes;
  std::optional<ExitCode> exit;
};
// The pick is forced shiny, so no chance is drawn and a script holds only an index, if there is a
// list, and a number.
TablePick table_pick(std::string_view catalogue, GenerationTable rows, std::string_view generation,
                     RandomGenerator& generator) {
  CaptureOutput out;
  RandomContext context;
  context.show.out = &out;
  context.show.end = &testing::throw_process_ended;
  context.show.catalogue_text = catalogue;
  context.generator = &generator;
  // Replaces the generation table for this call only; pick() leaves it at its default.
  context.generations = rows;
  TablePick result;
  try {
    (void)show_random_pokemon(generation, true, true, false, context);
  } catch (const ProcessEnded& ended) {
    result.exit = ended.status;
  }
  result.bytes = out.bytes();
  return result;
}

// The table is data: a pick over another set draws from that set's own rows,
// with keys, lists and ranges read against them.
TEST(RandomPick, DrawsFromTheTableItIsGiven) {
  // Three entries for two rows: "b", the second, belongs to no generation.
  constexpr std::string_view kCatalogue =
      R"([{"name": "a", "forms": ["regular"]}, {"name": "b", "forms": ["regular"]}, {"name": "c", "forms": ["regular"]}])";
  // Keys are free text, so "late" works like a number, and the order of a range is the order of
  // the rows: "late-1" is refused.
  constexpr GenerationRow kRows[] = {{"1", {1, 1}}, {"late", {3, 3}}};
  struct Case {
    std::string_view generation;
    std::vector<std::uint64_t> script;
    std::vector<std::string> draws;
    std::string bytes_start;
  } cases[] = {
      {"", {1}, {"u32[1,1]"}, "a (shiny)\n"},
      {"late", {3}, {"u32[3,3]"}, "c (shiny)\n"},
      {"1-late", {2}, {"u32[1,2]"}, "c (shiny)\n"},
      {"late,1", {0, 3}, {"index<2", "u32[3,3]"}, "c (shiny)\n"},
      {"late-1", {}, {}, "Invalid generation 'late-1'\n"},
      {"2", {}, {}, "Invalid generation '2'\n"},
  };
  // For "1-late" the rows hold two entries, so the draw is from 1 to 2, and 2 means the second of
  // them, entry 3, "c".
  for (const auto& c : cases) {
    ScriptedGenerator generator;
    generator.script.assign(c.script.begin(), c.script.end());
    TablePick p = table_pick(kCatalogue, kRows, c.generation, generator);
    EXPECT_EQ(generator.draws, c.draws) << c.generation;
    // Only the start is compared, as these rows are about which entry is picked and not about its
    // sprite text.
    EXPECT_TRUE(p.bytes.starts_with(c.bytes_start)) << c.generation << ": " << p.bytes.substr(0, 40);
    EXPECT_EQ(p.exit.has_value(), c.bytes_start.starts_with("Invalid")) << c.generation;
  }
}

// Pearson's chi-square statistic of `counts` against a uniform expectation.
double chi_square(const std::vector<long>& counts, long total) {
  // The count each category would have if the draws were spread evenly; counts must not be empty.
  double expected = static_cast<double>(total) / static_cast<double>(counts.size());
  double sum = 0;
  // Squaring makes surpluses and shortfalls add up instead of cancelling out.
  for (long c : counts) sum += (static_cast<double>(c) - expected) * (static_cast<double>(c) - expected) / expected;
  return sum;
}

// An upper bound that a uniform draw exceeds with probability about 1e-4
// (Wilson-Hilferty approximation), so a fixed seed passes and a bias fails.
double chi_square_bound(std::size_t categories) {
  // Degrees of freedom, one less than the categories. At least two categories are needed, since k
  // is a divisor below.
  double k = static_cast<double>(categories - 1);
  double z = 3.72;
  // For two categories k is 1 and t is about 1 - 0.222 + 1.754 = 2.53, whose cube gives a bound of
  // about 16.2.
  double t = 1 - 2 / (9 * k) + z * std::sqrt(2 / (9 * k));
  return k * t * t * t;
}

// A set whose generations leave gaps: entries 11-13, 21 and 29-30 are in none.
constexpr GenerationRow kGappedRows[] = {{"1", {1, 10}}, {"late", {14, 20}}, {"x_9", {22, 28}}};

// A catalogue of `count` entries named e1, e2, ...
std::string numbered_catalogue(int count) {
  std::string text = "[";
  for (int i = 1; i <= count; ++i) {
    // The separator goes before every entry but the first, so no comma is left at the end, and a
    // count of 0 gives "[]".
    text += (i > 1 ? ", " : "") + std::string(R"({"name": "e)") + std::to_string(i) + R"(", "forms": ["regular"]})";
  }
  return text + "]";
}

// The title line of a pick over kGappedRows and a catalogue of 30 entries.
std::string gapped_pick(std::string_view generation, RandomGenerator& generator) {
  // Built once, since the evenness test below makes 12,400 picks through this function.
  static const std::string catalogue = numbered_catalogue(30);
  std::string bytes = table_pick(catalogue, kGappedRows, generation, generator).bytes;
  return bytes.substr(0, bytes.find('\n'));
}

// In "late-x_9" the rows hold 7 entries each, so the draw covers 14 numbers from 14 to 27. Drawing
// 21 is an offset of 7, just past the first row's entries, and so shows e22, the first of the
// second row, and not e21.
TEST(RandomPick, RangeOverAGapNeverShowsAnEntryBetweenGenerations) {
  struct Case {
    std::string_view generation;
    std::uint64_t drawn;
    std::string draw;
    std::string title;
  } cases[] = {
      // As many numbers are drawn from as the rows hold entries, counted from
      // the first row's first entry and read across the gaps.
      {"1-late", 1, "u32[1,17]", "e1 (shiny)"},
      {"1-late", 10, "u32[1,17]", "e10 (shiny)"},
      {"1-late", 11, "u32[1,17]", "e14 (shiny)"},
      {"1-late", 17, "u32[1,17]", "e20 (shiny)"},
      {"late-x_9", 14, "u32[14,27]", "e14 (shiny)"},
      {"late-x_9", 20, "u32[14,27]", "e20 (shiny)"},
      {"late-x_9", 21, "u32[14,27]", "e22 (shiny)"},
      {"late-x_9", 27, "u32[14,27]", "e28 (shiny)"},
      {"1-x_9", 17, "u32[1,24]", "e20 (shiny)"},
      {"1-x_9", 18, "u32[1,24]", "e22 (shiny)"},
      {"1-x_9", 24, "u32[1,24]", "e28 (shiny)"},
      // One generation, alone or as a range of itself, is its own row.
      {"late", 20, "u32[14,20]", "e20 (shiny)"},
      {"x_9-x_9", 22, "u32[22,28]", "e22 (shiny)"},
      {"late-", 14, "u32[14,20]", "e14 (shiny)"},
  };
  for (const auto& c : cases) {
    ScriptedGenerator generator;
    generator.script = {c.drawn};
    std::string title = gapped_pick(c.generation, generator);
    // Also proves that the number is drawn once: a draw that hit a gap and was repeated would
    // leave a second text here.
    EXPECT_EQ(generator.draws, std::vector<std::string>{c.draw}) << c.generation;
    EXPECT_EQ(title, c.title) << c.generation << " drawing " << c.drawn;
  }
}

TEST(RandomPick, RangeOverAGapDrawsEvenlyOverItsGenerationsEntries) {
  // The fixed seed makes every run see the same draws, so the statistical checks cannot fail by
  // chance from one run to the next.
  Xoshiro256 generator = Xoshiro256::with_seed(20);
  struct Case {
    std::string_view generation;
    std::vector<int> entries;
  } cases[] = {
      {"1-late", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 14, 15, 16, 17, 18, 19, 20}},
      {"late-x_9", {14, 15, 16, 17, 18, 19, 20, 22, 23, 24, 25, 26, 27, 28}},
  };
  for (const auto& c : cases) {
    std::map<std::string, long> seen;
    // Scaled to the size of the range, so each entry is expected 400 times: 6,800 picks for the 17
    // entries of "1-late".
    const long picks = 400 * static_cast<long>(c.entries.size());
    for (long i = 0; i < picks; ++i) ++seen[gapped_pick(c.generation, generator)];
    std::vector<long> counts;
    // An entry that never came up is added by operator[] with a count of 0, which then weighs on
    // the statistic.
    for (int entry : c.entries) counts.push_back(seen["e" + std::to_string(entry) + " (shiny)"]);
    long shown = 0;
    for (long count : counts) shown += count;
    // Only listed entries are summed, so a pick from a gap, or one without the expected title,
    // leaves the sum short.
    EXPECT_EQ(shown, picks) << c.generation << " showed an entry outside its generations";
    EXPECT_LT(chi_square(counts, picks), chi_square_bound(counts.size())) << c.generation;
  }
}

// The built-in rows leave no gap, so a range's draw is made over the same
// numbers as it always was and each drawn number is the entry shown.
TEST(RandomPick, BuiltInRangesShowTheDrawnNumberItself) {
  const GenerationTable table = builtin_generation_table();
  for (std::size_t first = 0; first < table.size(); ++first) {
    for (std::size_t last = first; last < table.size(); ++last) {
      // Takes each run of neighbouring rows, single rows included, just as a range from one key to
      // a later one would.
      const GenerationTable rows = table.subspan(first, last - first + 1);
      const std::uint32_t base = table[first].range.first;
      // Equality holds only when the rows join without a gap; a missing or doubled entry would
      // make the two differ.
      ASSERT_EQ(entries_in_rows(rows), table[last].range.last - base + 1) << first << "-" << last;
      for (std::uint32_t n = 0; base + n <= table[last].range.last; ++n) {
        // The offset n counts from 0, so n = 0 must give the first number of the first row.
        ASSERT_EQ(catalogue_number_in_rows(rows, n), base + n) << first << "-" << last;
      }
    }
  }
}

TEST(RandomPick, BuiltInTableIsTheDataSetsGenerationsFile) {
  const std::filesystem::path file = std::filesystem::path(TINTCAST_DATA_DIR) / kGenerationsFile;
  const Generations rows = parse_generations(read_generations_text(file), file);
  const GenerationTable table = builtin_generation_table();
  ASSERT_EQ(table.size(), rows.size());
  for (std::size_t i = 0; i < table.size(); ++i) {
    EXPECT_EQ(table[i].key, rows[i].key) << "row " << i;
    EXPECT_EQ(table[i].range.first, rows[i].first) << "row " << i;
    EXPECT_EQ(table[i].range.last, rows[i].last) << "row " << i;
  }
}

TEST(RandomPick, NumberBeyondTheCatalogueIsAFatalStop) {
  // The built-in row for "1" allows numbers up to 151, but the catalogue has one entry, so the
  // scripted 5 has nothing to show.
  const PickRun run{"1", {5}, true, true, false, R"([{"name": "a", "forms": ["regular"]}])"};
  EXPECT_EXIT(pick(run), ExitedWithCode(101), "catalogue number 5 lies beyond the 1 catalogue entries");
}

// Follows the contract of read_entropy: 0 for success, otherwise an errno value.
int failing_entropy(void*, std::size_t) { return EIO; }

TEST(Xoshiro256, EntropySourceThatFailsIsAFatalStop) {
  EXPECT_EXIT(Xoshiro256::seeded_from(&failing_entropy), ExitedWithCode(101),
              "^tintcast: cannot seed the random generator");
}

// --- the entropy read --------------------------------------------------------

// A getrandom stand-in that plays `g_entropy_script`: a positive entry gives
// that many bytes (counting up from 1), zero gives zero bytes, a negative one
// fails with that errno; once the script is used up it repeats its last entry.
std::vector<int> g_entropy_script;
// Counts the calls and is also the position in the script, so it must be set back to 0 whenever
// the script changes.
std::size_t g_entropy_calls = 0;
ssize_t scripted_getrandom(void* buffer, std::size_t size, unsigned) {
  // The index stops at the last entry, which is how that entry repeats. The script must not be
  // empty, or size() - 1 wraps round.
  int step = g_entropy_script[std::min(g_entropy_calls, g_entropy_script.size() - 1)];
  ++g_entropy_calls;
  if (step < 0) {
    errno = -step;
    return -1;
  }
  // Never writes more than was asked for, even when the step is larger than what remains of the
  // request.
  std::size_t n = std::min(size, static_cast<std::size_t>(step));
  // Counting from 1 keeps the bytes of these short reads non-zero, so a filled byte can be told
  // from the zeroed buffer.
  for (std::size_t i = 0; i < n; ++i) static_cast<unsigned char*>(buffer)[i] = static_cast<unsigned char>(i + 1);
  return static_cast<ssize_t>(n);
}

// Used to land exactly on the retry bound: that many EINTR failures, then one last step.
std::vector<int> interrupted(int times, int then) {
  std::vector<int> script(static_cast<std::size_t>(times), -EINTR);
  script.push_back(then);
  return script;
}

// The number of calls shows when reading stops. With 5 bytes at a time, six reads give 30 of the
// 32 bytes and a seventh gives the last 2. An endless EINTR gives up on call kBound + 1, while
// other errors end at once. A read of zero bytes is reported as EIO, as trying again could go on
// for ever.
TEST(ReadEntropy, RetriesAreBoundedAndFailuresNamed) {
  constexpr int kBound = kEntropyInterruptions;
  struct Case {
    const char* what;
    std::vector<int> script;
    int error;
    std::size_t calls;
  };
  const Case cases[] = {
      {"whole at once", {32}, 0, 1},
      {"short reads", {5}, 0, 7},
      {"interrupted up to the bound, then whole", interrupted(kBound, 32), 0, kBound + 1},
      {"interrupted without end", {-EINTR}, EINTR, kBound + 1},
      // The count starts again after every read that made progress.
      {"interrupted between short reads", {-EINTR, -EINTR, 16, -EINTR, 16}, 0, 5},
      {"no such call (an old kernel)", {-ENOSYS}, ENOSYS, 1},
      {"not yet initialised (non-blocking)", {8, -EAGAIN}, EAGAIN, 2},
      {"nothing for a request of something", {0}, EIO, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_entropy_script = c.script;
    g_entropy_calls = 0;
    // Zeroed so that the check of the last byte below can notice a buffer that was not filled to
    // its end.
    unsigned char seed[32] = {};
    EXPECT_EQ(read_entropy(seed, sizeof seed, &scripted_getrandom), c.error);
    EXPECT_EQ(g_entropy_calls, c.calls);
    if (c.error == 0) {
      EXPECT_NE(seed[sizeof seed - 1], 0) << "the last byte was never filled";
    }
  }
}

// Sets up its script on each call, so the state is right in whichever process the death test runs
// it.
int always_interrupted(void* buffer, std::size_t size) {
  g_entropy_script = {-EINTR};
  g_entropy_calls = 0;
  return read_entropy(buffer, size, &scripted_getrandom);
}

TEST(ReadEntropy, SourceInterruptedWithoutEndIsAFatalStopThatNamesTheError) {
  // The pattern is anchored at both ends, so the diagnostic must be all that reaches standard
  // error.
  EXPECT_EXIT(Xoshiro256::seeded_from(&always_interrupted), ExitedWithCode(101),
              "^tintcast: cannot seed the random generator from the operating system's entropy source: "
              "Interrupted system call\n$");
}

TEST(RandomPick, UnparsableCatalogueIsReturnedBeforeTheNumberIsDrawn) {
  // The generation is unknown as well, yet no refusal follows: the catalogue is parsed first, and
  // its error is returned. The script is empty, so any draw would throw.
  Pick p = pick(PickRun{"9", {}, false, true, false, "["});
  ASSERT_TRUE(p.error);
  EXPECT_EQ(p.error->kind, ShowErrorKind::UnexpectedEof);
  EXPECT_TRUE(p.draws.empty());
  EXPECT_EQ(p.bytes, "");
  EXPECT_FALSE(p.exit);
}

TEST(ThreadGenerator, IsSeededFromTheSystemAndDiffersBetweenSeeds) {
  // The cast is needed to call next(), and holds only while thread_generator() hands out a
  // Xoshiro256.
  auto& a = static_cast<Xoshiro256&>(thread_generator());
  auto& again = static_cast<Xoshiro256&>(thread_generator());
  // Repeated calls on one thread must share one generator, so its sequence goes on instead of
  // starting over.
  EXPECT_EQ(&a, &again);
  Xoshiro256 b = Xoshiro256::seeded_from(&os_entropy);
  EXPECT_NE(a.next(), b.next());
}

TEST(Xoshiro256, DrawsAreUniform) {
  Xoshiro256 generator = Xoshiro256::with_seed(20261220);
  struct Range {
    std::uint32_t first, last;
  } ranges[] = {{1, 151}, {1, 386}, {810, 898}, {1, 2}, {5, 5}};
  for (const auto& r : ranges) {
    std::vector<long> counts(r.last - r.first + 1);
    const long draws = 400 * static_cast<long>(counts.size()) + 1000;
    for (long i = 0; i < draws; ++i) {
      std::uint32_t n = generator.uniform_u32(r.first, r.last);
      // These bounds are asserted before n is used, since n - r.first is an index into counts.
      ASSERT_GE(n, r.first);
      ASSERT_LE(n, r.last);
      ++counts[n - r.first];
    }
    // The range 5 to 5 has a single category and so no degrees of freedom; for it only the bounds
    // are checked.
    if (counts.size() > 1) {
      EXPECT_LT(chi_square(counts, draws), chi_square_bound(counts.size())) << r.first << "-" << r.last;
    }
  }
  for (std::size_t pieces : {2u, 3u, 7u}) {
    std::vector<long> counts(pieces);
    // at() throws on an index equal to or beyond pieces, so the upper bound is checked along with
    // the spread.
    for (long i = 0; i < 30000; ++i) ++counts.at(generator.uniform_index(pieces));
    EXPECT_LT(chi_square(counts, 30000), chi_square_bound(pieces)) << pieces;
  }
  long shiny = 0;
  // Chosen so that the expected count is a round 10,000, which is one shiny in 128.
  const long trials = 1'280'000;
  for (long i = 0; i < trials; ++i) {
    double x = generator.uniform_real();
    ASSERT_GE(x, 0.0);
    ASSERT_LT(x, 1.0);
    // Uses the same comparison as the pick, where a value equal to the odds counts as shiny.
    shiny += x <= SHINY_ODDS;
  }
  // 10,000 expected; five standard deviations is about 500.
  EXPECT_NEAR(static_cast<double>(shiny), 10000.0, 500.0);
}

TEST(Xoshiro256, FullRangeAndEndsAreReached) {
  Xoshiro256 generator = Xoshiro256::with_seed(7);
  bool saw_first = false, saw_last = false;
  for (int i = 0; i < 1000; ++i) {
    // Both ends belong to the range; in 1,000 draws from three numbers, missing either end by
    // chance is practically impossible.
    std::uint32_t n = generator.uniform_u32(1, 3);
    saw_first |= n == 1;
    saw_last |= n == 3;
  }
  EXPECT_TRUE(saw_first && saw_last);
  // The widest range must not overflow its span.
  generator.uniform_u32(0, 0xffffffffu);
  // A range of one number at the very top of the type must give that number back.
  EXPECT_EQ(generator.uniform_u32(0xffffffffu, 0xffffffffu), 0xffffffffu);
}

}  // namespace
}  // namespace tintcast
