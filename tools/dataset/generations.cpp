// The generation table's rules and its stored form, shared by the importer (which writes the
// table) and the embedding step (which checks it again before compiling it in).
#include "dataset/generations.hpp"

#include <set>

#include "dataset/data_error.hpp"
#include "dataset/json_io.hpp"
#include "dataset/names.hpp"
#include "dataset/regular_file.hpp"

namespace tintcast {

namespace {

// Keys are typed after --random, where "," separates a list and "-" a range, and the shell
// completions write them into their scripts unquoted: letters, digits and "_" only.
bool usable_key_character(char c) {
  // Explicit ASCII ranges keep the answer independent of the locale, and each byte of a multi-byte
  // UTF-8 letter is refused.
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

// Each row starts right after the one before it ends, so check_generations accepts this table for
// any catalogue of at least 898 entries.
Generations pokesprite_generations() {
  return {
      {"1", 1, 151, "Kanto"},    {"2", 152, 251, "Johto"}, {"3", 252, 386, "Hoenn"},
      {"4", 387, 493, "Sinnoh"}, {"5", 494, 649, "Unova"}, {"6", 650, 721, "Kalos"},
      {"7", 722, 809, "Alola"},  {"8", 810, 898, "Galar"},
  };
}

Generations single_generation(std::size_t entry_count) {
  // The empty label means none. For 0 entries the row is 1-0, which check_generations refuses
  // because first exceeds last.
  return {{"1", 1, static_cast<std::uint32_t>(entry_count), ""}};
}

std::string read_generations_text(const std::filesystem::path& file) {
  // A row takes some 60 bytes.
  return read_regular_file(file, std::size_t{1} << 20);
}

Generations parse_generations(std::string_view text, const std::filesystem::path& file) {
  const DataDocument document = parse_json_document(text, file);
  if (!document.IsArray()) fail(file, "the document is not an array of generations");
  Generations table;
  for (const auto& value : document.GetArray()) {
    // Rows are pushed only once complete, so size() + 1 is the 1-based position of the row being
    // read: with two rows stored, messages say "generation 3".
    const std::string where = "generation " + std::to_string(table.size() + 1);
    if (!value.IsObject()) fail(file, where + " is not an object");
    Generation row;
    bool has_key = false, has_first = false, has_last = false;
    // The set starts afresh for each row, and its views point into the document, which outlives
    // it.
    std::set<std::string_view> seen;
    for (const auto& member : value.GetObject()) {
      const std::string_view name(member.name.GetString(), member.name.GetStringLength());
      const DataValue& v = member.value;
      // RapidJSON keeps every copy of a repeated member, and which one counts would be a guess.
      if (!seen.insert(name).second) fail(file, where + ": the member " + in_quotes(name) + " is given twice");
      if (name == "key" || name == "label") {
        if (!v.IsString()) fail(file, where + ": " + in_quotes(name) + " is not a string");
        (name == "key" ? row.key : row.label).assign(v.GetString(), v.GetStringLength());
        if (name == "key") has_key = true;
        // An empty label stands for "no label" in a Generation and generations_json leaves it out,
        // so accepting one here would lose the member on rewriting.
        if (name == "label" && row.label.empty()) fail(file, where + ": \"label\" is empty");
      } else if (name == "first" || name == "last") {
        // Negative numbers, fractions and values above 4294967295 stop here, before GetUint. A 0
        // passes and is left to check_generations.
        if (!v.IsUint()) fail(file, where + ": " + in_quotes(name) + " is not a catalogue number");
        (name == "first" ? row.first : row.last) = v.GetUint();
        (name == "first" ? has_first : has_last) = true;
      } else {
        fail(file, where + " has the unknown member " + in_quotes(name));
      }
    }
    // The flags tell a missing number from a given 0, since both would leave the field at 0. An
    // empty key counts as present here.
    if (!has_key || !has_first || !has_last) fail(file, where + " must have the members \"key\", \"first\" and \"last\"");
    table.push_back(std::move(row));
  }
  return table;
}

void check_generations(const Generations& table, std::size_t entry_count, const std::filesystem::path& file) {
  if (table.empty()) fail(file, "the table holds no generation");
  std::set<std::string_view> keys;
  const Generation* previous = nullptr;
  for (const Generation& row : table) {
    const std::string where = "generation " + in_quotes(row.key);
    if (row.key.empty()) fail(file, "a generation has an empty key");
    for (const char c : row.key) {
      if (!usable_key_character(c)) {
        fail(file, where + ": a key holds only letters, digits and \"_\" (\",\" and \"-\" join keys after --random)");
      }
    }
    if (!keys.insert(row.key).second) fail(file, where + " is listed twice");
    // The completions show the label on the user's terminal, so it follows the rules of a name's text.
    check_shown_text(row.label, file, where + ": the label");
    if (row.first < 1 || row.first > row.last) {
      fail(file, where + ": the range " + std::to_string(row.first) + "-" + std::to_string(row.last) +
                     " does not run from a first catalogue number of 1 or more up to a last one");
    }
    // As first <= last already holds, bounding last bounds both ends.
    if (row.last > entry_count) {
      fail(file, where + ": the range " + std::to_string(row.first) + "-" + std::to_string(row.last) +
                     " reaches beyond the " + std::to_string(entry_count) + " catalogue entries");
    }
    // Comparing with the previous row alone is enough, since every accepted row ends below the
    // start of the next. After 1-151, a row 151-251 fails because 151 <= 151, while 200-251
    // passes: gaps are allowed.
    if (previous != nullptr && row.first <= previous->last) {
      fail(file, where + ": the range " + std::to_string(row.first) + "-" + std::to_string(row.last) +
                     " does not come after that of generation " + in_quotes(previous->key) + " (" +
                     std::to_string(previous->first) + "-" + std::to_string(previous->last) +
                     "); ranges stand in ascending order and do not overlap");
    }
    previous = &row;
  }
  // This waits until the loop has ended because the key "1" may stand in any row.
  if (!keys.contains("1")) {
    fail(file, "no generation has the key \"1\", which tintcast draws from when no --random is given");
  }
}

std::string generations_json(const Generations& table) {
  std::string out = "[";
  for (std::size_t i = 0; i < table.size(); ++i) {
    const Generation& row = table[i];
    // The separator goes before each row, so no comma trails the last one, which parse_generations
    // would reject as invalid JSON.
    out += i == 0 ? "\n  " : ",\n  ";
    out += "{\"key\": " + json_string(row.key) + ", \"first\": " + std::to_string(row.first) +
           ", \"last\": " + std::to_string(row.last);
    if (!row.label.empty()) out += ", \"label\": " + json_string(row.label);
    out += "}";
  }
  // An empty table becomes "[]" on one line.
  out += table.empty() ? "]" : "\n]";
  return out;
}

}  // namespace tintcast
