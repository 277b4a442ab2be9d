// Jaro-Winkler similarity over characters;
// the parser uses it to suggest a long name for a mistyped one.
#include "cli/similarity.hpp"

#include "shared/utf8.hpp"

#include <algorithm>
#include <vector>

namespace tintcast::cli {
namespace {

// One character per element: a code point, or 0x110000 + byte for a byte
// that belongs to no well-formed sequence (so it equals only the same byte).
std::vector<char32_t> decode(std::string_view text) {
  std::vector<char32_t> chars;
  chars.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    const std::size_t len = utf8_sequence_length(text, pos);
    if (len == 0) {
      chars.push_back(char32_t{0x110000} + lead);
      ++pos;
      continue;
    }
    char32_t code = len == 1 ? lead : (lead & (0x7Fu >> len));
    for (std::size_t k = 1; k < len; ++k) {
      code = (code << 6) | (static_cast<unsigned char>(text[pos + k]) & 0x3Fu);
    }
    chars.push_back(code);
    pos += len;
  }
  return chars;
}

}  // namespace

double similarity(std::string_view a, std::string_view b) {
  if (a == b) return 1.0;
  const std::vector<char32_t> ca = decode(a);
  const std::vector<char32_t> cb = decode(b);
  const std::size_t la = ca.size();
  const std::size_t lb = cb.size();
  if (la == 0 || lb == 0 || (la == 1 && lb == 1)) return 0.0;

  const std::size_t window = std::max(la, lb) / 2 - 1;  // max(la, lb) >= 2 here
  std::vector<bool> taken(lb, false);
  std::size_t matches = 0;
  std::size_t transpositions = 0;
  std::size_t previous = 0;
  for (std::size_t i = 0; i < la; ++i) {
    const std::size_t first = i > window ? i - window : 0;
    const std::size_t last = std::min(lb - 1, i + window);
    for (std::size_t j = first; j <= last; ++j) {
      if (!taken[j] && ca[i] == cb[j]) {
        taken[j] = true;
        ++matches;
        if (j < previous) ++transpositions;
        previous = j;
        break;
      }
    }
  }

  double jaro = 0.0;
  if (matches != 0) {
    const auto m = static_cast<double>(matches);
    jaro = (m / static_cast<double>(la) + m / static_cast<double>(lb) +
            (m - static_cast<double>(transpositions)) / m) /
           3.0;
  }
  std::size_t prefix = 0;
  while (prefix < la && prefix < lb && ca[prefix] == cb[prefix]) ++prefix;
  const double result = jaro + 0.1 * static_cast<double>(prefix) * (1.0 - jaro);
  return std::min(result, 1.0);
}

}  // namespace tintcast::cli
