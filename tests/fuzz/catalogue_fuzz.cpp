// Fuzzes the catalogue reader and its queries: a failure is one of the two
// kinds, and the queries agree with a plain walk wherever the shape allows.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "catalogue.hpp"
#include "json_document.hpp"
#include "shared/utf8.hpp"

namespace {

using namespace tintcast;

[[noreturn]] void broken(const char* invariant, std::string_view detail = {}) {
  std::fprintf(stderr, "invariant broken: %s\n%.*s\n", invariant, static_cast<int>(detail.size()), detail.data());
  std::abort();
}

void require(bool ok, const char* invariant, std::string_view detail = {}) {
  if (!ok) broken(invariant, detail);
}

// The error of a failed parse, or nothing; checks what every failure must hold.
const ShowError* failure(const std::variant<std::unique_ptr<Catalogue>, ShowError>& parsed, std::string_view text) {
  const auto* error = std::get_if<ShowError>(&parsed);
  if (error == nullptr) return nullptr;
  require(error->kind == ShowErrorKind::InvalidData || error->kind == ShowErrorKind::UnexpectedEof,
          "a parse failure is invalid data or an unexpected end", error->message);
  const std::size_t at = error->message.rfind(" (at byte ");
  require(at != std::string::npos && error->message.ends_with(")"), "the message says where", error->message);
  const std::size_t offset = std::strtoull(error->message.c_str() + at + 10, nullptr, 10);
  require(offset <= text.size(), "the fault lies inside the text", error->message);
  return error;
}

// Every string of the tree, keys included, reaches the output as it is, and
// all output is UTF-8. Walked with a stack of its own: the tree may be deep.
void check_strings_are_utf8(const JsonValue& root) {
  std::vector<const JsonValue*> pending{&root};
  while (!pending.empty()) {
    const JsonValue& value = *pending.back();
    pending.pop_back();
    if (value.IsString()) {
      require(is_valid_utf8(json_text(value)), "strings of a parsed document are UTF-8", json_text(value));
    } else if (value.IsArray()) {
      for (const auto& element : value.GetArray()) pending.push_back(&element);
    } else if (value.IsObject()) {
      for (const auto& entry : value.GetObject()) {
        require(is_valid_utf8(json_text(entry.name)), "keys of a parsed document are UTF-8", json_text(entry.name));
        pending.push_back(&entry.value);
      }
    }
  }
}

// Whether the queries may run: they stop the process (status 101) on a shape
// they refuse, which the fuzzer would take for a crash.
bool every_entry_named(const JsonValue& document) {
  if (!document.IsArray()) return false;
  for (const auto& entry : document.GetArray()) {
    const JsonValue* name = json_member(entry, "name");
    if (name == nullptr || !name->IsString()) return false;
  }
  return true;
}

// The forms of every entry named `name` by a plain walk, or false when one of
// those entries has forms that forms_of refuses.
bool expected_forms(const JsonValue& document, std::string_view name, std::vector<std::string_view>& forms) {
  for (const auto& entry : document.GetArray()) {
    if (json_text(*json_member(entry, "name")) != name) continue;
    const JsonValue* list = json_member(entry, "forms");
    if (list == nullptr || !list->IsArray()) return false;
    for (const auto& form : list->GetArray()) {
      if (!form.IsString()) return false;
      forms.push_back(json_text(form));
    }
  }
  return true;
}

// Whether two trees are equal, walked with a stack of their own: RapidJSON's
// operator== recurses, and the tree may be deep.
template <typename Left, typename Right>
bool same_tree(const Left& left, const Right& right) {
  std::vector<std::pair<const Left*, const Right*>> pending{{&left, &right}};
  while (!pending.empty()) {
    auto [a, b] = pending.back();
    pending.pop_back();
    if (a->GetType() != b->GetType()) return false;
    if (a->IsString()) {
      if (json_text(*a) != json_text(*b)) return false;
    } else if (a->IsArray()) {
      if (a->Size() != b->Size()) return false;
      for (rapidjson::SizeType i = 0; i < a->Size(); ++i) pending.emplace_back(&(*a)[i], &(*b)[i]);
    } else if (a->IsObject()) {
      if (a->MemberCount() != b->MemberCount()) return false;
      auto y = b->MemberBegin();
      for (auto x = a->MemberBegin(); x != a->MemberEnd(); ++x, ++y) {
        if (json_text(x->name) != json_text(y->name)) return false;
        pending.emplace_back(&x->value, &y->value);
      }
    } else if (!(*a == *b)) {
      return false;
    }
  }
  return true;
}

// The catalogue is read with a stream and an encoding of its own, the encoding
// checked as the strings go by: what it gives must be what RapidJSON reading
// the text with its own stream gives, checked afterwards as a whole.
void check_reading(const std::variant<std::unique_ptr<Catalogue>, ShowError>& parsed, std::string_view text) {
  const std::size_t not_utf8 = first_invalid_utf8(text);
  if (const auto* error = std::get_if<ShowError>(&parsed)) {
    constexpr std::string_view kEncoding = "Invalid encoding in string. (at byte ";
    if (error->message.starts_with(kEncoding)) {
      require(error->message == std::string(kEncoding) + std::to_string(not_utf8) + ")",
              "the encoding fault is the first byte of the text that is not UTF-8", error->message);
    }
    return;
  }
  require(not_utf8 == std::string_view::npos, "a text that parses is UTF-8 throughout");
  const std::string copy(text);  // NUL-terminated for RapidJSON's own stream
  rapidjson::Document reference;
  reference.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseStopWhenDoneFlag>(copy.c_str());
  require(!reference.HasParseError(), "RapidJSON's own reading accepts what ours accepts");
  const rapidjson::Value& reference_root = reference;
  require(same_tree(std::get<0>(parsed)->root(), reference_root), "our reading gives RapidJSON's tree");
}

void check_queries(const JsonValue& document) {
  std::vector<std::string_view> listed;
  walk_listed_names(document, [&](std::string_view name) { listed.push_back(name); });
  require(listed.size() <= (document.IsArray() ? document.Size() : 0), "the walk gives at most one name per entry");
  if (!every_entry_named(document)) return;

  const std::vector<std::string_view> names = catalogue_names(document);
  require(names == listed, "catalogue_names and the listing walk agree on a well-formed document");
  require(forms_of(document, "\x01 no such name").empty(), "an unknown name has no forms");

  // A few distinct names are enough; each query walks the whole array.
  std::vector<std::string_view> asked;
  for (std::string_view name : names) {
    if (asked.size() == 8) break;
    bool seen = false;
    for (std::string_view other : asked) seen = seen || other == name;
    if (seen) continue;
    asked.push_back(name);
    std::vector<std::string_view> forms;
    if (!expected_forms(document, name, forms)) continue;
    require(forms_of(document, name) == forms, "forms_of joins the forms of every entry of that name");
    std::vector<std::string_view> alternates;
    for (std::string_view form : forms) {
      if (form != "regular") alternates.push_back(form);
    }
    require(alternate_forms(forms) == alternates, "alternate_forms drops exactly \"regular\"");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto parsed = parse_catalogue(text);
  check_reading(parsed, text);
  if (failure(parsed, text) != nullptr) return 0;

  const JsonValue& document = std::get<0>(parsed)->root();
  check_strings_are_utf8(document);
  check_queries(document);

  // A complete document followed by more than white space is invalid data.
  std::string longer(text);
  longer += "]";
  const auto extended = parse_catalogue(longer);
  const ShowError* error = failure(extended, longer);
  require(error != nullptr && error->kind == ShowErrorKind::InvalidData, "text after the value is invalid data");

  // Cutting a valid document short leaves either a valid document (a shorter
  // number, less trailing space) or a text that stops inside a value.
  const std::size_t step = size <= 256 ? 1 : size / 64;
  for (std::size_t cut = 0; cut < size; cut += step) {
    const std::string_view prefix = text.substr(0, cut);
    const auto shortened = parse_catalogue(prefix);
    if (const ShowError* cut_error = failure(shortened, prefix)) {
      require(cut_error->kind == ShowErrorKind::UnexpectedEof, "a cut-short document is an unexpected end",
              std::string(prefix) + "\n" + cut_error->message);
    }
  }
  return 0;
}
