// Catalogue parsing and queries over RapidJSON's value tree.
#include "catalogue.hpp"

#include <cstring>
#include <string>

#include <rapidjson/error/en.h>

#include "utf8.hpp"

namespace tintcast {

namespace {

// A member of an object element, or nullptr (JSON null) when there is none.
const rapidjson::Value* member(const rapidjson::Value& element, const char* key) {
  if (!element.IsObject()) return nullptr;
  auto it = element.FindMember(key);
  return it == element.MemberEnd() ? nullptr : &it->value;
}

std::string_view view(const rapidjson::Value& string) {
  return {string.GetString(), string.GetStringLength()};
}

// The `name` of element `index`, which the queries require to be a string.
std::string_view required_name(const rapidjson::Value& element, rapidjson::SizeType index) {
  const rapidjson::Value* name = member(element, "name");
  if (name == nullptr || !name->IsString()) {
    fatal_stop("catalogue entry " + std::to_string(index + 1) + " has no string member \"name\"");
  }
  return view(*name);
}

const rapidjson::Value& required_array(const rapidjson::Value& document) {
  if (!document.IsArray()) fatal_stop("catalogue document is not an array");
  return document;
}

bool is_hex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Whether `rest`, which starts at a backslash, ends before an escape sequence
// (or a surrogate pair of them) is complete.
bool ends_inside_escape(std::string_view rest) {
  std::size_t i = 0;
  for (int escape = 0; escape < 2; ++escape) {
    if (i == rest.size()) return escape == 1;
    if (rest[i++] != '\\') return false;
    if (i == rest.size()) return true;
    if (rest[i++] != 'u') return false;
    unsigned code = 0;
    for (int k = 0; k < 4; ++k, ++i) {
      if (i == rest.size()) return true;
      if (!is_hex(rest[i])) return false;
      code = code * 16 + static_cast<unsigned>(rest[i] <= '9' ? rest[i] - '0' : (rest[i] | 0x20) - 'a' + 10);
    }
    if (code < 0xd800 || code > 0xdbff) return false;  // no second half to wait for
  }
  return false;
}

// The offset of a "\u" escape of a low surrogate with no high one before it,
// or npos. RapidJSON 1.1 refuses a lone high surrogate but turns a lone low one
// into three bytes that are not UTF-8, which the check of the raw text can't
// see. Run after a successful parse, where every backslash starts a
// well-formed escape inside a string.
std::size_t lone_low_surrogate(std::string_view text) {
  std::size_t i = text.find('\\');
  while (i != std::string_view::npos) {
    if (text[i + 1] != 'u') {
      i = text.find('\\', i + 2);
      continue;
    }
    unsigned code = 0;
    for (std::size_t k = i + 2; k < i + 6; ++k) {
      char c = text[k];
      code = code * 16 + static_cast<unsigned>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
    }
    if (code >= 0xdc00 && code <= 0xdfff) return i;
    // A high surrogate comes with its low half, which RapidJSON has checked.
    i = text.find('\\', i + (code >= 0xd800 && code <= 0xdbff ? 12 : 6));
  }
  return std::string_view::npos;
}

// Whether the parser gave up because the text ran out inside a value. RapidJSON
// reports that as an error at the very end of the input (or an empty document),
// except inside an escape sequence, where it points at the backslash.
bool is_unexpected_end(rapidjson::ParseErrorCode code, std::size_t offset, std::string_view text) {
  switch (code) {
    case rapidjson::kParseErrorDocumentEmpty: return true;
    case rapidjson::kParseErrorDocumentRootNotSingular: return false;
    case rapidjson::kParseErrorStringEscapeInvalid:
    case rapidjson::kParseErrorStringUnicodeEscapeInvalidHex:
    case rapidjson::kParseErrorStringUnicodeSurrogateInvalid:
      if (offset < text.size() && ends_inside_escape(text.substr(offset))) return true;
      break;
    default: break;
  }
  return offset >= text.size();
}

}  // namespace

std::variant<std::unique_ptr<Catalogue>, ShowError> parse_catalogue(std::string_view text) {
  auto catalogue = std::make_unique<Catalogue>();
  // In-situ parsing needs a writable, NUL-terminated copy; the strings of the
  // tree then point into it instead of being copied one by one.
  catalogue->text = std::make_unique_for_overwrite<char[]>(text.size() + 1);
  std::memcpy(catalogue->text.get(), text.data(), text.size());
  catalogue->text[text.size()] = '\0';

  // The iterative parser keeps its stack on the heap, so a deeply nested text
  // can't overflow the call stack. Encoding is checked after the parse, once
  // over the whole text, which costs far less than RapidJSON's check of every
  // string character.
  constexpr unsigned kFlags =
      rapidjson::kParseInsituFlag | rapidjson::kParseStopWhenDoneFlag | rapidjson::kParseIterativeFlag;
  rapidjson::InsituStringStream stream(catalogue->text.get());
  catalogue->document.ParseStream<kFlags>(stream);
  auto& doc = catalogue->document;
  rapidjson::ParseErrorCode code = doc.GetParseError();
  std::size_t offset = doc.GetErrorOffset();
  if (code == rapidjson::kParseErrorNone) {
    // The text must hold one value and nothing but white space after it. An
    // embedded NUL also ends RapidJSON's reading early, so check the rest by hand.
    std::size_t end = stream.Tell();
    for (std::size_t i = end; i < text.size(); ++i) {
      char c = text[i];
      if (c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
      code = rapidjson::kParseErrorDocumentRootNotSingular;
      offset = i;
      break;
    }
    if (code == rapidjson::kParseErrorNone) {
      offset = first_invalid_utf8(text);
      code = rapidjson::kParseErrorStringInvalidEncoding;
      if (offset == std::string_view::npos) {
        offset = lone_low_surrogate(text);
        code = rapidjson::kParseErrorStringUnicodeSurrogateInvalid;
      }
      if (offset == std::string_view::npos) return catalogue;
    }
  }
  ShowErrorKind kind =
      is_unexpected_end(code, offset, text) ? ShowErrorKind::UnexpectedEof : ShowErrorKind::InvalidData;
  std::string message = rapidjson::GetParseError_En(code);
  message += " (at byte ";
  message += std::to_string(offset);
  message += ')';
  return ShowError{kind, std::move(message)};
}

std::vector<std::string_view> catalogue_names(const rapidjson::Value& document) {
  const auto& entries = required_array(document);
  std::vector<std::string_view> names;
  names.reserve(entries.Size());
  for (rapidjson::SizeType i = 0; i < entries.Size(); ++i) names.push_back(required_name(entries[i], i));
  return names;
}

std::vector<std::string_view> forms_of(const rapidjson::Value& document, std::string_view name) {
  const auto& entries = required_array(document);
  std::vector<std::string_view> forms;
  for (rapidjson::SizeType i = 0; i < entries.Size(); ++i) {
    if (required_name(entries[i], i) != name) continue;
    const rapidjson::Value* list = member(entries[i], "forms");
    if (list == nullptr || !list->IsArray()) {
      fatal_stop("catalogue entry " + std::to_string(i + 1) + " has no array member \"forms\"");
    }
    for (const auto& form : list->GetArray()) {
      if (!form.IsString()) fatal_stop("catalogue entry " + std::to_string(i + 1) + " has a form that is not a string");
      forms.push_back(view(form));
    }
  }
  return forms;
}

std::vector<std::string_view> alternate_forms(const std::vector<std::string_view>& forms) {
  std::vector<std::string_view> alternates;
  for (std::string_view form : forms) {
    if (form != "regular") alternates.push_back(form);
  }
  return alternates;
}

}  // namespace tintcast
