// What the data-set tools' unit tests share: the DataError a call ends with, if any, so a table
// of refusals can compare file and message directly.
#pragma once

#include <optional>
#include <utility>

#include "dataset/data_error.hpp"

namespace tintcast {

// The DataError that calling `call` throws, or nothing when it returns.
template <class Call>
std::optional<DataError> refusal_of(Call&& call) {
  try {
    std::forward<Call>(call)();
  } catch (const DataError& error) {
    return error;
  }
  return std::nullopt;
}

}  // namespace tintcast
