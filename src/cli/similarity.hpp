// Jaro-Winkler similarity behind the parser's "Did you mean" line.
#pragma once

#include <string_view>

namespace tintcast::cli {

// Jaro-Winkler similarity of the typed text `a` against the candidate `b`,
// counted in characters as `tintcast::count_chars` counts them (an invalid byte is one
// character, equal only to the same byte). Equal texts give 1; an empty text,
// or two different one-character texts, give 0. Otherwise the match window is
// floor(max(la, lb) / 2) - 1; each character of `a` in turn takes the first
// unmatched equal character of `b` inside the window; a match whose position
// in `b` lies before the previous match's is a transposition; Jaro is
// (m/la + m/lb + (m-t)/m) / 3 (0 without matches), and the result is
// J + 0.1 * p * (1 - J) capped at 1, p being the whole common prefix length.
double similarity(std::string_view a, std::string_view b);

}  // namespace tintcast::cli
