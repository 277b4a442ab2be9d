// Parsing a test's own catalogue document, failing the test when it can't.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

#include "catalogue.hpp"

namespace tintcast::testing {

// The parsed document, or nullptr after recording a test failure.
inline std::unique_ptr<Catalogue> parse_ok(std::string_view text) {
  auto parsed = parse_catalogue(text);
  if (auto* error = std::get_if<ShowError>(&parsed)) {
    ADD_FAILURE() << "parse failed: " << error->message;
    return nullptr;
  }
  return std::move(std::get<0>(parsed));
}

}  // namespace tintcast::testing
