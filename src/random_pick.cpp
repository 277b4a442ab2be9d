// Random pick: at most three draws, always in the same order (the piece of a
// list, the catalogue number, the shiny chance), each made exactly once.
#include "random_pick.hpp"

#include <cerrno>
#include <cstring>
#include <string>
#include <sys/random.h>

namespace tintcast {

namespace {

// The row index of `key` in `table`, by exact comparison, or nullopt.
std::optional<std::size_t> generation_row(GenerationTable table, std::string_view key) {
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (table[i].key == key) return i;
  }
  return std::nullopt;
}

// The 128-bit product of two 64-bit numbers, as its two halves.
struct Product128 {
  std::uint64_t high;
  std::uint64_t low;
};

Product128 multiply(std::uint64_t a, std::uint64_t b) {
#if defined(__SIZEOF_INT128__)
  __extension__ using Uint128 = unsigned __int128;
  const Uint128 product = static_cast<Uint128>(a) * b;
  return {static_cast<std::uint64_t>(product >> 64), static_cast<std::uint64_t>(product)};
#else
  // 32-bit targets (armhf) have no 128-bit integer: four 32 x 32-bit products.
  const std::uint64_t a_low = a & 0xffffffffu, a_high = a >> 32;
  const std::uint64_t b_low = b & 0xffffffffu, b_high = b >> 32;
  const std::uint64_t low_low = a_low * b_low, low_high = a_low * b_high;
  const std::uint64_t high_low = a_high * b_low, high_high = a_high * b_high;
  const std::uint64_t middle = (low_low >> 32) + (low_high & 0xffffffffu) + (high_low & 0xffffffffu);
  return {high_high + (low_high >> 32) + (high_low >> 32) + (middle >> 32), (middle << 32) | (low_low & 0xffffffffu)};
#endif
}

std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

std::uint64_t splitmix64(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

}  // namespace

int read_entropy(void* buffer, std::size_t size, GetrandomCall call) {
  auto* out = static_cast<unsigned char*>(buffer);
  int interruptions = 0;
  while (size > 0) {
    ssize_t n = call(out, size, 0);
    if (n < 0) {
      // A source that is interrupted without end must not hang the run.
      if (errno == EINTR && ++interruptions <= kEntropyInterruptions) continue;
      return errno;
    }
    if (n == 0) return EIO;  // nothing for a request of something: it will not get better
    interruptions = 0;
    out += n;
    size -= static_cast<std::size_t>(n);
  }
  return 0;
}

int os_entropy(void* buffer, std::size_t size) { return read_entropy(buffer, size, &::getrandom); }

Xoshiro256 Xoshiro256::seeded_from(EntropySource source) {
  Xoshiro256 generator;
  if (int error = source(generator.state_, sizeof generator.state_)) {
    fatal_stop("cannot seed the random generator from the operating system's entropy source: ", std::strerror(error));
  }
  // An all-zero state would stay zero forever.
  if ((generator.state_[0] | generator.state_[1] | generator.state_[2] | generator.state_[3]) == 0) {
    generator.state_[0] = 1;
  }
  return generator;
}

Xoshiro256 Xoshiro256::with_seed(std::uint64_t seed) {
  Xoshiro256 generator;
  for (auto& word : generator.state_) word = splitmix64(seed);
  return generator;
}

std::uint64_t Xoshiro256::next() {
  std::uint64_t* s = state_;
  std::uint64_t result = rotl(s[1] * 5, 7) * 9;
  std::uint64_t t = s[1] << 17;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = rotl(s[3], 45);
  return result;
}

std::uint64_t Xoshiro256::below(std::uint64_t bound) {
  // Multiply-shift with rejection of the short first interval.
  Product128 product = multiply(next(), bound);
  if (product.low < bound) {
    std::uint64_t threshold = -bound % bound;
    while (product.low < threshold) product = multiply(next(), bound);
  }
  return product.high;
}

std::size_t Xoshiro256::uniform_index(std::size_t count) { return static_cast<std::size_t>(below(count)); }

std::uint32_t Xoshiro256::uniform_u32(std::uint32_t first, std::uint32_t last) {
  std::uint64_t span = static_cast<std::uint64_t>(last) - first + 1;
  return first + static_cast<std::uint32_t>(below(span));
}

double Xoshiro256::uniform_real() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }

RandomGenerator& thread_generator() {
  thread_local Xoshiro256 generator = Xoshiro256::seeded_from(&os_entropy);
  return generator;
}

std::uint64_t entries_in_rows(GenerationTable rows) {
  std::uint64_t entries = 0;
  for (const GenerationRow& row : rows) entries += std::uint64_t{row.range.last} - row.range.first + 1;
  return entries;
}

std::uint32_t catalogue_number_in_rows(GenerationTable rows, std::uint32_t n) {
  for (const GenerationRow& row : rows.first(rows.size() - 1)) {
    std::uint64_t size = std::uint64_t{row.range.last} - row.range.first + 1;
    if (n < size) return row.range.first + n;
    n -= static_cast<std::uint32_t>(size);
  }
  return rows.back().range.first + n;
}

GenerationKeyRange pick_generation_key(std::string_view generation, RandomGenerator& generator) {
  if (generation.empty()) return {"1", "1"};
  if (generation.find(',') != std::string_view::npos) {
    std::size_t pieces = 1;
    for (char c : generation) pieces += c == ',';
    std::size_t chosen = generator.uniform_index(pieces);
    std::size_t start = 0;
    for (std::size_t i = 0; i < chosen; ++i) start = generation.find(',', start) + 1;
    std::string_view piece = generation.substr(start, generation.find(',', start) - start);
    return {piece, piece};
  }
  if (std::size_t dash = generation.find('-'); dash != std::string_view::npos) {
    std::string_view first = generation.substr(0, dash);
    std::string_view last = generation.substr(dash + 1);
    // "3-" reads as generation 3 alone.
    return {first, last.empty() ? first : last};
  }
  return {generation, generation};
}

std::optional<ShowError> show_random_pokemon(std::string_view generation, bool show_title, bool shiny, bool big,
                                             const RandomContext& context) {
  RandomGenerator& generator = context.generator != nullptr ? *context.generator : thread_generator();
  GenerationKeyRange keys = pick_generation_key(generation, generator);

  // The picked name is copied out and this parse released before the show
  // parses again, so the second parse reuses the first one's memory.
  std::string name;
  {
    auto parsed = parse_catalogue(context.show.catalogue_text);
    if (auto* error = std::get_if<ShowError>(&parsed)) return std::move(*error);
    auto names = catalogue_names(std::get<0>(parsed)->root());

    const GenerationTable table = context.generations;
    auto first = generation_row(table, keys.first);
    auto last = generation_row(table, keys.last);
    if (!first || !last || *first > *last) {
      std::string message = "Invalid generation '";
      message.append(generation).append("'\n");
      refuse(*context.show.out, message, context.show.end);
    }

    // The draw is over as many numbers as the rows hold entries, from the
    // first row's first one, so over rows without gaps it is the catalogue
    // number itself.
    const GenerationTable rows = table.subspan(*first, *last - *first + 1);
    const std::uint32_t base = rows.front().range.first;
    const auto top = static_cast<std::uint32_t>(base + (entries_in_rows(rows) - 1));
    std::uint32_t drawn = generator.uniform_u32(base, top);
    std::uint32_t number = catalogue_number_in_rows(rows, drawn - base);
    if (number == 0 || number > names.size()) {
      fatal_stop("catalogue number " + std::to_string(number) + " lies beyond the " + std::to_string(names.size()) +
                 " catalogue entries");
    }
    name = names[number - 1];
  }
  bool shiny_outcome = shiny || generator.uniform_real() <= SHINY_ODDS;
  return show_pokemon_by_name(name, show_title, shiny_outcome, big, std::nullopt, context.show);
}

}  // namespace tintcast
