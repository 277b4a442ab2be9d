// The generation table's rules and its stored form, shared by the importer (which writes the
// table) and the embedding step (which checks it again before compiling it in).
#include "sprite-import/generations.hpp"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <set>

namespace tintcast {

namespace {

// Supplies, reads, checks and writes the table that divides the catalogue numbers into
// generations. parse_generations judges only the JSON's structure and types, and check_generations
// judges the values, so a table read from text needs both, in that order. generations_json turns a
// table back into text that parse_generations can read, provided check_generations accepts the
// table. Problems come back as message text, the first one found ending the work.
std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// A JSON string of `text`, which check_generations has kept free of control characters.
std::string json_string(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// Keys are typed after --random, where "," separates a list and "-" a range, and the shell
// completions write them into their scripts unquoted: letters, digits and "_" only.
bool usable_key_character(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

// Both ends of a range are inclusive and each starts right after the one before. The last ends at
// 898, so check_generations refuses this table for a catalogue with fewer entries.
Generations pokesprite_generations() {
  return {
      {"1", 1, 151, "Kanto"},    {"2", 152, 251, "Johto"}, {"3", 252, 386, "Hoenn"},
      {"4", 387, 493, "Sinnoh"}, {"5", 494, 649, "Unova"}, {"6", 650, 721, "Kalos"},
      {"7", 722, 809, "Alola"},  {"8", 810, 898, "Galar"},
  };
}

// Puts the whole catalogue under key "1", the key check_generations insists on. For an empty
// catalogue the range would be 1-0, which that check refuses.
Generations single_generation(std::size_t entry_count) {
  return {{"1", 1, static_cast<std::uint32_t>(entry_count), ""}};
}

std::variant<Generations, std::string> parse_generations(std::string_view text) {
  rapidjson::Document document;
  // Iterative, so deep nesting is an error rather than a stack overflow.
  document.Parse<rapidjson::kParseValidateEncodingFlag | rapidjson::kParseIterativeFlag>(text.data(), text.size());
  if (document.HasParseError()) {
    return "invalid JSON at byte " + std::to_string(document.GetErrorOffset()) + ": " +
           rapidjson::GetParseError_En(document.GetParseError());
  }
  if (!document.IsArray()) return std::string("the document is not an array of generations");
  Generations table;
  for (const auto& value : document.GetArray()) {
    // A row joins the table only once it is complete, so the size plus one is the position being
    // read: with two rows stored, the message says "generation 3".
    const std::string where = "generation " + std::to_string(table.size() + 1);
    if (!value.IsObject()) return where + " is not an object";
    Generation row;
    bool has_key = false, has_first = false, has_last = false;
    for (const auto& member : value.GetObject()) {
      // Taken with its length, since a JSON string may contain an escaped null character that
      // would cut a C string short.
      const std::string_view name(member.name.GetString(), member.name.GetStringLength());
      const rapidjson::Value& v = member.value;
      if (name == "key" || name == "label") {
        if (!v.IsString()) return where + ": " + quoted(name) + " is not a string";
        (name == "key" ? row.key : row.label).assign(v.GetString(), v.GetStringLength());
        if (name == "key") has_key = true;
        if (name == "label" && row.label.empty()) return where + ": \"label\" is empty";
      } else if (name == "first" || name == "last") {
        // IsUint turns away negative numbers, fractions and values beyond 32 bits, so GetUint is
        // valid below. Zero passes here and is left to check_generations.
        if (!v.IsUint()) return where + ": " + quoted(name) + " is not a catalogue number";
        (name == "first" ? row.first : row.last) = v.GetUint();
        (name == "first" ? has_first : has_last) = true;
      } else {
        // Refusing unknown members reports a misspelt "label" instead of silently dropping it.
        return where + " has the unknown member " + quoted(name);
      }
    }
    // The flags are needed because a missing number and a given 0 would look the same in the row.
    if (!has_key || !has_first || !has_last) return where + " must have the members \"key\", \"first\" and \"last\"";
    table.push_back(std::move(row));
  }
  return table;
}

// Returns nothing when the table is sound. Gaps between ranges are allowed: 1-151 followed by
// 200-251 passes.
std::optional<std::string> check_generations(const Generations& table, std::size_t entry_count) {
  if (table.empty()) return std::string("the table holds no generation");
  // The views point into the table's own keys, which stay unchanged for the whole call.
  std::set<std::string_view> keys;
  const Generation* previous = nullptr;
  for (const Generation& row : table) {
    const std::string where = "generation " + quoted(row.key);
    if (row.key.empty()) return std::string("a generation has an empty key");
    for (const char c : row.key) {
      if (!usable_key_character(c)) {
        return where + ": a key holds only letters, digits and \"_\" (\",\" and \"-\" join keys after --random)";
      }
    }
    if (!keys.insert(row.key).second) return where + " is listed twice";
    for (const char c : row.label) {
      // Without the cast, the bytes of a non-ASCII letter would be negative where char is signed
      // and count as control characters: 0xc3 would be -61.
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return where + ": the label holds a control character";
    }
    if (row.first < 1 || row.first > row.last) {
      return where + ": the range " + std::to_string(row.first) + "-" + std::to_string(row.last) +
             " does not run from a first catalogue number of 1 or more up to a last one";
    }
    // Testing `last` is enough, as `first` is already known not to exceed it.
    if (row.last > entry_count) {
      return where + ": the range " + std::to_string(row.first) + "-" + std::to_string(row.last) +
             " reaches beyond the " + std::to_string(entry_count) + " catalogue entries";
    }
    // Comparing with the row before covers all earlier rows, because those already ascend. After
    // 1-151, a range from 151 is refused and one from 152 accepted.
    if (previous != nullptr && row.first <= previous->last) {
      return where + ": the range " + std::to_string(row.first) + "-" + std::to_string(row.last) +
             " does not come after that of generation " + quoted(previous->key) + " (" +
             std::to_string(previous->first) + "-" + std::to_string(previous->last) +
             "); ranges stand in ascending order and do not overlap";
    }
    previous = &row;
  }
  if (!keys.contains("1")) {
    return std::string("no generation has the key \"1\", which tintcast draws from when no --random is given");
  }
  return std::nullopt;
}

std::string generations_json(const Generations& table) {
  std::string out = "[";
  for (std::size_t i = 0; i < table.size(); ++i) {
    const Generation& row = table[i];
    // The separator goes before each row, so no comma follows the last one.
    out += i == 0 ? "\n  " : ",\n  ";
    out += "{\"key\": " + json_string(row.key) + ", \"first\": " + std::to_string(row.first) +
           ", \"last\": " + std::to_string(row.last);
    // An empty label is left out rather than written as "", which parse_generations would refuse.
    if (!row.label.empty()) out += ", \"label\": " + json_string(row.label);
    out += "}";
  }
  out += table.empty() ? "]" : "\n]";
  return out;
}

}  // namespace tintcast
