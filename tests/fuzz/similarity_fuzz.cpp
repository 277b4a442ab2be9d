// Fuzzes the similarity behind "Did you mean": any two texts, UTF-8 or not,
// give a number in [0, 1], and exactly 1 for two equal texts.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "cli/similarity.hpp"
#include "shared/utf8.hpp"

namespace {

using tintcast::cli::similarity;

void require(bool ok, const char* invariant, std::string_view a, std::string_view b, double value) {
  if (ok) return;
  std::fprintf(stderr, "invariant broken: %s\na = \"%.*s\"\nb = \"%.*s\"\nsimilarity = %.17g\n", invariant,
               static_cast<int>(a.size()), a.data(), static_cast<int>(b.size()), b.data(), value);
  std::abort();
}

// The characters of a text as the similarity counts them: each well-formed
// sequence is one, and so is each byte that belongs to none.
std::vector<std::string_view> characters(std::string_view text) {
  std::vector<std::string_view> chars;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t len = std::max<std::size_t>(1, tintcast::utf8_sequence_length(text, pos));
    chars.push_back(text.substr(pos, len));
    pos += len;
  }
  return chars;
}

void check_pair(std::string_view a, std::string_view b) {
  const double s = similarity(a, b);
  require(!std::isnan(s) && s >= 0.0 && s <= 1.0, "the similarity lies in [0, 1]", a, b, s);
  require(similarity(a, b) == s, "the same texts give the same similarity", a, b, s);
  if (a == b) {
    require(s == 1.0, "equal texts give exactly 1", a, b, s);
    return;
  }
  const auto ca = characters(a);
  const auto cb = characters(b);
  if (ca.empty() || cb.empty() || (ca.size() == 1 && cb.size() == 1)) {
    require(s == 0.0, "an empty text, or two different characters, give 0", a, b, s);
  }
  const bool shared = std::any_of(ca.begin(), ca.end(), [&](std::string_view c) {
    return std::find(cb.begin(), cb.end(), c) != cb.end();
  });
  if (!shared) require(s == 0.0, "texts without a common character give 0", a, b, s);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The typed text, a NUL, then the candidate; without a NUL, the two halves.
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::size_t split = input.find('\0');
  const bool separated = split != std::string_view::npos;
  if (!separated) split = size / 2;
  const std::string_view a = input.substr(0, split);
  const std::string_view b = input.substr(separated ? split + 1 : split);

  check_pair(a, b);
  check_pair(b, a);
  check_pair(a, a);
  const std::string copy(a);  // equal by content, not by address
  check_pair(a, copy);
  return 0;
}
