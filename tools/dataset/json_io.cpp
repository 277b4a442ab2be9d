// The JSON reading and writing every data-set tool shares, so that a document is read by one set
// of flags and a string written by one escaper, whichever tool touches it.
#include "dataset/json_io.hpp"

#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "dataset/data_error.hpp"

namespace tintcast {

namespace {

// What RapidJSON takes for white space between and after values, as RFC 8259 has it.
bool is_json_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string at_byte(std::size_t offset) { return "byte " + std::to_string(offset); }

}  // namespace

DataDocument parse_json_document(std::string_view text, const std::filesystem::path& file) {
  // tintcast reads the catalogue it embeds as plain bytes up to its end. RapidJSON's reader of a
  // text with a length skips a byte order mark and stops at a NUL byte, so the document is read
  // here from a plain memory stream instead, up to where it ends, and the rest checked by hand:
  // what a tool takes, tintcast reads the same way.
  if (text.starts_with("\xef\xbb\xbf")) {
    fail(file, at_byte(0) + ": a UTF-8 byte order mark, which tintcast does not read; save the file without one");
  }
  constexpr unsigned kFlags =
      rapidjson::kParseValidateEncodingFlag | rapidjson::kParseIterativeFlag | rapidjson::kParseStopWhenDoneFlag;
  DataDocument document;
  rapidjson::MemoryStream stream(text.data(), text.size());
  try {
    document.ParseStream<kFlags>(stream);
  } catch (const std::bad_alloc&) {
    fail(file, "out of memory while parsing the document");
  }
  if (document.HasParseError()) {
    const std::size_t offset = document.GetErrorOffset();
    // The memory stream gives a NUL at the end too, so only one that stands in the text is one.
    if (offset < text.size() && text[offset] == '\0') fail(file, at_byte(offset) + ": a NUL byte inside the document");
    fail(file, "invalid JSON at " + at_byte(offset) + ": " + rapidjson::GetParseError_En(document.GetParseError()));
  }
  std::size_t rest = stream.Tell();
  while (rest < text.size() && is_json_space(text[rest])) ++rest;
  if (rest < text.size()) {
    if (text[rest] == '\0') {
      fail(file, at_byte(rest) + ": a NUL byte after the document; nothing but white space may follow it");
    }
    fail(file, "invalid JSON at " + at_byte(rest) + ": " +
                   rapidjson::GetParseError_En(rapidjson::kParseErrorDocumentRootNotSingular));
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
