// The JSON reading and writing every data-set tool shares, so that a document is read by one set
// of flags and a string written by one escaper, whichever tool touches it.
#include "dataset/json_text.hpp"

#include <rapidjson/error/en.h>

#include <algorithm>
#include <new>
#include <vector>

#include "dataset/data_error.hpp"

namespace tintcast {

DataDocument parse_json_document(std::string_view text, const std::filesystem::path& file) {
  constexpr unsigned kFlags = rapidjson::kParseValidateEncodingFlag | rapidjson::kParseIterativeFlag;
  DataDocument document;
  try {
    document.Parse<kFlags>(text.data(), text.size());
  } catch (const std::bad_alloc&) {
    fail(file, "out of memory while parsing the document");
  }
  if (document.HasParseError()) {
    fail(file, "invalid JSON at byte " + std::to_string(document.GetErrorOffset()) + ": " +
                   rapidjson::GetParseError_En(document.GetParseError()));
  }
  return document;
}

std::string json_string(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
    } else if (byte < 0x20) {
      constexpr char kHex[] = "0123456789abcdef";
      out += "\\u00";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xf];
      continue;
    }
    out += c;
  }
  return out + "\"";
}

unsigned nesting_depth(const DataValue& value) {
  struct Level {
    const DataValue* value;
    unsigned depth;
  };
  std::vector<Level> pending{{&value, 0}};
  unsigned deepest = 0;
  while (!pending.empty()) {
    const Level level = pending.back();
    pending.pop_back();
    if (level.value->IsArray()) {
      deepest = std::max(deepest, level.depth + 1);
      for (const auto& element : level.value->GetArray()) pending.push_back({&element, level.depth + 1});
    } else if (level.value->IsObject()) {
      deepest = std::max(deepest, level.depth + 1);
      for (const auto& member : level.value->GetObject()) pending.push_back({&member.value, level.depth + 1});
    }
  }
  return deepest;
}

}  // namespace tintcast
