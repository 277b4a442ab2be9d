// The random pick: a generation text turned into a row of the generation
// table, a catalogue number drawn from it, and the one-in-128 shiny chance.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <sys/types.h>

#include "generation_table.hpp"
#include "show.hpp"

namespace tintcast {

// The chance of a shiny pick when --shiny is not given.
inline constexpr double SHINY_ODDS = 1.0 / 128.0;

// The three draws a pick makes; the real generator and the tests' scripted
// ones both provide them.
class RandomGenerator {
 public:
  // A uniform index in [0, count), for count >= 1.
  virtual std::size_t uniform_index(std::size_t count) = 0;
  // A uniform integer in [first, last], both included.
  virtual std::uint32_t uniform_u32(std::uint32_t first, std::uint32_t last) = 0;
  // A uniform real in [0, 1) with 53 bits of resolution.
  virtual double uniform_real() = 0;

 protected:
  ~RandomGenerator() = default;
};

// Fills `buffer` with `size` bytes of seed; gives 0, or the errno of the failure.
using EntropySource = int (*)(void* buffer, std::size_t size);

// The operating system's entropy source (getrandom).
int os_entropy(void* buffer, std::size_t size);

// A call with getrandom's contract: fills up to `size` bytes, or -1 and errno.
using GetrandomCall = ssize_t (*)(void* buffer, std::size_t size, unsigned flags);

// How many interrupted calls in a row the entropy read retries before it gives up.
inline constexpr int kEntropyInterruptions = 100;

// Fills `buffer` from `call`, retrying short reads and up to
// kEntropyInterruptions interruptions in a row; gives 0, or the errno of the failure.
int read_entropy(void* buffer, std::size_t size, GetrandomCall call);

// xoshiro256**: fast, small state, and good enough for picking a sprite.
class Xoshiro256 final : public RandomGenerator {
 public:
  // A generator seeded from `source`; a source that fails is a fatal stop.
  static Xoshiro256 seeded_from(EntropySource source);
  // A generator with a fixed seed, for reproducible tests.
  static Xoshiro256 with_seed(std::uint64_t seed);

  std::uint64_t next();
  std::size_t uniform_index(std::size_t count) override;
  std::uint32_t uniform_u32(std::uint32_t first, std::uint32_t last) override;
  double uniform_real() override;

 private:
  // A uniform value in [0, bound) without modulo bias (Lemire's method).
  std::uint64_t below(std::uint64_t bound);
  std::uint64_t state_[4] = {};
};

// The generator of the calling thread, seeded from the OS on first use.
RandomGenerator& thread_generator();

// The generation keys a generation text names, as a range of table rows:
// one generation ("1" gives "1" to "1") or several ("1-3" gives "1" to "3").
struct GenerationKeyRange {
  std::string_view first;
  std::string_view last;
};

// Chooses the key(s) from `generation`: "" is "1"; a text with "," is one of
// its pieces drawn uniformly; a text with "-" is a range; anything else is
// itself. Draws only for a "," list.
GenerationKeyRange pick_generation_key(std::string_view generation, RandomGenerator& generator);

// A run of consecutive table rows counted as one: how many entries the rows
// hold together, and the catalogue number of the n-th of them (from 0, n below
// that count), so that a draw of n picks evenly among exactly the rows'
// entries and never one between two rows. Over rows without gaps the n-th
// entry is the first row's first catalogue number plus n.
std::uint64_t entries_in_rows(GenerationTable rows);
std::uint32_t catalogue_number_in_rows(GenerationTable rows, std::uint32_t n);

// What a random pick needs beyond the show context: the generator to draw
// from, where none means the thread's generator, obtained as the pick's first
// step; and the generation table (the compiled-in one unless a test brings
// its own).
struct RandomContext {
  ShowContext show;
  RandomGenerator* generator = nullptr;
  GenerationTable generations = builtin_generation_table();
};

// Shows a random entry of the generation(s) `generation` names; an unknown
// generation prints its message and ends the process with status 1.
std::optional<ShowError> show_random_pokemon(std::string_view generation, bool show_title, bool shiny, bool big,
                                             const RandomContext& context = {});

}  // namespace tintcast
