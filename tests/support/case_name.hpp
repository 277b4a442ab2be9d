// Names for the cases of a TEST_P: words the reader knows the case by, the same in every build,
// where GoogleTest would otherwise print the case's bytes.
#pragma once

#include <string>
#include <string_view>

namespace tintcast::testing {

// The words as one GoogleTest name: each word capitalised, everything but letters and digits
// dropped ("a second line" -> "ASecondLine").
inline std::string case_name(std::string_view words) {
  std::string name;
  bool word_start = true;
  for (const char c : words) {
    // ASCII by hand: the same name whatever the locale.
    const bool lower = c >= 'a' && c <= 'z';
    if (!lower && !(c >= 'A' && c <= 'Z') && !(c >= '0' && c <= '9')) {
      word_start = true;
      continue;
    }
    name += word_start && lower ? static_cast<char>(c - 'a' + 'A') : c;
    word_start = false;
  }
  return name;
}

// The name generator of an INSTANTIATE_TEST_SUITE_P whose cases have a `name` field.
struct ByCaseName {
  template <class Info>
  std::string operator()(const Info& info) const {
    return case_name(info.param.name);
  }
};

}  // namespace tintcast::testing
